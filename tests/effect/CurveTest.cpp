/*
 * Compares the processor's Fog and Smoke curves with a single-precision restatement of their
 * formulas. Each test spectrum holds N floats as N / 2 interleaved re/im pairs, followed by N
 * marker floats. reference applies a curve bin by bin. The processor's result must lie within four
 * ulps of each bin's new magnitude and leave the markers bit for bit. Spectra cover zeros, random
 * bins across several magnitude ranges and single-bin sign cases, for N of 32, 1,024 and 16,384
 * and six amounts per mode.
 */
#include "EffectTestSupport.h"

#include <gtest/gtest.h>

#include <math.h>

namespace
{
    using namespace effecttest;

    // The two curves written out as defined: magnitude through the curve, angle through
    // atan2f/cosf/sinf, everything in single precision.
    float fogMagnitude (float m, float d, int n, float amount)
    {
        // At amount 0 the exponent is 1 and the curve returns m; at amount 1 it is 1 - 0.9025 =
        // 0.0975, which presses magnitudes hard toward r.
        const float e = 1.0f - (amount * 0.95f) * (amount * 0.95f);
        // r is the fixed point, since (r / r)^e × r = r; for N 1,024 and d 4 it is 1,024 × 0.707 /
        // 4 ≈ 181.
        const float r = (float) n * 0.707f / d;
        return powf (m * (1.0f / r), e) * r;
    }

    float smokeMagnitude (float m, float d, int n, float amount)
    {
        // At amount 0.4, c = 1.44 + 0.02 = 1.46 and the quotient is 1.564 / 1.46 ≈ 1.07; at amount
        // 0 it is 1 / 0.02 = 50, exactly the cap.
        const float c = (amount * 3.0f) * (amount * 3.0f) + 0.02f;
        const float quotient = (amount * 1.41f + 1.0f) / c;
        const float g = quotient < 50.0f ? quotient : 50.0f;
        const float r = (float) n / d;
        float a = m * (c / r);
        // Clamping a to ±1.570796 keeps sinf on its rising quarter, so the result never exceeds r
        // × g. An infinite m lands on the clamp, which is why Smoke stays finite where the squared
        // magnitude overflows.
        a = a < -1.570796f ? -1.570796f : (a > 1.570796f ? 1.570796f : a);
        return sinf (a) * r * g;
    }

    using MagnitudeCurve = float (*) (float, float, int, float);

    // Applies the curve to a copy of s; returns the new spectrum and each bin's new magnitude.
    std::pair<std::vector<float>, std::vector<float>> reference (std::vector<float> s, int n, float amount,
                                                                  MagnitudeCurve curve)
    {
        // One new magnitude per bin, N / 2 in all, used below to scale the tolerance.
        std::vector<float> magnitudes ((size_t) n / 2);

        // Pairs (i, i + 1) run up to N - 2, so only the first N floats change.
        for (int i = 0; i < n - 1; i += 2)
        {
            const float re = s[(size_t) i];
            const float im = s[(size_t) i + 1];
            const float m = sqrtf (im * im + re * re);
            // d is the float index, twice the bin number; bin 0 uses 1 so neither curve divides by
            // zero.
            const float d = i > 1 ? (float) i : 1.0f;
            const float magnitude = curve (m, d, n, amount);
            // The input angle is kept, so only the magnitude changes.
            const float angle = atan2f (im, re);
            s[(size_t) i] = magnitude * cosf (angle);
            s[(size_t) i + 1] = magnitude * sinf (angle);
            magnitudes[(size_t) i / 2] = magnitude;
        }

        return { s, magnitudes };
    }

    // Gap from |x| to the next float above it: 2^-23 for 1.0f, and the smallest denormal for 0.
    float ulpOf (float x)
    {
        const float a = std::abs (x);
        return std::nextafter (a, std::numeric_limits<float>::infinity()) - a;
    }

    struct NamedSpectrum
    {
        std::string name;
        std::vector<float> floats;
    };

    // Floats N ... 2N - 1 carry markers that neither curve may touch.
    std::vector<float> withMarkedUpperHalf (int n)
    {
        std::vector<float> s ((size_t) (2 * n));

        for (int i = n; i < 2 * n; ++i)
            s[(size_t) i] = 1000.0f + (float) i;

        return s;
    }

    std::vector<float> randomBins (int n, unsigned seed, float lowest, float highest)
    {
        std::minstd_rand random (seed);
        // Uniform in log10, so magnitudes spread evenly over the decades between lowest and
        // highest.
        std::uniform_real_distribution<float> exponent (std::log10 (lowest), std::log10 (highest));
        std::uniform_real_distribution<float> angle (-3.14159265f, 3.14159265f);
        auto s = withMarkedUpperHalf (n);

        for (int k = 0; k < n / 2; ++k)
        {
            const float m = std::pow (10.0f, exponent (random));
            const float theta = angle (random);
            s[(size_t) (2 * k)] = m * std::cos (theta);
            s[(size_t) (2 * k + 1)] = m * std::sin (theta);
        }

        // Bin 0's imaginary part is cleared, leaving the DC bin purely real.
        s[1] = 0.0f;
        return s;
    }

    std::vector<float> singleBin (int n, int bin, float re, float im)
    {
        auto s = withMarkedUpperHalf (n);
        s[(size_t) (2 * bin)] = re;
        s[(size_t) (2 * bin + 1)] = im;
        return s;
    }

    std::vector<NamedSpectrum> spectraFor (int n, bool finiteBeyondSquareOverflow)
    {
        const float fn = (float) n;
        std::vector<NamedSpectrum> spectra {
            { "zeros", withMarkedUpperHalf (n) },
            { "audio range", randomBins (n, 11, 1.0e-6f, 1.0e3f * fn) },
            { "wide range", randomBins (n, 12, 1.0e-30f, 1.0e18f) },
            { "tiny", randomBins (n, 13, 1.0e-44f, 1.0e-18f) },
            { "huge", randomBins (n, 14, 1.0e15f, 1.0e18f) },
            { "positive DC", singleBin (n, 0, 3.5f * fn, 0.0f) },
            { "negative DC", singleBin (n, 0, -3.5f * fn, 0.0f) },
            { "huge negative DC", singleBin (n, 0, -1.0e18f, 0.0f) },
            { "negative real", singleBin (n, 3, -0.25f * fn, 0.0f) },
            { "negative imaginary", singleBin (n, 5, 0.0f, -0.25f * fn) },
            { "negative zeros", singleBin (n, 2, -0.0f, -0.0f) },
            { "last bin below Nyquist", singleBin (n, n / 2 - 1, 0.5f, -0.75f) },
        };

        // Beyond about 1.8e19 the sum of squares overflows; only "Smoke" stays finite there.
        if (finiteBeyondSquareOverflow)
        {
            // Magnitudes up to 1e37, whose squares pass the float maximum.
            spectra.push_back ({ "beyond square overflow", randomBins (n, 15, 1.0e20f, 1.0e37f) });
            // Its square overflows, so the computed m is infinite.
            spectra.push_back ({ "largest negative DC", singleBin (n, 0, -3.0e38f, 0.0f) });
        }

        return spectra;
    }

    struct CurveCase
    {
        const char* mode;
        float amount;
    };

    class Curves : public testing::TestWithParam<CurveCase> {};

    TEST_P (Curves, AgreeWithTheDefinitionToAFewUlpsOfTheMagnitude)
    {
        // Any mode other than "Smoke" runs Fog.
        const bool smoke = std::string (GetParam().mode) == "Smoke";
        const float amount = GetParam().amount;
        const auto curve = smoke ? &smokeMagnitude : &fogMagnitude;

        CaligoraAudioProcessor processor;
        processor.amountParameter->setValueNotifyingHost (amount);
        // The normalised value must come back unchanged, so the reference sees the same amount as
        // the processor.
        ASSERT_EQ (processor.amountParameter->get(), amount);

        for (int n : { 32, 1024, 16384 })
        {
            for (const auto& spectrum : spectraFor (n, smoke))
            {
                const auto [expected, magnitudes] = reference (spectrum.floats, n, amount, curve);
                auto actual = spectrum.floats;

                if (smoke)
                    processor.applySmokeTransform (actual.data(), n);
                else
                    processor.applyFogTransform (actual.data(), n);

                for (size_t i = 0; i < (size_t) n; ++i)
                {
                    // The tolerance follows the bin's magnitude, not each component. A small real
                    // part beside a large imaginary one may therefore differ by 4 ulps of the
                    // whole magnitude, while a zero magnitude allows only 4 denormal steps.
                    const float tolerance = 4.0f * ulpOf (magnitudes[i / 2]);
                    ASSERT_NEAR (actual[i], expected[i], tolerance)
                        << spectrum.name << ", N " << n << ", float " << i << ", magnitude " << magnitudes[i / 2];
                }

                for (size_t i = (size_t) n; i < 2 * (size_t) n; ++i)
                    ASSERT_EQ (actual[i], spectrum.floats[i]) << spectrum.name << ", N " << n << ", float " << i;
            }
        }
    }

    // The names run from Fog_0 to Fog_5 and from Smoke_6 to Smoke_11, because the index counts
    // through the whole list.
    INSTANTIATE_TEST_SUITE_P (ModesAndAmounts, Curves, testing::Values (
        CurveCase { "Fog", 0.0f }, CurveCase { "Fog", 0.002f }, CurveCase { "Fog", 0.1f },
        CurveCase { "Fog", 0.4f }, CurveCase { "Fog", 0.75f }, CurveCase { "Fog", 1.0f },
        CurveCase { "Smoke", 0.0f }, CurveCase { "Smoke", 0.002f }, CurveCase { "Smoke", 0.1f },
        CurveCase { "Smoke", 0.4f }, CurveCase { "Smoke", 0.75f }, CurveCase { "Smoke", 1.0f }),
        [] (const auto& info) { return std::string (info.param.mode) + "_" + std::to_string (info.index); });

    // A zero spectrum stays exactly zero, and the constant component keeps its sign with no
    // imaginary part, whatever the curve.
    TEST (Curves, ZerosStayZeroAndDcKeepsItsSign)
    {
        CaligoraAudioProcessor processor;

        for (float amount : { 0.0f, 0.4f, 1.0f })
        {
            processor.amountParameter->setValueNotifyingHost (amount);

            for (auto transform : { &CaligoraAudioProcessor::applyFogTransform, &CaligoraAudioProcessor::applySmokeTransform })
            {
                // 2N floats for N 1,024, so the marker half is present and zero too; the whole
                // buffer must stay bitwise zero.
                std::vector<float> zeros (2048);
                (processor.*transform) (zeros.data(), 1024);
                EXPECT_EQ (zeros, std::vector<float> (2048));

                for (float sign : { 1.0f, -1.0f })
                {
                    std::vector<float> dc (2048);
                    dc[0] = sign * 512.0f;
                    (processor.*transform) (dc.data(), 1024);
                    // The sign is kept and the imaginary part is exactly 0, not merely small.
                    EXPECT_GT (sign * dc[0], 0.0f) << amount;
                    EXPECT_EQ (dc[1], 0.0f) << amount;
                }
            }
        }
    }
}
