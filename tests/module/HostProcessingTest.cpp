#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockLength = 1024;          // at 48 kHz with the default Buffer Size
    constexpr int fadeLength = 10000;          // the mix moves 0.0001 a sample from 0 to 1
    constexpr int settled = fadeLength + 3 * blockLength;
    constexpr int length = settled + 8 * blockLength;

    // 21 whole cycles in every block of 1,024 samples: the spectrum of any block is one bin.
    constexpr int cyclesPerBlock = 21;

    juce::AudioBuffer<float> sine (float leftAmplitude, float rightAmplitude)
    {
        juce::AudioBuffer<float> buffer (2, length);

        for (int i = 0; i < length; ++i)
        {
            const auto phase = juce::MathConstants<double>::twoPi * cyclesPerBlock * i / blockLength;
            buffer.setSample (0, i, leftAmplitude * (float) std::sin (phase));
            buffer.setSample (1, i, rightAmplitude * (float) std::sin (phase));
        }

        return buffer;
    }

    // "Fog" pulls a bin's magnitude m towards its reference r on a log scale: m' = r (m / r)^e
    // with e = 1 - (0.95 A)^2. A sine of amplitude a in bin k has m / r = a k / 0.707, so the
    // whole sine is scaled by (a k / 0.707)^(e - 1).
    float fogGain (float amount, float amplitude)
    {
        const auto exponent = 1.0f - std::pow (amount * 0.95f, 2.0f);
        return std::pow (amplitude * cyclesPerBlock / 0.707f, exponent - 1.0f);
    }

    class HostProcessingTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            instance = PluginHost::createInstance();
            ASSERT_NE (instance, nullptr);
        }

        // Processes the input with the given Amount and returns the output with the latency
        // that the host was told.
        std::pair<juce::AudioBuffer<float>, int> processWithAmount (float amount, const juce::AudioBuffer<float>& input)
        {
            PluginHost::findParameter (*instance, "Amount")->setValue (amount);
            instance->prepareToPlay (sampleRate, PluginHost::blockSize);

            auto output = input;
            PluginHost::process (*instance, output);
            return { output, PluginHost::waitForLatencyChange (*instance, 256) };
        }

        // Largest difference between the output and the input, scaled and delayed by the latency,
        // once the processing has settled.
        static float largestDeviation (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input,
                                       int channel, int latency, float gain, int from)
        {
            float largest = 0.0f;

            for (int i = from; i < length; ++i)
                largest = std::max (largest, std::abs (output.getSample (channel, i) - gain * input.getSample (channel, i - latency)));

            return largest;
        }

        std::unique_ptr<juce::AudioPluginInstance> instance;
    };
}

TEST_F (HostProcessingTest, AmountZeroGivesTheInputDelayedByTheLatency)
{
    const auto input = PluginHost::noise (length, 3);
    const auto [output, latency] = processWithAmount (0.0f, input);
    ASSERT_EQ (latency, blockLength);

    for (int channel = 0; channel < 2; ++channel)
        EXPECT_LT (largestDeviation (output, input, channel, latency, 1.0f, 2 * blockLength), 1e-4f) << "channel " << channel;
}

TEST_F (HostProcessingTest, FogCompressesASineTowardsItsBinsReference)
{
    constexpr float amount = 0.4f, leftAmplitude = 0.5f, rightAmplitude = 0.125f;
    const auto input = sine (leftAmplitude, rightAmplitude);
    const auto [output, latency] = processWithAmount (amount, input);
    ASSERT_EQ (latency, blockLength);

    // Each channel keeps its phase and loses level by its own amplitude's gain (0.68 and 0.83).
    EXPECT_LT (largestDeviation (output, input, 0, latency, fogGain (amount, leftAmplitude), settled), 1e-4f);
    EXPECT_LT (largestDeviation (output, input, 1, latency, fogGain (amount, rightAmplitude), settled), 1e-4f);
}
