#include "CaligoraAudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float gateThreshold = 0.0001f;

    // Every curve keeps the bin's phase, so scaling re and im by M / m gives the bin
    // M (cos θ, sin θ) without the trigonometry. A bin of magnitude 0 stays 0.
    template <typename Curve>
    void reshapeMagnitudes (float* s, int size, Curve&& curve)
    {
        for (int i = 0; i < size - 1; i += 2)
        {
            const float re = s[i];
            const float im = s[i + 1];
            const float m = std::sqrt (im * im + re * re);

            if (m == 0.0f)
                continue;

            const float d = i > 1 ? (float) i : 1.0f;
            const float scale = curve (m, d) / m;
            s[i] = re * scale;
            s[i + 1] = im * scale;
        }
    }
}

void CaligoraAudioProcessor::applyFogTransform (float* spectrum, int size)
{
    const float amount = amountParameter->get();
    const float spread = amount * 0.95f;
    const float exponent = 1.0f - spread * spread;
    const float n = (float) size;

    reshapeMagnitudes (spectrum, size, [=] (float m, float d)
    {
        const float r = n * 0.707f / d;
        return std::pow (m * (1.0f / r), exponent) * r;
    });
}

void CaligoraAudioProcessor::applySmokeTransform (float* spectrum, int size)
{
    const float amount = amountParameter->get();
    const float tripled = amount * 3.0f;
    const float c = tripled * tripled + 0.02f;
    const float quotient = (amount * 1.41f + 1.0f) / c;
    const float g = quotient < 50.0f ? quotient : 50.0f;
    const float n = (float) size;

    reshapeMagnitudes (spectrum, size, [=] (float m, float d)
    {
        const float r = n / d;
        const float a = std::clamp (m * (c / r), -1.570796f, 1.570796f);
        return std::sin (a) * r * g;
    });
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

    if (position >= fftSize)
        position = 0;

    const auto n = (size_t) fftSize;
    const auto half = n / 2;
    const auto p = (size_t) position;

    if (mix > gateThreshold)
    {
        if (p == 0 || p == half)
        {
            if (p == 0)
            {
                std::copy_n (inputRingLeft.get(), n, workLeft.get());
                std::copy_n (inputRingRight.get(), n, workRight.get());
            }
            else
            {
                for (auto [ring, work] : { std::pair { inputRingLeft.get(), workLeft.get() },
                                           std::pair { inputRingRight.get(), workRight.get() } })
                {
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

    output.left = (1.0f - mix) * dryLeft[p] + mix * output.left;
    output.right = (1.0f - mix) * dryRight[p] + mix * output.right;

    dryLeft[p] = input.left;
    dryRight[p] = input.right;

    position = (int) p + 1;
    return output;
}
