/*
 * Finds the module under test. The bundle comes from CALIGORA_TEST_BUNDLE or, failing that, from
 * the folder three levels above the built shared object. The shared object path is rebuilt inside
 * whichever bundle was chosen, and the plug-in names come from the environment or the build.
 */
#include "ModuleUnderTest.h"

#include <cstdlib>
#include <filesystem>

namespace
{
    const std::filesystem::path builtModuleFile { CALIGORA_BUILT_MODULE_FILE };

    // An unset or empty variable both give the fallback.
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
        // A path with a trailing separator has no file name, so its parent drops the separator:
        // "/x/B.vst3/" becomes "/x/B.vst3".
        return path.has_filename() ? path : path.parent_path();
    }
}

std::string ModuleUnderTest::bundlePath()
{
    return bundle().string();
}

// This tree's own module shows which folder a module of this architecture is built into.
std::string ModuleUnderTest::architectureFolder()
{
    // For a built file ".../Contents/x86_64-linux/B.so", this gives "x86_64-linux".
    return builtModuleFile.parent_path().filename().string();
}

std::string ModuleUnderTest::sharedObjectPath()
{
    const auto path = bundle();
    // The bundle's stem names the binary: "/x/B.vst3" gives
    // "/x/B.vst3/Contents/<architecture>/B.so".
    return (path / "Contents" / architectureFolder() / path.stem()).string() + ".so";
}

std::string ModuleUnderTest::pluginName()
{
    return environmentOr ("CALIGORA_TEST_PLUGIN_NAME", CALIGORA_BUILT_PLUGIN_NAME);
}

std::string ModuleUnderTest::otherModulesPluginName()
{
    // Swaps between the two names; any name other than the first given here maps to that first
    // name.
    return pluginName() == "Caligora" ? "Orvalis Caligora" : "Caligora";
}
