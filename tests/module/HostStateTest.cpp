/*
 * Checks that a saved state is a settings document holding every parameter as four-decimal text,
 * that it restores into a fresh instance, and that a document carrying the other module's plug-in
 * name still loads. Each test gets two new instances: `saving` has its parameters changed and its
 * state taken with `stateOf`, and `loading` receives a state through `setStateInformation`.
 * `settingsFromHostState` then turns a host state back into the settings element for inspection.
 * `hostStateWithSettings` builds such a host state by hand, so that a settings document this
 * module never wrote can be fed in.
 */
#include "ModuleUnderTest.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
    using PluginHost::settingsFromHostState;
    using PluginHost::stateOf;

    // Builds a host state around the given settings in three layers. The settings XML goes to
    // binary, that binary goes to base64 text inside an IComponent child of a VST3PluginState
    // element, and the whole wrapper goes to binary again.
    juce::MemoryBlock hostStateWithSettings (const juce::XmlElement& settings)
    {
        juce::MemoryBlock componentState;
        juce::AudioProcessor::copyXmlToBinary (settings, componentState);

        juce::XmlElement wrapper ("VST3PluginState");
        wrapper.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());

        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (wrapper, hostState);
        return hostState;
    }

    // Values away from every default, with their text in the document (four decimals).
    const PluginHost::ParameterValue changedValues[] {
        { "Amount", "amount", 0.25f, "0.2500" },
        { "Buffer Size", "bufsize", 3.0f / 9.0f, "0.3333" },
        { "Mix Ratio", "mix", 0.6f, "0.6000" },
        { "Mode", "mode", 1.0f / 9.0f, "0.1111" },
    };

    // Both names are read once, when the program starts, from the environment variable or the
    // build's name.
    const juce::String ownPluginName { ModuleUnderTest::pluginName() };
    const juce::String otherModulesPluginName { ModuleUnderTest::otherModulesPluginName() };

    class HostStateTest : public ::testing::Test
    {
    protected:
        // A failed assertion here stops the test before its body runs, so the bodies can
        // dereference both pointers.
        void SetUp() override
        {
            saving = PluginHost::createInstance();
            loading = PluginHost::createInstance();
            ASSERT_NE (saving, nullptr);
            ASSERT_NE (loading, nullptr);
        }

        std::unique_ptr<juce::AudioPluginInstance> saving, loading;
    };
}

// Sets the four changed values, then reads them back as attribute text. For example, Buffer Size
// at 3/9 must appear as "0.3333".
TEST_F (HostStateTest, SavedStateIsTheSettingsDocumentWithEveryParameter)
{
    for (const auto& changed : changedValues)
        PluginHost::findParameter (*saving, changed.name)->setValue (changed.value);

    const auto settings = settingsFromHostState (stateOf (*saving));
    ASSERT_NE (settings, nullptr);

    EXPECT_EQ (settings->getTagName(), "settings");
    EXPECT_EQ (settings->getStringAttribute ("plugin"), ownPluginName);
    EXPECT_EQ (settings->getStringAttribute ("pluginversion"), "242");

    for (const auto& changed : changedValues)
        EXPECT_EQ (settings->getStringAttribute (changed.stringId), changed.text) << changed.name;
}

// The saved text carries only four decimals: Mode at 1/9 comes back as 0.1111, within the 1e-4
// allowed. Saving the loaded instance again must give the same text, so the round trip is stable.
TEST_F (HostStateTest, StateRestoresEveryParameterInANewInstance)
{
    for (const auto& changed : changedValues)
        PluginHost::findParameter (*saving, changed.name)->setValue (changed.value);

    const auto saved = stateOf (*saving);
    loading->setStateInformation (saved.getData(), (int) saved.getSize());

    for (const auto& changed : changedValues)
    {
        SCOPED_TRACE (changed.name);
        auto* restored = PluginHost::findParameter (*loading, changed.name);
        EXPECT_NEAR (restored->getValue(), changed.value, 1e-4);
        EXPECT_EQ (restored->getCurrentValueAsText(), PluginHost::findParameter (*saving, changed.name)->getCurrentValueAsText());
    }

    const auto settings = settingsFromHostState (stateOf (*loading));
    ASSERT_NE (settings, nullptr);

    for (const auto& changed : changedValues)
        EXPECT_EQ (settings->getStringAttribute (changed.stringId), changed.text) << changed.name;
}

// Together the two checks make `daw` a trailing part of the full path with at least one folder
// before the file name. A lone file name fails the first check. A full path beginning with "/"
// fails the second, which would then need "//" in the path.
TEST_F (HostStateTest, TheDawIsTheLaterPartOfTheHostProgramsPath)
{
    // The host is this test program, not the module it has loaded.
    const auto hostProgram = juce::File::getSpecialLocation (juce::File::hostApplicationPath);

    const auto settings = settingsFromHostState (stateOf (*saving));
    ASSERT_NE (settings, nullptr);
    const auto daw = settings->getStringAttribute ("daw");

    EXPECT_TRUE (daw.endsWith ("/" + hostProgram.getFileName())) << daw;
    EXPECT_TRUE (hostProgram.getFullPathName().endsWith ("/" + daw)) << daw;
}

// The foreign document has every changed value but the other module's plug-in name. It must load
// all values, and the next save must carry this module's own name.
TEST_F (HostStateTest, StateOfTheOtherModuleLoadsAndIsSavedUnderThisModulesName)
{
    juce::XmlElement foreign ("settings");

    for (const auto& changed : changedValues)
        foreign.setAttribute (changed.stringId, changed.text);

    foreign.setAttribute ("plugin", otherModulesPluginName);
    foreign.setAttribute ("pluginversion", "242");

    const auto hostState = hostStateWithSettings (foreign);
    loading->setStateInformation (hostState.getData(), (int) hostState.getSize());

    for (const auto& changed : changedValues)
        EXPECT_NEAR (PluginHost::findParameter (*loading, changed.name)->getValue(), changed.value, 1e-4) << changed.name;

    const auto settings = settingsFromHostState (stateOf (*loading));
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getStringAttribute ("plugin"), ownPluginName);
}
