#include "EffectTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    using namespace effecttest;

    // N after the first processed sample of a new processor at this rate and Buffer Size index.
    int blockLengthFor (double sampleRate, int bufferSizeIndex)
    {
        CaligoraAudioProcessor processor;
        setChoice (*processor.bufferSizeParameter, bufferSizeIndex);
        prepare (processor, sampleRate);
        process (processor, silence (1));
        EXPECT_EQ (processor.getLatencySamples(), processor.fftSize);
        EXPECT_EQ (processor.fftSize, 1 << processor.fftOrder);
        return processor.fftSize;
    }

    struct RateRow
    {
        double sampleRate;
        std::vector<int> lengthByIndex;
    };

    class BlockLengthTable : public testing::TestWithParam<RateRow> {};

    TEST_P (BlockLengthTable, FollowsRateAndBufferSizeIndex)
    {
        const auto& row = GetParam();

        for (int index = 0; index <= 9; ++index)
            EXPECT_EQ (blockLengthFor (row.sampleRate, index), row.lengthByIndex[(size_t) index])
                << row.sampleRate << " Hz, index " << index;
    }

    const std::vector<int> at44and48k { 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144 };
    const std::vector<int> at88and96k { 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144, 4096 };
    const std::vector<int> at176and192k { 2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144, 4096, 4096 };
    const std::vector<int> at22and32k { 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072 };
    const std::vector<int> at8k { 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768 };
    const std::vector<int> at352and384k { 4096, 8192, 16384, 32768, 65536, 131072, 262144, 4096, 4096, 4096 };

    // Exact powers of two sit just below the integer through ln × log2(e), so the order is one
    // less than log2 would give, until adding a larger index rounds the deficit away; 2,048,
    // 32,768 and 65,536 Hz land exactly on the integer, the first at index 0 on the lowest order
    // (5) and the last at index 9 on the first order past the highest (19).
    const std::vector<int> at2048 { 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384 };
    const std::vector<int> at4096 { 32, 64, 128, 256, 512, 2048, 4096, 8192, 16384, 32768 };
    const std::vector<int> at8192 { 64, 128, 256, 512, 2048, 4096, 8192, 16384, 32768, 65536 };
    const std::vector<int> at16384 { 128, 256, 512, 2048, 4096, 8192, 16384, 32768, 65536, 131072 };
    const std::vector<int> at32768 { 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144 };
    const std::vector<int> at1000 { 4096, 4096, 32, 64, 128, 256, 512, 1024, 2048, 4096 };

    INSTANTIATE_TEST_SUITE_P (Rates, BlockLengthTable, testing::Values (
        RateRow { 44100.0, at44and48k }, RateRow { 48000.0, at44and48k },
        RateRow { 88200.0, at88and96k }, RateRow { 96000.0, at88and96k },
        RateRow { 176400.0, at176and192k }, RateRow { 192000.0, at176and192k },
        RateRow { 22050.0, at22and32k }, RateRow { 32000.0, at22and32k },
        RateRow { 8000.0, at8k },
        RateRow { 352800.0, at352and384k }, RateRow { 384000.0, at352and384k },
        RateRow { 2048.0, at2048 }, RateRow { 4096.0, at4096 }, RateRow { 8192.0, at8192 },
        RateRow { 16384.0, at16384 }, RateRow { 32768.0, at32768 }, RateRow { 65536.0, at88and96k },
        RateRow { 1000.0, at1000 }));

    struct RateStep
    {
        double hostRate;
        double expectedLastValidRate;
        int expectedLength;
    };

    // One processor through a sequence of host rates at the default index 1: unusable rates keep
    // the last valid one, which is 96,000 until the first.
    TEST (SampleRateWindow, UnusableRatesKeepTheLastValidOne)
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const RateStep steps[] = {
            { 0.0, 96000.0, 2048 },
            { nan, 96000.0, 2048 },
            { 48000.0, 48000.0, 1024 },
            { 0.0, 48000.0, 1024 },
            { nan, 48000.0, 1024 },
            { 999.0, 48000.0, 1024 },
            { 10000000001.0, 48000.0, 1024 },
            { -44100.0, 48000.0, 1024 },
            { 999.5, 999.5, 4096 },
            { 10000000000.0, 10000000000.0, 4096 },
            { 96000.0, 96000.0, 2048 },
        };

        CaligoraAudioProcessor processor;

        for (const auto& step : steps)
        {
            prepare (processor, step.hostRate);
            process (processor, silence (1));
            EXPECT_EQ (processor.lastValidSampleRate, step.expectedLastValidRate) << step.hostRate;
            EXPECT_EQ (processor.fftSize, step.expectedLength) << step.hostRate;
        }
    }

    TEST (SampleRateWindow, EdgesDecideTheOrderAtIndexTwo)
    {
        // At index 2, 999 Hz would give order 5 (N = 32) if it were taken; 96,000 Hz gives 4,096.
        EXPECT_EQ (blockLengthFor (999.0, 2), 4096);
        EXPECT_EQ (blockLengthFor (999.5, 2), 32);
        // At index 0 a taken 10,000,000,001 Hz would fall back to 4,096; 96,000 Hz gives 1,024.
        EXPECT_EQ (blockLengthFor (10000000001.0, 0), 1024);
        EXPECT_EQ (blockLengthFor (10000000000.0, 0), 4096);
    }

    TEST (NewProcessor, ReportsLatency256UntilItsFirstSample)
    {
        CaligoraAudioProcessor processor;
        prepare (processor, 48000.0);

        EXPECT_EQ (processor.getLatencySamples(), 256);
        EXPECT_EQ (processor.fftOrder, 8);
        EXPECT_EQ (processor.fftSize, 256);

        process (processor, silence (1));
        EXPECT_EQ (processor.getLatencySamples(), 1024);
    }

    // Fills every buffer with values no processing would produce, so a rebuild shows.
    void markBuffers (CaligoraAudioProcessor& processor)
    {
        const int n = processor.fftSize;
        float mark = 1000.0f;

        for (auto* buffer : { &processor.workLeft, &processor.workRight })
            for (int i = 0; i < 2 * n; ++i)
                (*buffer)[(size_t) i] = mark++;

        for (auto* buffer : { &processor.inputRingLeft, &processor.inputRingRight, &processor.dryLeft,
                              &processor.dryRight, &processor.outputALeft, &processor.outputARight,
                              &processor.outputBLeft, &processor.outputBRight })
            for (int i = 0; i < n; ++i)
                (*buffer)[(size_t) i] = mark++;
    }

    // A processor whose latency reports are counted.
    class Update : public testing::Test
    {
    protected:
        Update() { processor.addListener (&listener); }
        ~Update() override { processor.removeListener (&listener); }

        CaligoraAudioProcessor processor;
        LatencyListener listener;
    };

    TEST_F (Update, FirstAtOrderEightRebuildsNothing)
    {
        setChoice (*processor.bufferSizeParameter, 0);
        prepare (processor, 22050.0);
        markBuffers (processor);
        const auto before = spectralBuffers (processor);

        process (processor, silence (1));

        EXPECT_EQ (processor.fftOrder, 8);
        EXPECT_EQ (processor.position, 1);
        EXPECT_EQ (listener.latencyChanges, 0);
        EXPECT_EQ (processor.getLatencySamples(), 256);

        // The first sample only wrote the dry line at position 0 (the gate is still closed).
        auto expected = before;
        expected[4][0] = 0.0f;
        expected[5][0] = 0.0f;
        EXPECT_EQ (spectralBuffers (processor), expected);
    }

    TEST_F (Update, FirstWithANewOrderReportsItOnce)
    {
        prepare (processor, 48000.0);
        process (processor, noise (3000, 1));

        EXPECT_EQ (listener.latencyChanges, 1);
        EXPECT_EQ (processor.getLatencySamples(), 1024);
    }

    TEST_F (Update, PeriodicWithUnchangedOrderKeepsPositionAndContents)
    {
        prepare (processor, 48000.0);
        process (processor, noise (65535, 2));
        listener.latencyChanges = 0;

        // 44.1 kHz gives the same order; no request is raised, so only the periodic update sees it.
        processor.setRateAndBufferSizeDetails (44100.0, 512);
        const int p = processor.position;
        ASSERT_NE (p % (processor.fftSize / 2), 0) << "the next sample would take a block";
        const auto before = spectralBuffers (processor);

        const StereoSample sample { 0.25f, -0.125f };
        process (processor, { { sample.left }, { sample.right } });

        EXPECT_EQ (processor.lastValidSampleRate, 44100.0);
        EXPECT_EQ (processor.fftSize, 1024);
        EXPECT_EQ (processor.position, p + 1);
        EXPECT_EQ (listener.latencyChanges, 0);

        auto expected = before;
        expected[2][(size_t) p] = sample.left;
        expected[3][(size_t) p] = sample.right;
        expected[4][(size_t) p] = sample.left;
        expected[5][(size_t) p] = sample.right;
        EXPECT_EQ (spectralBuffers (processor), expected);
    }

    TEST_F (Update, NewOrderZeroesEveryBufferAndRestartsTheCycle)
    {
        prepare (processor, 48000.0);
        process (processor, noise (5000, 3));
        listener.latencyChanges = 0;

        setChoice (*processor.bufferSizeParameter, 2);
        processor.updateSettings();

        EXPECT_EQ (processor.fftOrder, 11);
        EXPECT_EQ (processor.position, 0);
        EXPECT_EQ (listener.latencyChanges, 1);
        EXPECT_EQ (processor.getLatencySamples(), 2048);

        for (const auto& buffer : spectralBuffers (processor))
            for (float x : buffer)
                ASSERT_EQ (x, 0.0f);

        EXPECT_EQ (spectralBuffers (processor)[0].size(), 4096u);
        EXPECT_EQ (spectralBuffers (processor)[9].size(), 2048u);
    }
}
