/*
 * Produces each output sample of the spectral smear. Input goes into per-channel rings of N
 * samples. At positions 0 and N/2, the last N inputs are put in time order, transformed, reshaped
 * by the Fog or Smoke curve, inverted and windowed. The result is stored in output buffer A or B,
 * turned so that reading at the current position walks through the block. Each output averages A
 * and B and is crossfaded by Mix with the dry line, which returns each input N samples later.
 */
#include "CaligoraAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    constexpr float gateThreshold = 0.0001f;

    // "Fog": M = powf (m × (1 / r), e) × r, with r = 0.707 N / d.
    struct FogCurve
    {
        float size, exponent;

        // Fog at N = 512 and bin 5 (d = 10) gives r = 512 × 0.707 / 10 ≈ 36.2.
        float reference (float d) const { return size * 0.707f / d; }
        float argument (float m, float r) const { return m * (1.0f / r); }
        float shape (float x) const { return std::pow (x, exponent); }
        float magnitude (float shaped, float r) const { return shaped * r; }
    };

    // "Smoke": M = sinf (m × (c / r), limited to ±1.570796) × r × g, with r = N / d.
    struct SmokeCurve
    {
        float size, c, g;

        float reference (float d) const { return size / d; }
        // The clamp stops the argument at the sine's peak, so M never exceeds r × g.
        float argument (float m, float r) const { return std::clamp (m * (c / r), -1.570796f, 1.570796f); }
        float shape (float a) const { return std::sin (a); }
        float magnitude (float shaped, float r) const { return shaped * r * g; }
    };

    // A host may store a NaN Amount; it counts as 0, as its value text shows it.
    float amountOf (const juce::AudioParameterFloatOrvalis& parameter)
    {
        const float amount = parameter.get();
        return std::isnan (amount) ? 0.0f : amount;
    }

    // Where im² + re² leaves the normal float range (zero and tiny bins, or overflow), m is not
    // exact enough to stand for the bin's direction.
    bool hasExactMagnitude (float power)
    {
        // Using & rather than && evaluates both tests without a branch. A NaN power fails both and
        // counts as inexact.
        return (power >= std::numeric_limits<float>::min()) & (power <= std::numeric_limits<float>::max());
    }

    // Every curve keeps the bin's phase, so scaling re and im by M / m gives the bin
    // M (cos θ, sin θ) without the trigonometry; bins without an exact m take the angle itself.
    // The bins go in passes so that everything but the curve's one libm call runs in loops the
    // compiler vectorises.
    template <typename Curve>
    void reshapeMagnitudes (float* s, int size, const Curve& curve)
    {
        constexpr int binsPerPass = 64;
        float powers[binsPerPass], magnitudes[binsPerPass], references[binsPerPass], shaped[binsPerPass];
        int inexact[binsPerPass];

        // Only bins 0 to N/2 − 1, the first N floats of the 2N-float spectrum, are reshaped. N =
        // 512 gives 256 bins in four passes of 64.
        for (int first = 0; first < size / 2; first += binsPerPass)
        {
            const int count = std::min (binsPerPass, size / 2 - first);
            float* bins = s + 2 * first;

            for (int k = 0; k < count; ++k)
            {
                const float re = bins[2 * k];
                const float im = bins[2 * k + 1];
                const int i = 2 * (first + k);
                powers[k] = im * im + re * re;
                magnitudes[k] = std::sqrt (powers[k]);
                // d is the float index of the bin's real part, twice the bin number, with bin 0
                // raised to 1; bin 5 gives d = 10.
                references[k] = curve.reference (std::max ((float) i, 1.0f));
                shaped[k] = curve.argument (magnitudes[k], references[k]);
            }

            for (int k = 0; k < count; ++k)
                shaped[k] = curve.shape (shaped[k]);

            int inexactCount = 0;

            for (int k = 0; k < count; ++k)
            {
                const float re = bins[2 * k];
                const float im = bins[2 * k + 1];
                const bool exact = hasExactMagnitude (powers[k]);
                // For a zero bin this scale is infinite or NaN. The select below multiplies by 1
                // instead, leaving re and im untouched for the angle pass.
                const float scale = curve.magnitude (shaped[k], references[k]) / magnitudes[k];
                bins[2 * k] = re * (exact ? scale : 1.0f);
                bins[2 * k + 1] = im * (exact ? scale : 1.0f);
                inexact[k] = ! exact;
                inexactCount += inexact[k];
            }

            for (int k = 0; inexactCount > 0 && k < count; ++k)
            {
                if (inexact[k] != 0)
                {
                    const float magnitude = curve.magnitude (shaped[k], references[k]);
                    const float angle = std::atan2 (bins[2 * k + 1], bins[2 * k]);
                    bins[2 * k] = magnitude * std::cos (angle);
                    bins[2 * k + 1] = magnitude * std::sin (angle);
                }
            }
        }
    }
}

void CaligoraAudioProcessor::applyFogTransform (float* spectrum, int size)
{
    const float amount = amountOf (*amountParameter);
    // Amount 0 gives exponent 1 and M = m. Amount 0.4 gives spread 0.38 and exponent 1 − 0.1444 =
    // 0.8556.
    const float spread = amount * 0.95f;

    reshapeMagnitudes (spectrum, size, FogCurve { (float) size, 1.0f - spread * spread });
}

void CaligoraAudioProcessor::applySmokeTransform (float* spectrum, int size)
{
    const float amount = amountOf (*amountParameter);
    const float tripled = amount * 3.0f;
    const float c = tripled * tripled + 0.02f;
    // Amount 0.4 gives c = 1.2² + 0.02 = 1.46 and g = 1.564 / 1.46 ≈ 1.07. Amount 0 gives 1 / 0.02
    // = 50, which is held at the cap of 50.
    const float quotient = (amount * 1.41f + 1.0f) / c;

    reshapeMagnitudes (spectrum, size, SmokeCurve { (float) size, c, quotient < 50.0f ? quotient : 50.0f });
}

void CaligoraAudioProcessor::transformBlock()
{
    fft->performRealOnlyForwardTransform (workLeft.get(), false);
    fft->performRealOnlyForwardTransform (workRight.get(), false);

    if (modeParameter->getChoiceIndex() == 1)
    {
        applySmokeTransform (workLeft.get(), fftSize);
        applySmokeTransform (workRight.get(), fftSize);
    }
    else
    {
        applyFogTransform (workLeft.get(), fftSize);
        applyFogTransform (workRight.get(), fftSize);
    }

    fft->performRealOnlyInverseTransform (workLeft.get());
    fft->performRealOnlyInverseTransform (workRight.get());

    // The triangular window is applied after the inverse, so the two half-overlapping blocks fade
    // into each other.
    window->multiplyWithWindowingTable (workLeft.get(), (size_t) fftSize);
    window->multiplyWithWindowingTable (workRight.get(), (size_t) fftSize);
}

StereoSample CaligoraAudioProcessor::processSampleStereo (StereoSample input)
{
    StereoSample output { 0.0f, 0.0f };

    const float mix = mixParameter->getSmoothedValue();

    // Without buffers (a failed allocation) there is nothing to play.
    if (inputRingLeft == nullptr)
        return output;

    // position reaches N after the last sample of a cycle; it wraps here rather than at the end of
    // the previous call.
    if (position >= fftSize)
        position = 0;

    const auto n = (size_t) fftSize;
    const auto half = n / 2;
    const auto p = (size_t) position;

    // At Mix ≤ 0.0001 the wet path is skipped: no transforms run, and the rings and outputs keep
    // their contents. The output stays 0, so only (1 − mix) of the dry line plays.
    if (mix > gateThreshold)
    {
        if (p == 0 || p == half)
        {
            if (p == 0)
            {
                // At position 0 the ring holds the last N inputs, oldest first, so it is copied
                // straight.
                std::copy_n (inputRingLeft.get(), n, workLeft.get());
                std::copy_n (inputRingRight.get(), n, workRight.get());
            }
            else
            {
                for (auto [ring, work] : { std::pair { inputRingLeft.get(), workLeft.get() },
                                           std::pair { inputRingRight.get(), workRight.get() } })
                {
                    // At N/2 the older half sits at ring[N/2 … N − 1], and putting it first gives
                    // time order.
                    std::copy_n (ring + half, half, work);
                    std::copy_n (ring, half, work + half);
                }
            }

            transformBlock();

            if (p == 0)
            {
                std::copy_n (workLeft.get(), n, outputALeft.get());
                std::copy_n (workRight.get(), n, outputARight.get());
            }
            else
            {
                for (auto [work, out] : { std::pair { workLeft.get(), outputBLeft.get() },
                                          std::pair { workRight.get(), outputBRight.get() } })
                {
                    // B's block starts at position N/2. Its first half goes there and its second
                    // half wraps to the start, so reading B at p walks the block from its
                    // beginning.
                    std::copy_n (work, half, out + half);
                    std::copy_n (work + half, half, out);
                }
            }
        }

        output.left = (outputBLeft[p] + outputALeft[p]) * 0.5f;
        output.right = (outputBRight[p] + outputARight[p]) * 0.5f;

        inputRingLeft[p] = input.left;
        inputRingRight[p] = input.right;
    }

    // The dry sample is read before it is overwritten. With N = 512, an input stored at p = 10
    // comes back at p = 10 one cycle, 512 samples, later.
    const StereoSample delayed { dryLeft[p], dryRight[p] };

    output.left = (1.0f - mix) * delayed.left + mix * output.left;
    output.right = (1.0f - mix) * delayed.right + mix * output.right;

    dryLeft[p] = input.left;
    dryRight[p] = input.right;

    position = (int) p + 1;
    // Bypass plays only the delayed dry line, which has the same latency as the wet path.
    return bypassed ? delayed : output;
}
