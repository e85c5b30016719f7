/*
 * Checks how the module looks through JUCE's VST3 hosting: the description a scan produces, the
 * parameter list with its defaults and IDs, the buses and the channel layouts it accepts, its
 * single program through IUnitInfo, and its tail and MIDI flags. HostInstanceTest gives each test
 * a fresh instance, so layout or state changes made by one test never reach another.
 */
#include "BusLayouts.h"
#include "ModuleUnderTest.h"
#include "PluginHost.h"

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <gtest/gtest.h>

namespace
{
    class HostInstanceTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            instance = PluginHost::createInstance();
            ASSERT_NE (instance, nullptr);
        }

        std::unique_ptr<juce::AudioPluginInstance> instance;
    };

    using Layout = juce::AudioProcessor::BusesLayout;

    // Each parameter's default and its text.
    const PluginHost::ParameterValue defaults[] {
        { "Amount", "amount", 0.4f, "40 " },
        { "Buffer Size", "bufsize", 1.0f / 9.0f, "2048" },
        { "Mix Ratio", "mix", 1.0f, "100 %" },
        { "Mode", "mode", 0.0f, "Fog" },
    };

    // The number a VST3 host knows a parameter by, as JUCE's wrapper derives it from the string
    // id (with the top bit cleared for hosts that dislike negative ids).
    juce::String vst3ParameterNumber (const juce::String& stringId)
    {
        // The mask clears bit 31 of the hash, so every parameter number falls between 0 and
        // 2147483647.
        return juce::String ((juce::uint32) stringId.hashCode() & 0x7fffffffu);
    }
}

TEST (HostScan, DescribesOneStereoEffect)
{
    const auto descriptions = PluginHost::describeModule();
    ASSERT_EQ (descriptions.size(), 1);

    const auto& description = *descriptions.getFirst();
    EXPECT_EQ (description.fileOrIdentifier, juce::String (ModuleUnderTest::bundlePath()));
    EXPECT_EQ (description.name, juce::String (ModuleUnderTest::pluginName()));
    EXPECT_EQ (description.manufacturerName, "Orvalis");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_EQ (description.category, "Fx|Filter");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_F (HostInstanceTest, ParametersInOrderWithTheWrappersBypassLast)
{
    juce::StringArray names;

    for (auto* parameter : instance->getParameters())
        names.add (parameter->getName (100));

    // The module's four parameters come in declaration order, with the wrapper's Bypass appended
    // last; the second check proves that Bypass is the one the host uses for bypassing.
    EXPECT_EQ (names, juce::StringArray ({ "Amount", "Buffer Size", "Mix Ratio", "Mode", "Bypass" }));
    EXPECT_EQ (instance->getBypassParameter(), PluginHost::findParameter (*instance, "Bypass"));
}

TEST_F (HostInstanceTest, ParametersStartAtTheirDefaultsWithTheirTexts)
{
    for (const auto& expected : defaults)
    {
        SCOPED_TRACE (expected.name);
        // dynamic_cast is needed because getParameterID is declared on
        // HostedAudioProcessorParameter, not on the base parameter class.
        auto* parameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (PluginHost::findParameter (*instance, expected.name));
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), vst3ParameterNumber (expected.stringId));
        EXPECT_NEAR (parameter->getDefaultValue(), expected.value, 1e-6);
        EXPECT_NEAR (parameter->getValue(), expected.value, 1e-6);
        EXPECT_EQ (parameter->getText (parameter->getValue(), 100), expected.text);
        // The host must see every parameter, Mode and Buffer Size included, as continuous rather
        // than stepped.
        EXPECT_FALSE (parameter->isDiscrete());
        EXPECT_TRUE (parameter->isAutomatable());
    }
}

TEST_F (HostInstanceTest, StereoBusesNamedInputAndOutput)
{
    ASSERT_EQ (instance->getBusCount (true), 1);
    ASSERT_EQ (instance->getBusCount (false), 1);

    EXPECT_EQ (instance->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getBusesLayout(), layoutOf (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo()));
}

TEST_F (HostInstanceTest, AcceptsMonoOrStereoWithTheInputMatchingTheOutput)
{
    struct Case { const char* name; Layout layout; bool accepted; };

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    // A VST3 host switches buses on and off with activateBus, which a plug-in cannot refuse, so
    // only channel layouts are the module's to judge.
    const Case cases[] {
        { "mono in, mono out", layoutOf (mono, mono), true },
        { "stereo in, stereo out", layoutOf (stereo, stereo), true },
        { "mono in, stereo out", layoutOf (mono, stereo), false },
        { "stereo in, mono out", layoutOf (stereo, mono), false },
        { "stereo in, 5.1 out", layoutOf (stereo, juce::AudioChannelSet::create5point1()), false },
        { "5.1 in, 5.1 out", layoutOf (juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1()), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The support query, the attempt to set the layout and the layout that results must all
        // agree. Stereo is then restored, so every case starts from the default.
        EXPECT_EQ (instance->checkBusesLayoutSupported (c.layout), c.accepted);
        EXPECT_EQ (instance->setBusesLayout (c.layout), c.accepted);
        EXPECT_EQ (instance->getBusesLayout() == c.layout, c.accepted);
        ASSERT_TRUE (instance->setBusesLayout (layoutOf (stereo, stereo)));
    }
}

TEST_F (HostInstanceTest, OneProgramWithAnEmptyName)
{
    // getExtensions calls visitVST3Client only for a VST3 instance; the component pointer is
    // borrowed and is not released here.
    struct ComponentOfInstance : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;

    instance->getExtensions (visitor);
    ASSERT_NE (visitor.component, nullptr);

    Steinberg::Vst::IUnitInfo* units = nullptr;
    // A successful query hands over a reference to IUnitInfo, which is released at the end of the
    // test.
    ASSERT_EQ (visitor.component->queryInterface (Steinberg::Vst::IUnitInfo_iid, (void**) &units), Steinberg::kResultOk);

    ASSERT_EQ (units->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultOk);
    EXPECT_EQ (list.programCount, 1);

    // The first character is made non-zero beforehand, so the check below passes only if
    // getProgramName actually wrote an empty name.
    Steinberg::Vst::String128 name { 'x' };
    EXPECT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultOk);
    EXPECT_EQ (name[0], 0);

    units->release();
}

TEST_F (HostInstanceTest, NoTailAndNoMidi)
{
    // The instance is prepared first, so the tail length is read from a configured processor.
    instance->prepareToPlay (48000.0, PluginHost::blockSize);

    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
}
