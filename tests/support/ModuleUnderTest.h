#pragma once

#include <string>

// The VST3 module that the host-level tests load: the bundle this build tree made, or the bundle
// named by the environment variable CALIGORA_TEST_BUNDLE (with CALIGORA_TEST_PLUGIN_NAME the
// plug-in name that bundle carries), so a test can load a module built elsewhere.
namespace ModuleUnderTest
{
    std::string bundlePath();

    // The folder inside the bundle's Contents that holds the binary: "<architecture>-linux".
    std::string architectureFolder();

    // The shared object inside the bundle that a host of this architecture loads.
    std::string sharedObjectPath();

    std::string pluginName();

    // The plug-in name of the module of the other architecture, whose states this one loads.
    std::string otherModulesPluginName();
}
