/*
 * Sends the same noise through a reference instance and through a second instance that is bypassed
 * for blocks 10 to 24 of 40, either with its bypass parameter or with the host's
 * processBlockBypassed call. Sample by sample, bypassed blocks must equal the input delayed by
 * 1024 samples and all other blocks must equal the reference output exactly. A listener collects
 * latency reports, and there must be exactly one, carrying 1024. The three cases cover stereo with
 * each way of bypassing and mono through the parameter.
 */
#include "BusLayouts.h"
#include "MessageLoop.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int numBlocks = 40;
    constexpr int firstBypassedBlock = 10;
    constexpr int firstBlockAfterBypass = 25;
    constexpr int latencyAt48kHz = 1024;

    // Half-open range: blocks 10 to 24 are bypassed, which is 15 blocks.
    bool isBypassed (int block)
    {
        return block >= firstBypassedBlock && block < firstBlockAfterBypass;
    }

    struct BypassCase
    {
        const char* label;
        int numChannels;
        bool throughTheParameter;   // or through the host's own bypassed processing call
    };

    // gtest finds PrintTo by argument-dependent lookup in this namespace, so failure messages show
    // the case's label instead of raw bytes.
    void PrintTo (const BypassCase& c, std::ostream* out)
    {
        *out << c.label;
    }

    struct LatencyReports : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

        // Records only the reports that flag a latency change, each with the latency the processor
        // gives at the moment of the callback.
        void audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
                latencies.push_back (processor->getLatencySamples());
        }

        std::vector<int> latencies;
    };

    // The mono layout has to be in place before prepareToPlay. A null instance is returned
    // unchanged for the caller to check.
    std::unique_ptr<juce::AudioPluginInstance> preparedInstance (int numChannels)
    {
        auto instance = PluginHost::createInstance();

        if (instance != nullptr && numChannels == 1)
            EXPECT_TRUE (instance->setBusesLayout (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));

        if (instance != nullptr)
            instance->prepareToPlay (48000.0, PluginHost::blockSize);

        return instance;
    }

    class HostBypass : public testing::TestWithParam<BypassCase> {};
}

// Noise through two instances, one of them bypassed for a stretch in the middle. Bypassed, the
// output is the input delayed by the reported latency; around the stretch it is what the
// never-bypassed instance gives, so switching moved nothing in time and the spectral path ran on.
TEST_P (HostBypass, KeepsTheLatencyAndTheProcessedSignalInTime)
{
    const auto& c = GetParam();
    auto reference = preparedInstance (c.numChannels);
    auto switched = preparedInstance (c.numChannels);
    ASSERT_NE (reference, nullptr);
    ASSERT_NE (switched, nullptr);

    LatencyReports reports;
    switched->addListener (&reports);

    const auto input = PluginHost::noise (numBlocks * PluginHost::blockSize, 4, c.numChannels);
    auto expected = input;
    PluginHost::process (*reference, expected);

    auto output = input;
    juce::MidiBuffer midi;
    auto* bypassParameter = switched->getBypassParameter();
    ASSERT_NE (bypassParameter, nullptr);

    for (int b = 0; b < numBlocks; ++b)
    {
        const bool bypassed = isBypassed (b);
        // Wraps output's own channel pointers at sample offset b * blockSize without copying, so
        // processing the block writes straight into output.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), c.numChannels,
                                        b * PluginHost::blockSize, PluginHost::blockSize);

        if (c.throughTheParameter)
        {
            // The parameter is written on every block, including the return to 0 once the stretch
            // ends.
            bypassParameter->setValue (bypassed ? 1.0f : 0.0f);
            switched->processBlock (block, midi);
        }
        else if (bypassed)
        {
            switched->processBlockBypassed (block, midi);
        }
        else
        {
            switched->processBlock (block, midi);
        }
    }

    // The first block's new block length reaches the host through its message loop; give any
    // further report the same chance.
    pumpMessagesUntil ([&] { return ! reports.latencies.empty(); }, 30000);
    // The predicate is never true, so the loop runs until its limit and late reports reach the
    // listener before it is removed.
    pumpMessagesUntil ([] { return false; }, 200);
    switched->removeListener (&reports);
    // Exactly one report is allowed: a second one, or a different value, would mean bypassing
    // changed the latency.
    EXPECT_EQ (reports.latencies, std::vector<int> { latencyAt48kHz });

    for (int channel = 0; channel < c.numChannels; ++channel)
    {
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const bool bypassed = isBypassed (i / PluginHost::blockSize);
            // A bypassed sample must equal the input from 1024 samples earlier; every other sample
            // must match the reference bit for bit.
            const auto want = bypassed ? input.getSample (channel, i - latencyAt48kHz) : expected.getSample (channel, i);
            ASSERT_EQ (output.getSample (channel, i), want)
                << (bypassed ? "bypassed" : "processed") << ", channel " << channel << ", sample " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Ways, HostBypass, testing::Values (
    BypassCase { "StereoThroughTheBypassParameter", 2, true },
    BypassCase { "StereoThroughTheHostsBypassedCall", 2, false },
    BypassCase { "MonoThroughTheBypassParameter", 1, true }),
    [] (const auto& info) { return std::string (info.param.label); });
