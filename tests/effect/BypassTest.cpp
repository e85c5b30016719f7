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

    void PrintTo (const BypassCase& c, std::ostream* out)
    {
        *out << c.sampleRate << " Hz, index " << c.bufferSizeIndex << ", " << c.numChannels << " channel(s)";
    }

    // Runs the input through the bypassed processing call in host blocks of at most 512 samples.
    std::vector<std::vector<float>> processBypassed (CaligoraAudioProcessor& processor,
                                                     std::vector<std::vector<float>> channels)
    {
        juce::MidiBuffer midi;
        const auto length = channels[0].size();

        for (size_t start = 0; start < length; start += 512)
        {
            std::vector<float*> pointers;

            for (auto& channel : channels)
                pointers.push_back (channel.data() + start);

            juce::AudioBuffer<float> buffer (pointers.data(), (int) pointers.size(), (int) std::min<size_t> (512, length - start));
            processor.processBlockBypassed (buffer, midi);
        }

        return channels;
    }

    class Bypassed : public testing::TestWithParam<BypassCase> {};

    // Bypassed from its first sample, a new processor passes silence for N samples and then the
    // input, unchanged and delayed by exactly the latency it reports, N.
    TEST_P (Bypassed, OutputIsTheInputDelayedByTheReportedLatency)
    {
        const auto& c = GetParam();
        CaligoraAudioProcessor processor;

        if (c.numChannels == 1)
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.inputBuses.add (juce::AudioChannelSet::mono());
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            ASSERT_TRUE (processor.setBusesLayout (mono));
        }

        setChoice (*processor.bufferSizeParameter, c.bufferSizeIndex);
        prepare (processor, c.sampleRate);

        // Long enough for the largest N here, 32,768.
        const auto signal = noise (70000, 17);
        std::vector<std::vector<float>> input { signal.left, signal.right };
        input.resize ((size_t) c.numChannels);

        const auto output = processBypassed (processor, input);
        const auto latency = (size_t) processor.getLatencySamples();
        ASSERT_EQ ((int) latency, processor.fftSize);

        for (size_t channel = 0; channel < input.size(); ++channel)
            for (size_t t = 0; t < input[channel].size(); ++t)
                ASSERT_EQ (output[channel][t], t < latency ? 0.0f : input[channel][t - latency])
                    << "channel " << channel << ", sample " << t;
    }

    INSTANTIATE_TEST_SUITE_P (RatesAndBufferSizes, Bypassed, testing::Values (
        BypassCase { 44100.0, 0, 2 }, BypassCase { 44100.0, 4, 2 },
        BypassCase { 48000.0, 1, 2 }, BypassCase { 48000.0, 2, 1 },
        BypassCase { 96000.0, 3, 2 }, BypassCase { 96000.0, 9, 2 },
        BypassCase { 192000.0, 4, 2 }, BypassCase { 22050.0, 0, 1 }));
}
