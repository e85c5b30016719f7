# Shared by scripts/build and scripts/test. Each architecture is its own CMake build tree.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

build_dir() {
    echo "$root/build/$1"
}

configure() {
    local arch="$1"; shift
    cmake -S "$root" -B "$(build_dir "$arch")" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

build() {
    local arch="$1"; shift
    cmake --build "$(build_dir "$arch")" --parallel "$jobs" "$@"
}

bundle_path() {
    local arch="$1" product="$2"
    echo "$(build_dir "$arch")/effect/CaligoraPlugin_artefacts/Release/VST3/$product.vst3"
}
