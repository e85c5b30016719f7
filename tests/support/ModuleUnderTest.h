#pragma once

#include <string>

// The VST3 module that the host-level tests load: the one this build tree made, or the bundle
// named by the environment variable CALIGORA_TEST_BUNDLE (with CALIGORA_TEST_PLUGIN_NAME the
// plug-in name that bundle carries), so a test can load a module built elsewhere.
namespace ModuleUnderTest
{
    std::string bundlePath();

    // The bundle as JUCE's VST3 hosting opens it. JUCE 7 looks for the binary in
    // Contents/<uname -m>-linux, and a 32-bit x86 machine, qemu-i386 included, calls itself i686
    // where bundles use i386-linux: without a folder for this machine the host gets a mirror
    // bundle in the build tree whose folder for this machine links to the binary.
    std::string hostBundlePath();

    // The shared object inside the bundle that a host of this architecture loads.
    std::string sharedObjectPath();

    std::string pluginName();

    // The plug-in name of the module of the other architecture, whose states this one loads.
    std::string otherModulesPluginName();
}
