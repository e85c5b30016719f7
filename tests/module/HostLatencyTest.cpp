#include "MessageLoop.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int initialLatency = 256;

    void setBufferSizeIndex (juce::AudioPluginInstance& instance, int index)
    {
        PluginHost::findParameter (instance, "Buffer Size")->setValue ((float) index / 9.0f);
    }

    void processSilence (juce::AudioPluginInstance& instance, int numSamples)
    {
        juce::AudioBuffer<float> silence (2, numSamples);
        silence.clear();
        PluginHost::process (instance, silence);
    }

    // Runs one silent block, in which the module picks its block length, and returns the latency
    // that the host then learns.
    int latencyAfterFirstBlock (juce::AudioPluginInstance& instance)
    {
        processSilence (instance, PluginHost::blockSize);
        return PluginHost::waitForLatencyChange (instance, initialLatency);
    }

    struct LatencyCase
    {
        double sampleRate;
        int bufferSizeIndex;
        int latency;
    };

    void PrintTo (const LatencyCase& c, std::ostream* out)
    {
        *out << c.sampleRate << " Hz, index " << c.bufferSizeIndex << ", latency " << c.latency;
    }

    // Block length by rate and Buffer Size index; orders beyond 18 fall back to 4,096.
    const int latencyAt44100[] { 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144 };
    const int latencyAt96000[] { 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144, 4096 };
    const int latencyAt192000[] { 2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144, 4096, 4096 };

    std::vector<LatencyCase> latencyCases()
    {
        std::vector<LatencyCase> cases;

        for (int index = 0; index < 10; ++index)
        {
            cases.push_back ({ 44100.0, index, latencyAt44100[index] });
            cases.push_back ({ 96000.0, index, latencyAt96000[index] });
            cases.push_back ({ 192000.0, index, latencyAt192000[index] });
        }

        // Rates the module can't use: it keeps to 96 kHz.
        cases.push_back ({ 0.0, 1, latencyAt96000[1] });
        cases.push_back ({ 500.0, 4, latencyAt96000[4] });
        return cases;
    }

    class HostLatencyTest : public ::testing::TestWithParam<LatencyCase> {};
}

TEST (HostLatency, NewInstanceReports256UntilItsFirstBlockAt48kHz)
{
    auto instance = PluginHost::createInstance();
    ASSERT_NE (instance, nullptr);

    instance->prepareToPlay (48000.0, PluginHost::blockSize);
    EXPECT_EQ (instance->getLatencySamples(), initialLatency);

    EXPECT_EQ (latencyAfterFirstBlock (*instance), 1024);
}

TEST_P (HostLatencyTest, FollowsRateAndBufferSize)
{
    auto instance = PluginHost::createInstance();
    ASSERT_NE (instance, nullptr);

    // A host's change raises no update in the module; the preparation that follows does.
    setBufferSizeIndex (*instance, GetParam().bufferSizeIndex);
    instance->prepareToPlay (GetParam().sampleRate, PluginHost::blockSize);

    EXPECT_EQ (latencyAfterFirstBlock (*instance), GetParam().latency);
}

INSTANTIATE_TEST_SUITE_P (RatesAndIndexes, HostLatencyTest, ::testing::ValuesIn (latencyCases()),
                          [] (const ::testing::TestParamInfo<LatencyCase>& info)
                          {
                              return "rate" + std::to_string ((int) info.param.sampleRate)
                                   + "_index" + std::to_string (info.param.bufferSizeIndex);
                          });

// A host's change raises no update request: the new length waits for the periodic update on the
// 65,536th sample since the instance was made.
TEST (HostLatency, HostsBufferSizeChangeTakesEffectAtThePeriodicUpdate)
{
    constexpr int periodicUpdateSample = 65536;

    auto instance = PluginHost::createInstance();
    ASSERT_NE (instance, nullptr);

    instance->prepareToPlay (48000.0, PluginHost::blockSize);
    ASSERT_EQ (latencyAfterFirstBlock (*instance), 1024);

    setBufferSizeIndex (*instance, 2);
    processSilence (*instance, periodicUpdateSample - 1 - PluginHost::blockSize);

    // One sample short of the periodic update: a change would have been reported by now.
    EXPECT_FALSE (pumpMessagesUntil ([&] { return instance->getLatencySamples() != 1024; }, 500));

    processSilence (*instance, 1);

    EXPECT_EQ (PluginHost::waitForLatencyChange (*instance, 1024), 2048);
}
