#include "ModuleUnderTest.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <sys/utsname.h>

namespace
{
    const std::filesystem::path builtModuleFile { CALIGORA_BUILT_MODULE_FILE };

    std::string environmentOr (const char* name, const std::string& fallback)
    {
        const char* value = std::getenv (name);
        return value != nullptr && *value != '\0' ? value : fallback;
    }

    std::filesystem::path bundle()
    {
        // <bundle>/Contents/<architecture>-linux/<file>.so
        const auto builtBundle = builtModuleFile.parent_path().parent_path().parent_path();
        std::filesystem::path path { environmentOr ("CALIGORA_TEST_BUNDLE", builtBundle.string()) };
        return path.has_filename() ? path : path.parent_path();
    }
}

std::string ModuleUnderTest::bundlePath()
{
    return bundle().string();
}

std::string ModuleUnderTest::hostBundlePath()
{
    utsname system {};
    const auto original = bundle();

    if (uname (&system) != 0)
        return original.string();

    const auto machineFolder = std::string (system.machine) + "-linux";

    if (std::filesystem::exists (original / "Contents" / machineFolder))
        return original.string();

    // One mirror for each original bundle, so a bundle named by CALIGORA_TEST_BUNDLE never
    // meets the link of another one with the same name.
    const auto mirror = std::filesystem::path { CALIGORA_HOST_BUNDLE_MIRRORS }
                      / std::to_string (std::hash<std::string>{} (original.string()))
                      / original.filename();
    const auto link = mirror / "Contents" / machineFolder / (original.stem().string() + ".so");

    std::filesystem::create_directories (link.parent_path());
    std::error_code linkedBefore;
    std::filesystem::create_symlink (sharedObjectPath(), link, linkedBefore);
    return mirror.string();
}

// A Linux VST3 bundle keeps its binary in a folder named after the architecture; this tree's
// own module shows which folder a host built like these tests looks in.
std::string ModuleUnderTest::sharedObjectPath()
{
    const auto architectureFolder = builtModuleFile.parent_path().filename();
    const auto path = bundle();
    return (path / "Contents" / architectureFolder / path.stem()).string() + ".so";
}

std::string ModuleUnderTest::pluginName()
{
    return environmentOr ("CALIGORA_TEST_PLUGIN_NAME", CALIGORA_BUILT_PLUGIN_NAME);
}

std::string ModuleUnderTest::otherModulesPluginName()
{
    return pluginName() == "Caligora" ? "Orvalis Caligora" : "Caligora";
}
