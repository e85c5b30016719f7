/*
 * A gtest fixture that swaps PlatformInfo's clock, user-name and host-path sources for lambdas
 * returning fixture values, then restores the previous sources in TearDown. The member
 * initialisers copy the sources when the fixture is constructed, before SetUp replaces them, so
 * TearDown puts back whatever was installed before the test.
 */
#pragma once

#include "PlatformInfo.h"
#include "StateBlocks.h"

#include <gtest/gtest.h>

namespace state_test
{
    // Pins the clock, the user and the host program for every save of a test and puts the real
    // sources back afterwards.
    class PinnedPlatform : public testing::Test
    {
    protected:
        void SetUp() override
        {
            now = pinnedTime;
            user = "tester";
            hostPath = "/opt/hosts/Studio Host/bin/studio";

            // The lambdas capture nothing and read the statics at each call, so a test that
            // changes now, user or hostPath after SetUp affects every later save.
            PlatformInfo::currentTime = [] { return now; };
            PlatformInfo::userName = [] { return user; };
            PlatformInfo::hostApplicationPath = [] { return hostPath; };
        }

        void TearDown() override
        {
            PlatformInfo::currentTime = savedTime;
            PlatformInfo::userName = savedUser;
            PlatformInfo::hostApplicationPath = savedHostPath;
        }

        // Static so that capture-less lambdas can reach them.
        static inline std::time_t now {};
        static inline juce::String user;
        static inline juce::String hostPath;

    private:
        PlatformInfo::TimeSource savedTime = PlatformInfo::currentTime;
        PlatformInfo::TextSource savedUser = PlatformInfo::userName;
        PlatformInfo::TextSource savedHostPath = PlatformInfo::hostApplicationPath;
    };
}
