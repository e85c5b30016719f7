/*
 * Checks that a bypassed processor is a pure delay. For each case a new processor is set to a
 * rate, a Buffer Size index and a channel count, then fed noise through processBypassed. Its
 * output must equal the input shifted by the latency it reports, and that latency must itself
 * equal N. Mono cases switch both buses to mono before prepare; the others keep the default
 * layout.
 */
#include "BusLayouts.h"
#include "EffectTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using namespace effecttest;

    struct BypassCase
    {
        double sampleRate;
        int bufferSizeIndex;
        int numChannels;
    };

    // Lets gtest print each case readably in failure messages.
    void PrintTo (const BypassCase& c, std::ostream* out)
    {
        *out << c.sampleRate << " Hz, index " << c.bufferSizeIndex << ", " << c.numChannels << " channel(s)";
    }

    class Bypassed : public testing::TestWithParam<BypassCase> {};

    // Bypassed from its first sample, a new processor passes silence for N samples and then the
    // input, unchanged and delayed by exactly the latency it reports, N.
    TEST_P (Bypassed, OutputIsTheInputDelayedByTheReportedLatency)
    {
        const auto& c = GetParam();
        CaligoraAudioProcessor processor;

        if (c.numChannels == 1)
            ASSERT_TRUE (processor.setBusesLayout (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));

        setChoice (*processor.bufferSizeParameter, c.bufferSizeIndex);
        prepare (processor, c.sampleRate);

        // Long enough for the largest N here, 32,768.
        const auto input = noise (70000, 17);
        const auto output = processBypassed (processor, input, c.numChannels);
        const auto latency = (size_t) processor.getLatencySamples();
        // The delay checked below is therefore the block length N.
        ASSERT_EQ ((int) latency, processor.fftSize);

        for (int channel = 0; channel < c.numChannels; ++channel)
        {
            const auto& in = channel == 0 ? input.left : input.right;
            const auto& out = channel == 0 ? output.left : output.right;

            // Exact equality, with no tolerance: before the latency the output is silence, and
            // after it each sample is the input from latency samples earlier.
            for (size_t t = 0; t < input.size(); ++t)
                ASSERT_EQ (out[t], t < latency ? 0.0f : in[t - latency]) << "channel " << channel << ", sample " << t;
        }
    }

    INSTANTIATE_TEST_SUITE_P (RatesAndBufferSizes, Bypassed, testing::Values (
        BypassCase { 44100.0, 0, 2 }, BypassCase { 44100.0, 4, 2 },
        BypassCase { 48000.0, 1, 2 }, BypassCase { 48000.0, 2, 1 },
        BypassCase { 96000.0, 3, 2 }, BypassCase { 96000.0, 9, 2 },
        BypassCase { 192000.0, 4, 2 }, BypassCase { 22050.0, 0, 1 }));
}
