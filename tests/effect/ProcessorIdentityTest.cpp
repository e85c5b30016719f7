/*
 * Checks the fixed identity of the effect. This covers its four parameters, its constant answers
 * to host queries, its single program, the bus layouts it accepts and what preparation resets. The
 * parameter table is compared index by index both with getParameters() and with the processor's
 * own pointer fields, so the test depends on registration order. The last test stops and restarts
 * one processor against one that never stopped, to show that a restart at the same order keeps the
 * buffered audio.
 */
#include "EffectTestSupport.h"
#include "ModuleSettings.h"

#include <gtest/gtest.h>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
    using namespace effecttest;
    using juce::AudioChannelSet;

    // One expected parameter. A step count of 0 marks a continuous parameter, whose range is
    // expected to be 0 to 100; a choice parameter is expected to run from 0 to 1.
    struct ParameterRow
    {
        const char* id;
        const char* name;
        float defaultValue;
        int kind;
        int steps;
        std::vector<std::string> choices;
        const char* unit;
    };

    TEST (Parameters, FourInRegistrationOrderWithTheirDefaults)
    {
        // The rows are in registration order. Buffer Size defaults to 1/9, which the test later
        // expects to read as choice index 1, the second named size.
        const ParameterRow rows[] = {
            { "amount", "Amount", 0.4f, kindLinear, 0, {}, "" },
            { "bufsize", "Buffer Size", 1.0f / 9.0f, kindChoice, 10, { "1024", "2048", "4096", "8192", "16384" }, "" },
            { "mix", "Mix Ratio", 1.0f, kindPercent, 0, {}, "%" },
            { "mode", "Mode", 0.0f, kindChoice, 10, { "Fog", "Smoke" }, "" },
        };

        CaligoraAudioProcessor processor;
        const auto& parameters = processor.getParameters();
        ASSERT_EQ (parameters.size(), 4);

        // Checks that the public pointer fields point at the registered objects, so code that
        // reads them sees the same parameter the host changes.
        const juce::AudioParameterFloatOrvalis* fields[] = { processor.amountParameter, processor.bufferSizeParameter,
                                                             processor.mixParameter, processor.modeParameter };

        for (int i = 0; i < 4; ++i)
        {
            const auto& row = rows[i];
            auto* parameter = dynamic_cast<juce::AudioParameterFloatOrvalis*> (parameters[i]);
            ASSERT_NE (parameter, nullptr);
            EXPECT_EQ (parameter, fields[i]);
            EXPECT_EQ (parameter->getParameterID(), row.id);
            EXPECT_EQ (parameter->getName (100), row.name);
            // The default is read through the base-class interface, through getDefault and as the
            // current value, so a new processor starts at its defaults by all three routes.
            EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (parameter)->getDefaultValue(), row.defaultValue) << row.id;
            EXPECT_EQ (parameter->getDefault(), row.defaultValue) << row.id;
            EXPECT_EQ (parameter->get(), row.defaultValue) << row.id;
            EXPECT_EQ (parameter->kind, row.kind) << row.id;
            EXPECT_EQ (parameter->getStepCount(), row.steps) << row.id;
            EXPECT_EQ (parameter->getChoices(), row.choices) << row.id;
            EXPECT_EQ (parameter->unit, row.unit) << row.id;
            EXPECT_EQ (parameter->minValue, 0.0f) << row.id;
            // Amount and Mix, with no steps, end at 100; Buffer Size and Mode end at 1.
            EXPECT_EQ (parameter->maxValue, row.steps == 0 ? 100.0f : 1.0f) << row.id;
        }

        EXPECT_EQ (processor.bufferSizeParameter->getChoiceIndex(), 1);
        EXPECT_EQ (processor.modeParameter->getChoiceIndex(), 0);
    }

    TEST (Identity, FixedAnswers)
    {
        CaligoraAudioProcessor processor;

        EXPECT_EQ (processor.getName(), ORVALIS_PLUGIN_NAME);
        EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
        EXPECT_FALSE (processor.acceptsMidi());
        EXPECT_FALSE (processor.producesMidi());
        EXPECT_FALSE (processor.isMidiEffect());
        // The effect has an editor, takes and makes no MIDI, reports no tail and processes in
        // single precision only.
        EXPECT_TRUE (processor.hasEditor());
        EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
        EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
        EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
        EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
        EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
    }

    TEST (Identity, CreatePluginFilterMakesTheEffect)
    {
        // The host creates the effect through this factory, so it must return this processor type
        // and not some other AudioProcessor.
        std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        EXPECT_NE (dynamic_cast<CaligoraAudioProcessor*> (processor.get()), nullptr);
    }

    TEST (Programs, OneUnnamedProgramThatOnlyRequestsAnUpdate)
    {
        CaligoraAudioProcessor processor;
        // Cleared first, so the true value checked below can only come from setCurrentProgram.
        processor.updateRequested = false;

        EXPECT_EQ (processor.getNumPrograms(), 1);
        // An out-of-range index is accepted: it only requests an update, and the current program
        // stays 0.
        processor.setCurrentProgram (3);
        EXPECT_TRUE (processor.updateRequested);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ (processor.getProgramName (0), "");
        EXPECT_EQ (processor.getProgramName (7), "");

        // Renaming has no effect, and every program name reads as empty.
        processor.changeProgramName (0, "Renamed");
        EXPECT_EQ (processor.getProgramName (0), "");
    }

    struct LayoutCase
    {
        // The label becomes the test name through the lambda given to the instantiation.
        const char* label;
        juce::Array<AudioChannelSet> inputs, outputs;
        bool supported;
    };

    class BusLayouts : public testing::TestWithParam<LayoutCase> {};

    TEST_P (BusLayouts, OnlyMatchingMonoOrStereo)
    {
        CaligoraAudioProcessor processor;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = GetParam().inputs;
        layout.outputBuses = GetParam().outputs;

        // Only mono to mono and stereo to stereo are accepted. Mismatched, missing, disabled and
        // wider layouts are all rejected.
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), GetParam().supported);
    }

    INSTANTIATE_TEST_SUITE_P (Table, BusLayouts, testing::Values (
        LayoutCase { "MonoToMono", { AudioChannelSet::mono() }, { AudioChannelSet::mono() }, true },
        LayoutCase { "StereoToStereo", { AudioChannelSet::stereo() }, { AudioChannelSet::stereo() }, true },
        LayoutCase { "MonoToStereo", { AudioChannelSet::mono() }, { AudioChannelSet::stereo() }, false },
        LayoutCase { "StereoToMono", { AudioChannelSet::stereo() }, { AudioChannelSet::mono() }, false },
        LayoutCase { "NoInputToStereo", {}, { AudioChannelSet::stereo() }, false },
        LayoutCase { "DisabledInputToStereo", { AudioChannelSet::disabled() }, { AudioChannelSet::stereo() }, false },
        LayoutCase { "QuadToQuad", { AudioChannelSet::quadraphonic() }, { AudioChannelSet::quadraphonic() }, false },
        LayoutCase { "SurroundToSurround", { AudioChannelSet::create5point1() }, { AudioChannelSet::create5point1() }, false },
        LayoutCase { "DisabledToDisabled", { AudioChannelSet::disabled() }, { AudioChannelSet::disabled() }, false },
        LayoutCase { "StereoToNoOutput", { AudioChannelSet::stereo() }, {}, false }),
        [] (const auto& info) { return std::string (info.param.label); });

    TEST (Preparation, SetsFactorOneAndRequestsAnUpdate)
    {
        CaligoraAudioProcessor processor;
        // Set away from 1 so that the reset done by prepareToPlay can be seen. It takes place even
        // with a zero sample rate and a zero block size.
        processor.oversamplingFactor = 4;
        processor.updateRequested = false;

        processor.prepareToPlay (0.0, 0);

        EXPECT_EQ (processor.oversamplingFactor, 1);
        EXPECT_TRUE (processor.updateRequested);
    }

    // A stop and restart at the same order continues exactly where processing left off: the same
    // output as a run that never stopped, the first N samples still carrying the audio from before.
    TEST (Preparation, RestartAtTheSameOrderKeepsTheAudioFromBefore)
    {
        CaligoraAudioProcessor restarted, continuous;
        prepare (restarted);
        prepare (continuous);

        const auto before = noise (20000, 4);
        process (restarted, before);
        process (continuous, before);

        restarted.releaseResources();
        // Releasing resources keeps the input ring allocated, and that is what lets the restarted
        // processor continue from its buffered audio.
        EXPECT_NE (restarted.inputRingLeft, nullptr);
        prepare (restarted);

        const auto after = silence (3000);
        const auto restartedOutput = process (restarted, after);
        const auto continuousOutput = process (continuous, after);

        EXPECT_EQ (restartedOutput.left, continuousOutput.left);
        EXPECT_EQ (restartedOutput.right, continuousOutput.right);

        const int n = restarted.fftSize;
        // At the default Buffer Size index this preparation gives N = 1024.
        ASSERT_EQ (n, 1024);
        float loudest = 0.0f;

        // The first N output samples, produced from silent input, must still carry the noise heard
        // before the stop.
        for (int i = 0; i < n; ++i)
            loudest = std::max (loudest, std::abs (restartedOutput.left[(size_t) i]));

        EXPECT_GT (loudest, 0.1f);

        // From 2N on, the silent input has passed both the N-sample delay and the overlapping
        // blocks, so with N = 1024 samples 2048 to 2999 must be exactly zero.
        for (size_t i = 2 * (size_t) n; i < after.size(); ++i)
            ASSERT_EQ (restartedOutput.left[i], 0.0f) << i;
    }
}
