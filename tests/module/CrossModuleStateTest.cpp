#include "ModuleUnderTest.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

// The two halves of an exchange of states between the modules: each module's program saves a
// state file that the other module's program then loads. The files are the host's whole state,
// as a host keeps it in a project; their paths come from the environment.
namespace
{
    // Away from every default, "Mode" on "Smoke", with their text in the document.
    const PluginHost::ParameterValue exchangedValues[] {
        { "Amount", "amount", 0.7f, "0.7000" },
        { "Buffer Size", "bufsize", 4.0f / 9.0f, "0.4444" },
        { "Mix Ratio", "mix", 0.3f, "0.3000" },
        { "Mode", "mode", 1.0f / 9.0f, "0.1111" },
    };

    const juce::String ownPluginName { ModuleUnderTest::pluginName() };
    const juce::String otherModulesPluginName { ModuleUnderTest::otherModulesPluginName() };

    juce::File stateFileNamedBy (const char* variable)
    {
        const auto path = juce::SystemStats::getEnvironmentVariable (variable, {});
        return path.isEmpty() ? juce::File() : juce::File (path);
    }
}

TEST (CrossModuleState, SavesChangedValues)
{
    const auto file = stateFileNamedBy ("CALIGORA_STATE_OUT");
    ASSERT_NE (file, juce::File()) << "CALIGORA_STATE_OUT names no file";

    auto instance = PluginHost::createInstance();
    ASSERT_NE (instance, nullptr);

    for (const auto& exchanged : exchangedValues)
        PluginHost::findParameter (*instance, exchanged.name)->setValue (exchanged.value);

    const auto state = PluginHost::stateOf (*instance);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (state.getData(), state.getSize()));
}

TEST (CrossModuleState, LoadsTheOtherModulesStateAndSavesItUnderItsOwnName)
{
    const auto file = stateFileNamedBy ("CALIGORA_STATE_IN");
    ASSERT_TRUE (file.existsAsFile()) << "no state of the other module: " << file.getFullPathName();

    juce::MemoryBlock saved;
    ASSERT_TRUE (file.loadFileAsData (saved));

    const auto savedSettings = PluginHost::settingsFromHostState (saved);
    ASSERT_NE (savedSettings, nullptr);
    ASSERT_EQ (savedSettings->getStringAttribute ("plugin"), otherModulesPluginName);

    auto instance = PluginHost::createInstance();
    ASSERT_NE (instance, nullptr);
    instance->setStateInformation (saved.getData(), (int) saved.getSize());

    for (const auto& exchanged : exchangedValues)
        EXPECT_NEAR (PluginHost::findParameter (*instance, exchanged.name)->getValue(), exchanged.value, 1e-4)
            << exchanged.name;

    const auto resaved = PluginHost::settingsFromHostState (PluginHost::stateOf (*instance));
    ASSERT_NE (resaved, nullptr);
    EXPECT_EQ (resaved->getStringAttribute ("plugin"), ownPluginName);

    for (const auto& exchanged : exchangedValues)
        EXPECT_EQ (resaved->getStringAttribute (exchanged.stringId), exchanged.text) << exchanged.name;
}
