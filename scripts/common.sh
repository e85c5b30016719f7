# Shared by scripts/build and scripts/test. Each module is built in a CMake build tree of its
# own, named after its architecture, from the same sources.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

build_dir() {
    echo "$root/build/$1"
}

# configure <arch> [cmake arguments]: the 64-bit module "Orvalis Caligora" in the x86_64 tree,
# the 32-bit module "Caligora 32bit" (plug-in name "Caligora") in the i386 tree.
configure() {
    local arch="$1"; shift
    local settings=()
    if [[ "$arch" == i386 ]]; then
        settings=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/linux-i386.cmake"
                  -DCALIGORA_PLUGIN_NAME="Caligora" -DCALIGORA_PRODUCT_NAME="Caligora 32bit")
    fi
    cmake -S "$root" -B "$(build_dir "$arch")" -DCMAKE_BUILD_TYPE=Release "${settings[@]}" "$@" >/dev/null
}

build() {
    local arch="$1"; shift
    cmake --build "$(build_dir "$arch")" --parallel "$jobs" "$@"
}

bundle_path() {
    local arch="$1" product="$2"
    echo "$(build_dir "$arch")/effect/CaligoraPlugin_artefacts/Release/VST3/$product.vst3"
}
