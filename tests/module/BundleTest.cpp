#include "ModuleUnderTest.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
    // A loader looks in Contents/<uname -m>-linux; a 32-bit x86 machine calls itself i686, while
    // 32-bit bundles keep their binary in i386-linux.
    constexpr const char* i386Folder = "i386-linux";
    constexpr const char* i686Folder = "i686-linux";

    std::set<std::string> entriesOf (const fs::path& folder)
    {
        std::set<std::string> names;

        for (const auto& entry : fs::directory_iterator (folder))
            names.insert (entry.path().filename().string());

        return names;
    }

    void expectArchitectureFolders (const fs::path& bundle)
    {
        const auto contents = bundle / "Contents";
        const auto architecture = ModuleUnderTest::architectureFolder();

        EXPECT_TRUE (fs::is_regular_file (fs::symlink_status (contents / architecture / (bundle.stem().string() + ".so"))));

        if (architecture != i386Folder)
        {
            EXPECT_EQ (entriesOf (contents), std::set<std::string> { architecture });
            return;
        }

        EXPECT_EQ (entriesOf (contents), (std::set<std::string> { i386Folder, i686Folder }));
        ASSERT_TRUE (fs::is_symlink (contents / i686Folder));
        EXPECT_EQ (fs::read_symlink (contents / i686Folder), fs::path (i386Folder));
    }

    // A folder of its own under the system's temporary folder, removed with everything in it.
    struct ScratchFolder
    {
        ScratchFolder() : path (fs::temp_directory_path() / ("caligora-bundle-" + std::to_string (getpid())))
        {
            fs::remove_all (path);
            fs::create_directories (path);
        }

        ~ScratchFolder() { fs::remove_all (path); }

        fs::path path;
    };
}

TEST (Bundle, KeepsItsBinaryInTheArchitectureFolderAndAnswersToI686)
{
    expectArchitectureFolders (ModuleUnderTest::bundlePath());
}

// What a user does to install it: copy the bundle into a folder the host scans.
TEST (Bundle, CopiedWithCpIntoAPluginFolderStillLoads)
{
    const ScratchFolder vst3Folder;
    const fs::path bundle { ModuleUnderTest::bundlePath() };
    const auto command = "cp -r '" + bundle.string() + "' '" + vst3Folder.path.string() + "/'";
    ASSERT_EQ (std::system (command.c_str()), 0) << command;

    const auto copy = vst3Folder.path / bundle.filename();
    expectArchitectureFolders (copy);

    const auto descriptions = PluginHost::describeModule (copy.string());
    ASSERT_EQ (descriptions.size(), 1);
    EXPECT_EQ (descriptions.getFirst()->name, juce::String (ModuleUnderTest::pluginName()));
    EXPECT_EQ (descriptions.getFirst()->fileOrIdentifier, juce::String (copy.string()));
}
