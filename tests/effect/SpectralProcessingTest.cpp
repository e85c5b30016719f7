#include "EffectTestSupport.h"

#include <gtest/gtest.h>

#include <complex>
#include <limits>

namespace
{
    using namespace effecttest;

    float largestDifference (const std::vector<float>& a, const std::vector<float>& b, size_t from, size_t to)
    {
        float largest = 0.0f;

        for (size_t i = from; i < to; ++i)
            largest = std::max (largest, std::abs (a[i] - b[i]));

        return largest;
    }

    float loudest (const std::vector<float>& x, size_t from, size_t to)
    {
        return largestDifference (x, std::vector<float> (x.size()), from, to);
    }

    // Output (both channels) against the input delayed by n samples, with silence before it.
    float largestErrorAgainstDelayed (const Signal& output, const Signal& input, size_t n, float gain = 1.0f)
    {
        float largest = 0.0f;

        for (size_t t = 0; t < output.size(); ++t)
        {
            const float left = t < n ? 0.0f : gain * input.left[t - n];
            const float right = t < n ? 0.0f : gain * input.right[t - n];
            largest = std::max ({ largest, std::abs (output.left[t] - left), std::abs (output.right[t] - right) });
        }

        return largest;
    }

    // Rounding of the transforms, plus the window's normalisation: JUCE sums the table in single
    // precision, which from N = 8,192 on leaves the overlap's gain off 1 by up to 6e-5.
    constexpr float identityTolerance = 5.0e-5f;

    class NamedBufferSizes : public testing::TestWithParam<int> {};

    // With the curve at identity, dry and wet are both the input delayed by exactly N: any mix
    // gives it back, and a misaligned path would show as a difference.
    TEST_P (NamedBufferSizes, FogAtAmountZeroDelaysByExactlyN)
    {
        const int index = GetParam();
        CaligoraAudioProcessor processor;
        setChoice (*processor.bufferSizeParameter, index);
        processor.amountParameter->setValueNotifyingHost (0.0f);
        forceMix (processor, 0.5f);
        prepare (processor, 48000.0);

        const size_t n = 512u << index;
        const auto input = noise (3 * n + 700, 5);
        const auto output = process (processor, input);

        EXPECT_EQ (processor.fftSize, (int) n);
        EXPECT_EQ (processor.getLatencySamples(), (int) n);
        EXPECT_LT (largestErrorAgainstDelayed (output, input, n), identityTolerance);
    }

    INSTANTIATE_TEST_SUITE_P (At48kHz, NamedBufferSizes, testing::Values (0, 1, 2, 3, 4));

    // During the 10,000-sample fade from dry to wet the two paths stay aligned. The input starts
    // with one silent sample, the one the still-closed gate keeps out of the ring.
    TEST (Mix, FadeOfANewProcessorKeepsTheDelayedInput)
    {
        CaligoraAudioProcessor processor;
        processor.amountParameter->setValueNotifyingHost (0.0f);
        prepare (processor, 48000.0);

        auto input = noise (14000, 6);
        input.left[0] = input.right[0] = 0.0f;
        const auto output = process (processor, input);

        EXPECT_EQ (processor.mixParameter->smoothedValue, 1.0f);
        EXPECT_LT (largestErrorAgainstDelayed (output, input, 1024), identityTolerance);
    }

    class ClosedGate : public testing::TestWithParam<float> {};

    // A mix at or below the gate constant transforms nothing: the output is the dry input delayed
    // by N, scaled by (1 - mix), and the input ring and output blocks stay silent.
    TEST_P (ClosedGate, GivesTheDelayedDrySignal)
    {
        const float mix = GetParam();
        CaligoraAudioProcessor processor;
        processor.mixParameter->setValueNotifyingHost (mix);
        prepare (processor, 48000.0);

        const auto input = noise (5000, 7);
        const auto output = process (processor, input);

        EXPECT_EQ (processor.mixParameter->smoothedValue, mix);
        EXPECT_EQ (largestErrorAgainstDelayed (output, input, 1024, 1.0f - mix), 0.0f);

        for (const auto& buffer : blockBuffers (processor))
            EXPECT_EQ (buffer, std::vector<float> (buffer.size()));
    }

    INSTANTIATE_TEST_SUITE_P (MixAtOrBelowTheGate, ClosedGate, testing::Values (0.0f, 0.0001f));

    struct SineCase
    {
        const char* label;
        int mode;
        float amount;
        double amplitude;
        int cycles;
        double expectedAmplitude;
    };

    // The output's amplitude at the sine's own bin, from one steady-state cycle of N samples.
    double amplitudeAtBin (const std::vector<float>& y, size_t start, int n, int cycles)
    {
        std::complex<double> sum;

        for (int t = 0; t < n; ++t)
            sum += (double) y[start + (size_t) t]
                   * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * cycles * t / n);

        return 2.0 * std::abs (sum) / n;
    }

    class SineThroughCurve : public testing::TestWithParam<SineCase> {};

    // A sine of k whole cycles per block is one bin of magnitude a N / 2 at d = 2k; the curve's
    // new magnitude M comes back as a sine of amplitude 2 M / N.
    TEST_P (SineThroughCurve, BinMagnitudeFollowsTheCurveTable)
    {
        const auto& c = GetParam();
        CaligoraAudioProcessor processor;
        processor.amountParameter->setValueNotifyingHost (c.amount);
        setChoice (*processor.modeParameter, c.mode);
        forceMix (processor, 1.0f);
        prepare (processor, 48000.0);

        const int n = 1024;
        const auto output = process (processor, sine (4 * n, c.amplitude, c.cycles, n));
        ASSERT_EQ (processor.fftSize, n);

        EXPECT_NEAR (amplitudeAtBin (output.left, 3 * n, n, c.cycles), c.expectedAmplitude, 1.0e-3 * c.expectedAmplitude);
        EXPECT_NEAR (amplitudeAtBin (output.right, 3 * n, n, c.cycles), c.expectedAmplitude, 1.0e-3 * c.expectedAmplitude);
    }

    // "Fog": M = r (m / r)^e with r = 0.707 N / d, so the amplitude becomes (0.707 / k) (a k / 0.707)^e.
    double fogAmplitude (double a, int k, double e)
    {
        return 0.707 / k * std::pow (a * k / 0.707, e);
    }

    // "Smoke": small magnitudes gain c g = 1 + 1.41 A; the ceiling r g is the amplitude g / k.
    INSTANTIATE_TEST_SUITE_P (Table, SineThroughCurve, testing::Values (
        SineCase { "FogDefault", 0, 0.4f, 0.1, 8, fogAmplitude (0.1, 8, 0.8556) },
        SineCase { "FogDefaultQuiet", 0, 0.4f, 0.001, 8, fogAmplitude (0.001, 8, 0.8556) },
        SineCase { "SmokeZeroSmall", 1, 0.0f, 0.01, 8, 0.01 * 1.0 },
        SineCase { "SmokeZeroCeiling", 1, 0.0f, 15.0, 8, 50.0 / 8 },
        SineCase { "SmokeDefaultSmall", 1, 0.4f, 0.001, 8, 0.001 * 1.564 },
        SineCase { "SmokeDefaultCeiling", 1, 0.4f, 0.5, 4, 1.0712 / 4 },
        SineCase { "SmokeFullSmall", 1, 1.0f, 0.0001, 8, 0.0001 * 2.41 },
        SineCase { "SmokeFullCeiling", 1, 1.0f, 0.5, 4, 0.2672 / 4 }),
        [] (const auto& info) { return std::string (info.param.label); });

    TEST (Processing, ZerosStayZeros)
    {
        for (int mode : { 0, 1 })
        {
            for (float amount : { 0.0f, 0.4f, 1.0f })
            {
                CaligoraAudioProcessor processor;
                processor.amountParameter->setValueNotifyingHost (amount);
                setChoice (*processor.modeParameter, mode);
                prepare (processor, 48000.0);

                const auto output = process (processor, silence (12000));
                EXPECT_EQ (loudest (output.left, 0, output.size()), 0.0f) << mode << ", " << amount;
                EXPECT_EQ (loudest (output.right, 0, output.size()), 0.0f) << mode << ", " << amount;
            }
        }
    }

    Signal processWithMode (int mode, const Signal& input)
    {
        CaligoraAudioProcessor processor;
        setChoice (*processor.modeParameter, mode);
        prepare (processor, 48000.0);
        return process (processor, input);
    }

    TEST (Processing, UnnamedModeIndexesActAsFog)
    {
        const auto input = noise (5000, 8);
        const auto fog = processWithMode (0, input);

        EXPECT_NE (processWithMode (1, input).left, fog.left);

        for (int mode = 2; mode <= 9; ++mode)
        {
            const auto output = processWithMode (mode, input);
            EXPECT_EQ (output.left, fog.left) << mode;
            EXPECT_EQ (output.right, fog.right) << mode;
        }
    }

    // A host may store a NaN Amount; the curves take it as 0, as its value text shows it.
    TEST (Processing, NotANumberAmountActsAsZero)
    {
        const auto input = noise (5000, 16);

        for (int mode : { 0, 1 })
        {
            std::vector<Signal> outputs;

            for (float amount : { 0.0f, std::numeric_limits<float>::quiet_NaN() })
            {
                CaligoraAudioProcessor processor;
                static_cast<juce::AudioProcessorParameter*> (processor.amountParameter)->setValue (amount);
                setChoice (*processor.modeParameter, mode);
                prepare (processor, 48000.0);
                outputs.push_back (process (processor, input));
            }

            EXPECT_EQ (outputs[1].left, outputs[0].left) << "mode " << mode;
            EXPECT_EQ (outputs[1].right, outputs[0].right) << "mode " << mode;
        }
    }

    TEST (NewProcessor, FirstSampleLeavesTheGateClosed)
    {
        CaligoraAudioProcessor processor;
        prepare (processor, 48000.0);

        const auto first = process (processor, { { 0.7f }, { -0.3f } });

        EXPECT_EQ (processor.mixParameter->smoothedValue, 0.0001f);
        EXPECT_EQ (processor.inputRingLeft[0], 0.0f);
        EXPECT_EQ (processor.inputRingRight[0], 0.0f);
        EXPECT_EQ (processor.dryLeft[0], 0.7f);
        EXPECT_EQ (processor.dryRight[0], -0.3f);
        EXPECT_EQ (first.left[0], 0.0f);
        EXPECT_EQ (first.right[0], 0.0f);

        process (processor, { { 0.5f }, { 0.25f } });

        EXPECT_EQ (processor.inputRingLeft[1], 0.5f);
        EXPECT_EQ (processor.inputRingRight[1], 0.25f);
    }

    struct RestartCase
    {
        const char* label;
        float mix;
        size_t silentSamples;
    };

    class AfterOrderChange : public testing::TestWithParam<RestartCase> {};

    // With the mix at 1 only the wet path sounds, with the mix at 0 only the dry path.
    TEST_P (AfterOrderChange, PathRestartsFromSilence)
    {
        const auto& c = GetParam();
        CaligoraAudioProcessor processor;
        forceMix (processor, c.mix);
        prepare (processor, 48000.0);
        process (processor, noise (5000, 9));

        setChoice (*processor.bufferSizeParameter, 0);
        processor.updateRequested = true;

        const auto output = process (processor, noise (2000, 10));

        ASSERT_EQ (processor.fftSize, 512);
        EXPECT_EQ (loudest (output.left, 0, c.silentSamples), 0.0f);
        EXPECT_EQ (loudest (output.right, 0, c.silentSamples), 0.0f);
        EXPECT_GT (loudest (output.left, c.silentSamples, c.silentSamples + 256), 0.01f);
        EXPECT_GT (loudest (output.right, c.silentSamples, c.silentSamples + 256), 0.01f);
    }

    INSTANTIATE_TEST_SUITE_P (Paths, AfterOrderChange, testing::Values (
        RestartCase { "Wet", 1.0f, 256 },
        RestartCase { "Dry", 0.0f, 512 }),
        [] (const auto& info) { return std::string (info.param.label); });

    // While the gate is closed the blocks freeze; reopened, the wet pair plays them on at once.
    TEST (Gate, ReopenedGateFirstPlaysTheBlocksFromBeforeItClosed)
    {
        CaligoraAudioProcessor processor;
        forceMix (processor, 1.0f);
        prepare (processor, 48000.0);
        process (processor, noise (5000, 11));

        forceMix (processor, 0.0f);
        const auto frozen = blockBuffers (processor);
        const auto outALeft = copyOf (processor.outputALeft, 1024), outARight = copyOf (processor.outputARight, 1024);
        const auto outBLeft = copyOf (processor.outputBLeft, 1024), outBRight = copyOf (processor.outputBRight, 1024);
        process (processor, noise (300, 12));
        EXPECT_EQ (blockBuffers (processor), frozen);

        forceMix (processor, 1.0f);
        const auto p = (size_t) processor.position;
        ASSERT_EQ (p, (5000u + 300u) % 1024u);
        const auto output = process (processor, noise (200, 13));

        for (size_t i = 0; i < 200; ++i)
        {
            ASSERT_EQ (output.left[i], (outBLeft[p + i] + outALeft[p + i]) * 0.5f) << i;
            ASSERT_EQ (output.right[i], (outBRight[p + i] + outARight[p + i]) * 0.5f) << i;
        }
    }

    struct ChangeCase
    {
        const char* label;
        bool changeMode;
        size_t changeAt;
        size_t nextBlockAt;
    };

    class ParameterChange : public testing::TestWithParam<ChangeCase> {};

    // Two processors hear the same input; one changes Amount (or Mode) in mid-cycle. Their outputs
    // stay identical up to the next block position and part from there.
    TEST_P (ParameterChange, TakesEffectAtTheNextBlock)
    {
        const auto& c = GetParam();
        CaligoraAudioProcessor changed, unchanged;

        for (auto* processor : { &changed, &unchanged })
        {
            forceMix (*processor, 1.0f);
            prepare (*processor, 48000.0);
            process (*processor, noise (3 * 1024 + c.changeAt, 14));
        }

        if (c.changeMode)
            setChoice (*changed.modeParameter, 1);
        else
            changed.amountParameter->setValueNotifyingHost (1.0f);

        const auto input = noise (1024, 15);
        const auto a = process (changed, input);
        const auto b = process (unchanged, input);
        const size_t firstAffected = c.nextBlockAt - c.changeAt;

        EXPECT_EQ (largestDifference (a.left, b.left, 0, firstAffected), 0.0f);
        EXPECT_EQ (largestDifference (a.right, b.right, 0, firstAffected), 0.0f);
        EXPECT_GT (largestDifference (a.left, b.left, firstAffected, firstAffected + 256), 0.01f);
        EXPECT_GT (largestDifference (a.right, b.right, firstAffected, firstAffected + 256), 0.01f);
    }

    INSTANTIATE_TEST_SUITE_P (MidCycle, ParameterChange, testing::Values (
        ChangeCase { "AmountBeforeHalf", false, 256, 512 },
        ChangeCase { "AmountAfterHalf", false, 768, 1024 },
        ChangeCase { "ModeBeforeHalf", true, 100, 512 },
        ChangeCase { "ModeAfterHalf", true, 900, 1024 }),
        [] (const auto& info) { return std::string (info.param.label); });
}
