/*
 * Drives RecordingProcessor, a test processor that records what its hooks see, to check the frame
 * placed around each processed sample. The update hook is timed in samples counted across blocks.
 * It runs at the first sample, at each multiple of 65536 samples since the start, and at the next
 * sample after any request, and preparation and state loads raise such requests. Further tests
 * cover clamping each input channel, building the stereo pair from mono, stereo or missing buses,
 * oversampling with the latency it reports, and denormal flushing during the sample hook.
 */
#include "RecordingProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    using juce::AudioChannelSet;

    // The update period in samples: 2 * period + 1000 samples fed in blocks of 777 cross two
    // boundaries inside blocks, at 65536 and 131072.
    constexpr int period = 65536;

    // Feeds `total` samples of silence in blocks of `blockSize` (the last one shorter).
    void processSamples (RecordingProcessor& processor, int total, int blockSize)
    {
        // With a total of 5001 and blocks of 512, nine full blocks leave a last block of 393
        // samples; a total of 0 processes nothing.
        for (int done = 0; done < total; done += blockSize)
            processor.processConstantBlock (2, juce::jmin (blockSize, total - done));
    }

    // Gives the expected sample numbers the same vector type as updateSamples, so EXPECT_EQ can
    // compare them whole.
    std::vector<long long> updatesAt (std::initializer_list<long long> samples)
    {
        return samples;
    }

    TEST (UpdateHook, RunsBeforeTheFirstSampleIsProcessed)
    {
        RecordingProcessor processor;
        processor.processConstantBlock (2, 1);

        // The first run is recorded at sample 1, the one being processed, and it clears the
        // request a new processor starts with.
        EXPECT_EQ (processor.updateSamples, updatesAt ({ 1 }));
        EXPECT_EQ (processor.samplesProcessed, 1);
        EXPECT_FALSE (processor.updateRequested.load());
    }

    TEST (UpdateHook, RunsEvery65536SamplesCountedAcrossBlocks)
    {
        RecordingProcessor processor;
        processor.recordInputs = false;
        processSamples (processor, 2 * period + 1000, 777);

        EXPECT_EQ (processor.updateSamples, updatesAt ({ 1, period, 2 * period }));
    }

    TEST (UpdateHook, ARequestDoesNotMoveThePeriod)
    {
        RecordingProcessor processor;
        processor.recordInputs = false;
        processSamples (processor, 64999, 512);

        processor.updateRequested = true;
        processSamples (processor, 5001, 512);

        // The request raised after 64999 samples is served at sample 65000, the next one, and the
        // regular run still comes at 65536, not a whole period after the request.
        EXPECT_EQ (processor.updateSamples, updatesAt ({ 1, 65000, period }));
    }

    TEST (UpdateHook, PreparationAndStateLoadsRequestAnUpdateButKeepTheCounter)
    {
        RecordingProcessor processor;
        processor.recordInputs = false;
        processSamples (processor, 40000, 1000);

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        processor.releaseResources();
        processor.prepareToPlay (48000.0, 256);
        processSamples (processor, 100, 256);
        processor.setStateInformation (state.getData(), (int) state.getSize());
        processSamples (processor, 29900, 256);

        const char garbage[] = "not a state";
        processor.setStateInformation (garbage, (int) sizeof (garbage));
        processSamples (processor, 1000, 256);

        // Trace: after 40000 samples, prepareToPlay raises a request served at 40001. After 100
        // more samples the state load is served at 40101. Another 29900 samples reach 70000,
        // passing the regular run at 65536. The load of garbage still raises a request, served at
        // 70001. Neither preparation nor a load resets the count.
        EXPECT_EQ (processor.updateSamples, updatesAt ({ 1, 40001, 40101, period, 70001 }));
    }

    TEST (UpdateHook, ARequestRaisedWhileItRunsIsServedAtTheNextSample)
    {
        RecordingProcessor processor;
        // One request raised from inside the update hook is served by the very next sample, 2, not
        // held until the next period.
        processor.requestsWhileUpdating = 1;
        processor.processConstantBlock (2, 4);

        EXPECT_EQ (processor.updateSamples, updatesAt ({ 1, 2 }));
        EXPECT_FALSE (processor.updateRequested.load());
    }

    TEST (UpdateHook, AnEmptyBlockRunsBeginBlockAndLeavesTheRequestPending)
    {
        RecordingProcessor processor;
        // A block of zero samples still reaches the block hook but processes no sample, so the
        // request left from construction waits for the first sample of the next block.
        processor.processConstantBlock (2, 0);

        ASSERT_EQ (processor.blockStarts.size(), 1u);
        EXPECT_EQ (processor.blockStarts[0].count, 0);
        EXPECT_EQ (processor.samplesProcessed, 0);
        EXPECT_TRUE (processor.updateSamples.empty());
        EXPECT_TRUE (processor.updateRequested.load());

        processor.processConstantBlock (2, 3);
        EXPECT_EQ (processor.updateSamples, updatesAt ({ 1 }));
    }

    struct LimitCase
    {
        float left, right;
        float expectedLeft, expectedRight;
    };

    // Lets gtest print a failing case as its input pair instead of raw bytes.
    void PrintTo (const LimitCase& c, std::ostream* os)
    {
        *os << "(" << c.left << ", " << c.right << ")";
    }

    class StereoInputLimits : public testing::TestWithParam<LimitCase> {};

    TEST_P (StereoInputLimits, EachChannelHasItsOwnRange)
    {
        const auto& c = GetParam();
        RecordingProcessor processor;

        juce::AudioBuffer<float> buffer (2, 1);
        buffer.setSample (0, 0, c.left);
        buffer.setSample (1, 0, c.right);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        ASSERT_EQ (processor.inputs.size(), 1u);
        EXPECT_EQ (processor.inputs[0].left, c.expectedLeft);
        EXPECT_EQ (processor.inputs[0].right, c.expectedRight);
        // The buffer ends up with the clamped input plus each channel's offset, so the written
        // output also reflects the clamping.
        EXPECT_EQ (buffer.getSample (0, 0), c.expectedLeft + RecordingProcessor::leftOffset);
        EXPECT_EQ (buffer.getSample (1, 0), c.expectedRight + RecordingProcessor::rightOffset);
    }

    const float notANumber = std::numeric_limits<float>::quiet_NaN();

    // The rows keep the left input within -30...20 and the right within -20...20, leave the limits
    // themselves as they are and turn NaN into 0 on both channels.
    INSTANTIATE_TEST_SUITE_P (Frame, StereoInputLimits, testing::Values (
        LimitCase { 0.5f, -0.5f, 0.5f, -0.5f },
        LimitCase { -25.0f, -25.0f, -25.0f, -20.0f },
        LimitCase { 25.0f, 25.0f, 20.0f, 20.0f },
        LimitCase { -31.0f, -31.0f, -30.0f, -20.0f },
        LimitCase { -30.0f, -20.0f, -30.0f, -20.0f },
        LimitCase { 20.0f, 20.0f, 20.0f, 20.0f },
        LimitCase { notANumber, notANumber, 0.0f, 0.0f }));

    struct LayoutCase
    {
        const char* name;
        AudioChannelSet input, output;
        int bufferChannels;
        float channel0, channel1;                 // what the host hands in
        StereoSample expectedPair;
        float expectedOutput0, expectedOutput1;   // channel 1 of a two-channel buffer afterwards
    };

    void PrintTo (const LayoutCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class ChannelLayouts : public testing::TestWithParam<LayoutCase> {};

    TEST_P (ChannelLayouts, BuildTheStereoPairFromWhatIsThere)
    {
        const auto& c = GetParam();

        // The output bus is always there, and the input bus is added only when the case has one,
        // so the none cases build a processor with no inputs.
        auto buses = RecordingProcessor::BusesProperties().withOutput ("Output", c.output, true);
        if (! c.input.isDisabled())
            buses = buses.withInput ("Input", c.input, true);

        RecordingProcessor processor (buses);
        ASSERT_EQ (processor.getTotalNumInputChannels(), c.input.size());
        ASSERT_EQ (processor.getTotalNumOutputChannels(), c.output.size());

        juce::AudioBuffer<float> buffer (c.bufferChannels, 1);
        buffer.setSample (0, 0, c.channel0);
        if (c.bufferChannels > 1)
            buffer.setSample (1, 0, c.channel1);

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        ASSERT_EQ (processor.inputs.size(), 1u);
        EXPECT_EQ (processor.inputs[0].left, c.expectedPair.left);
        EXPECT_EQ (processor.inputs[0].right, c.expectedPair.right);

        // Output channels without an input are cleared before the block hook sees the buffer.
        const auto& atBegin = processor.blockStarts.at (0).firstSamples;
        for (int channel = c.input.size(); channel < c.output.size(); ++channel)
            EXPECT_EQ (atBegin.at ((size_t) channel), 0.0f) << "channel " << channel;

        EXPECT_EQ (buffer.getSample (0, 0), c.expectedOutput0);
        if (c.bufferChannels > 1)
            EXPECT_EQ (buffer.getSample (1, 0), c.expectedOutput1);
    }

    const auto none = AudioChannelSet::disabled();
    const auto mono = AudioChannelSet::mono();
    const auto stereo = AudioChannelSet::stereo();

    // The expected outputs are the stereo pair plus the recording offsets: a stereo input of -25,
    // -20 comes out as 75 and 180, and with no input the pair is 0, 0 and the outputs 100 and 200.
    // A mono input fills both sides of the pair, clamped by the left range alone, so -31 gives -30
    // on both sides.
    INSTANTIATE_TEST_SUITE_P (Frame, ChannelLayouts, testing::Values (
        LayoutCase { "StereoToStereo", stereo, stereo, 2, -25.0f, -25.0f, { -25.0f, -20.0f }, 75.0f, 180.0f },
        // The right output is dropped, so a spare buffer channel keeps what it held.
        LayoutCase { "MonoToMono", mono, mono, 2, -25.0f, 7.0f, { -25.0f, -25.0f }, 75.0f, 7.0f },
        LayoutCase { "MonoToMonoAboveRange", mono, mono, 1, 25.0f, 0.0f, { 20.0f, 20.0f }, 120.0f, 0.0f },
        LayoutCase { "MonoToStereo", mono, stereo, 2, -31.0f, 7.0f, { -30.0f, -30.0f }, 70.0f, 170.0f },
        LayoutCase { "NoneToMono", none, mono, 1, 5.0f, 0.0f, { 0.0f, 0.0f }, 100.0f, 0.0f },
        LayoutCase { "NoneToStereo", none, stereo, 2, 5.0f, 7.0f, { 0.0f, 0.0f }, 100.0f, 200.0f }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST (BlockSize, TheLargestBlockAtFactorOneIsProcessedDirectly)
    {
        // 524288 is 8 * 65536, so the update runs once at the first sample and at each of the 8
        // period boundaries, 9 times in all.
        constexpr int largest = 524288;
        RecordingProcessor processor;
        processor.recordInputs = false;

        const auto buffer = processor.processConstantBlock (2, largest, 0.5f);

        EXPECT_EQ (processor.blockStarts.at (0).count, largest);
        EXPECT_EQ (processor.samplesProcessed, largest);
        EXPECT_EQ (buffer.getSample (0, largest - 1), 0.5f + RecordingProcessor::leftOffset);
        EXPECT_EQ (buffer.getSample (1, largest - 1), 0.5f + RecordingProcessor::rightOffset);
        EXPECT_EQ (processor.updateSamples.size(), 1u + largest / period);
        EXPECT_EQ (processor.oversampler, nullptr);
        EXPECT_EQ (processor.getLatencySamples(), 0);
    }

    // Reads the latency of a reference oversampler for comparison with what the processor reports.
    float filterLatency (size_t stages, int maxBlockSize)
    {
        // Two channels, stages half-band equiripple FIR stages at maximum quality, and no rounding
        // of the latency to a whole sample.
        juce::dsp::Oversampling<float> reference (2, stages, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, false);
        reference.initProcessing ((size_t) maxBlockSize);
        return reference.getLatencyInSamples();
    }

    TEST (Oversampling, FactorTwoRunsTheLoopAtTwiceTheRateAndReportsTheFilterLatency)
    {
        constexpr int blockSize = 512;
        RecordingProcessor processor;
        processor.prepareToPlay (44100.0, blockSize);
        // The factor changes after prepareToPlay, and the block that follows must already run with
        // an oversampler of that factor.
        processor.oversamplingFactor = 2;
        processor.constantOutput = StereoSample { 0.5f, -0.25f };

        auto first = processor.processConstantBlock (2, blockSize);

        // For a 512-sample block the sample loop runs over 1024 samples at the doubled rate.
        EXPECT_EQ (processor.blockStarts.at (0).count, 2 * blockSize);
        EXPECT_EQ (processor.samplesProcessed, 2 * blockSize);
        ASSERT_NE (processor.oversampler, nullptr);
        EXPECT_EQ (processor.oversampler->getOversamplingFactor(), 2u);

        const int latency = (int) filterLatency (1, blockSize);
        EXPECT_GT (latency, 0);
        EXPECT_EQ (processor.getLatencySamples(), latency);

        // The down-sampling filter delays the constant output, so the block starts near silence.
        EXPECT_NEAR (first.getSample (0, 0), 0.0f, 1.0e-3f);

        // Three more blocks let the filters settle, and only the second half of the last block is
        // compared with the constant output.
        juce::AudioBuffer<float> settled;
        for (int block = 0; block < 3; ++block)
            settled = processor.processConstantBlock (2, blockSize);

        for (int i = blockSize / 2; i < blockSize; ++i)
        {
            ASSERT_NEAR (settled.getSample (0, i), 0.5f, 1.0e-3f) << "sample " << i;
            ASSERT_NEAR (settled.getSample (1, i), -0.25f, 1.0e-3f) << "sample " << i;
        }
    }

    TEST (Oversampling, EachFactorTakesItsStagesAndReportsTheLatencyTruncated)
    {
        constexpr int blockSize = 256;

        for (size_t stages : { 2, 3, 4 })
        {
            // Two, three and four stages give factors 4, 8 and 16, so a 256-sample block becomes
            // 1024, 2048 and 4096 samples at the inner rate.
            const int factor = 1 << stages;
            RecordingProcessor processor;
            processor.recordInputs = false;
            processor.prepareToPlay (44100.0, blockSize);
            processor.oversamplingFactor = factor;
            processor.processConstantBlock (2, blockSize);

            EXPECT_EQ (processor.blockStarts.at (0).count, factor * blockSize);
            EXPECT_EQ (processor.samplesProcessed, factor * blockSize);
            ASSERT_NE (processor.oversampler, nullptr);
            EXPECT_EQ (processor.oversampler->getOversamplingFactor(), (size_t) factor);

            // These filters delay by a fraction of a sample too; the host hears of the whole samples.
            const auto latency = filterLatency (stages, blockSize);
            // If the reference latency were a whole number, this test could not tell truncation
            // from rounding.
            ASSERT_NE (latency, std::floor (latency)) << "factor " << factor;
            EXPECT_EQ (processor.getLatencySamples(), (int) latency) << "factor " << factor;
        }
    }

    TEST (Oversampling, BackToFactorOneProcessesDirectlyWithoutLatency)
    {
        constexpr int blockSize = 512;
        RecordingProcessor processor;
        processor.prepareToPlay (44100.0, blockSize);
        processor.oversamplingFactor = 2;
        processor.processConstantBlock (2, blockSize);
        ASSERT_GT (processor.getLatencySamples(), 0);

        // Back at factor one, the first block already has no latency and passes the input through
        // unchanged.
        processor.oversamplingFactor = 1;

        for (int block = 0; block < 2; ++block)
        {
            const auto processedBefore = processor.samplesProcessed;
            const auto buffer = processor.processConstantBlock (2, blockSize, 0.25f);

            EXPECT_EQ (processor.getLatencySamples(), 0);
            EXPECT_EQ (processor.blockStarts.back().count, blockSize);
            EXPECT_EQ (processor.samplesProcessed - processedBefore, blockSize);

            for (int i = 0; i < blockSize; ++i)
            {
                ASSERT_EQ (buffer.getSample (0, i), 0.25f + RecordingProcessor::leftOffset) << "sample " << i;
                ASSERT_EQ (buffer.getSample (1, i), 0.25f + RecordingProcessor::rightOffset) << "sample " << i;
            }
        }
    }

    float denormalProductOutsideTheFrame()
    {
        // volatile keeps the product from being worked out at compile time. 1e-30 * 1e-10 = 1e-40
        // lies below the smallest normal float, about 1.18e-38, so the result is denormal unless
        // the thread flushes it to zero.
        volatile float tiny = 1.0e-30f;
        volatile float small = 1.0e-10f;
        return tiny * small;
    }

    TEST (Denormals, AreFlushedWhileTheSampleHookRunsAndOnlyThen)
    {
        // If this thread already flushed denormals, flushing during the hook could not be told
        // apart from flushing everywhere.
        if (denormalProductOutsideTheFrame() == 0.0f)
            GTEST_SKIP() << "this thread already flushes denormals";

        RecordingProcessor processor;
        // denormalProduct keeps the product worked out while the sample hook ran; after the block
        // the same product outside the frame must be denormal again.
        processor.probeDenormals = true;
        processor.processConstantBlock (2, 1);

        EXPECT_EQ (processor.denormalProduct, 0.0f);
        EXPECT_NE (denormalProductOutsideTheFrame(), 0.0f);
    }
}
