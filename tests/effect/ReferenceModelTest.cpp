// The effect against a model written block by block from its definition, without JUCE: a
// double-precision DFT of the last N inputs, the curve (its constants in single precision), the
// inverse, the closed-form triangular window, the half-block overlap, the mix and the dry line.
// At a non-zero Amount the curve is not linear, so a wrong window, a wrong constant or a block
// taken at the wrong time no longer cancels out as it does at identity.

#include "EffectTestSupport.h"

#include <gtest/gtest.h>

#include <complex>

namespace
{
    using namespace effecttest;
    using Complex = std::complex<double>;

    // New magnitude of a bin of magnitude m at d (1 for the constant component, else 2k).
    struct Curve
    {
        bool smoke;
        float amount;

        double operator() (double m, double d, int n) const
        {
            if (smoke)
            {
                const float tripled = amount * 3.0f;
                const float c = tripled * tripled + 0.02f;
                const float g = std::min ((amount * 1.41f + 1.0f) / c, 50.0f);
                const double r = n / d;
                return std::sin (std::min (m * c / r, (double) 1.570796f)) * r * g;
            }

            const float spread = amount * 0.95f;
            const float e = 1.0f - spread * spread;
            const double r = n * (double) 0.707f / d;
            return std::pow (m / r, (double) e) * r;
        }
    };

    double triangularWindow (int i, int n)
    {
        return 4.0 * (i < n / 2 ? i : n - 1 - i) / (n - 2);
    }

    // The block of the N inputs before `end` (silence before the start), through the curve and back.
    std::vector<double> processedBlock (const std::vector<float>& x, long end, int n, const Curve& curve)
    {
        std::vector<Complex> turn ((size_t) n);

        for (int i = 0; i < n; ++i)
            turn[(size_t) i] = std::polar (1.0, 2.0 * juce::MathConstants<double>::pi * i / n);

        std::vector<Complex> bins ((size_t) n / 2 + 1);

        for (int k = 0; k <= n / 2; ++k)
        {
            for (int t = 0; t < n; ++t)
            {
                const long index = end - n + t;
                const double sample = index < 0 ? 0.0 : (double) x[(size_t) index];
                bins[(size_t) k] += sample * std::conj (turn[(size_t) (k * t % n)]);
            }
        }

        // The Nyquist bin passes unchanged.
        for (int k = 0; k < n / 2; ++k)
        {
            const double m = std::abs (bins[(size_t) k]);

            if (m > 0.0)
                bins[(size_t) k] *= curve (m, k == 0 ? 1.0 : 2.0 * k, n) / m;
        }

        std::vector<double> block ((size_t) n);

        for (int t = 0; t < n; ++t)
        {
            double sum = bins[0].real() + bins[(size_t) n / 2].real() * (t % 2 == 0 ? 1.0 : -1.0);

            for (int k = 1; k < n / 2; ++k)
                sum += 2.0 * (bins[(size_t) k] * turn[(size_t) (k * t % n)]).real();

            block[(size_t) t] = sum / n * triangularWindow (t, n);
        }

        return block;
    }

    // Blocks are taken every N/2 samples from the start; each sounds for the N samples after it
    // was taken, and the two that overlap are averaged. The dry input comes N samples late.
    std::vector<double> model (const std::vector<float>& x, int n, const Curve& curve, float mix)
    {
        const long half = n / 2;
        std::vector<double> wet (x.size());

        for (long start = 0; start < (long) x.size(); start += half)
        {
            const auto block = processedBlock (x, start, n, curve);

            for (long t = start; t < std::min (start + n, (long) x.size()); ++t)
                wet[(size_t) t] += 0.5 * block[(size_t) (t - start)];
        }

        std::vector<double> y (x.size());

        for (size_t t = 0; t < x.size(); ++t)
        {
            const double dry = t < (size_t) n ? 0.0 : (double) x[t - (size_t) n];
            y[t] = (1.0 - mix) * dry + (double) mix * wet[t];
        }

        return y;
    }

    struct ModelCase
    {
        const char* label;
        int bufferSizeIndex;
        int n;
        int mode;
        float amount, mix;
    };

    class AgainstTheModel : public testing::TestWithParam<ModelCase> {};

    // Single-precision transforms of at most 128 points of noise stay within 2e-7 of the model
    // here; a rectangular window is off by 0.1 and more.
    constexpr float modelTolerance = 2.0e-6f;

    TEST_P (AgainstTheModel, NoiseSampleBySample)
    {
        const auto& c = GetParam();
        CaligoraAudioProcessor processor;
        setChoice (*processor.bufferSizeParameter, c.bufferSizeIndex);
        setChoice (*processor.modeParameter, c.mode);
        processor.amountParameter->setValueNotifyingHost (c.amount);
        forceMix (processor, c.mix);
        prepare (processor, 8000.0);

        const auto input = noise (12 * (size_t) c.n + 300, 21);
        const auto output = process (processor, input);
        ASSERT_EQ (processor.fftSize, c.n);

        const Curve curve { c.mode == 1, c.amount };
        const auto left = model (input.left, c.n, curve, c.mix);
        const auto right = model (input.right, c.n, curve, c.mix);

        for (size_t t = 0; t < input.size(); ++t)
        {
            ASSERT_NEAR (output.left[t], left[t], modelTolerance) << "sample " << t;
            ASSERT_NEAR (output.right[t], right[t], modelTolerance) << "sample " << t;
        }
    }

    // At 8 kHz, Buffer Size index 0 gives N = 64 and index 1 gives N = 128.
    INSTANTIATE_TEST_SUITE_P (Curves, AgainstTheModel, testing::Values (
        ModelCase { "FogHalfWet", 0, 64, 0, 0.6f, 0.7f },
        ModelCase { "FogFullAmountMostlyDry", 1, 128, 0, 1.0f, 0.3f },
        ModelCase { "SmokeDefault", 0, 64, 1, 0.4f, 0.7f },
        ModelCase { "SmokeFullAmountAllWet", 1, 128, 1, 1.0f, 1.0f }),
        [] (const auto& info) { return std::string (info.param.label); });
}
