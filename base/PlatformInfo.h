#pragma once

#include <juce_core/juce_core.h>

#include <ctime>

// The few facts about the machine that the saved state records. Each source is a plain function
// pointer so that tests can pin the clock, the user and the host program.
struct PlatformInfo
{
    using TimeSource = std::time_t (*)();
    using TextSource = juce::String (*)();

    static TimeSource currentTime;
    static TextSource userName;
    static TextSource hostApplicationPath;

    static std::time_t systemTime();
    static juce::String systemUserName();
    static juce::String systemHostApplicationPath();

    // ISO 8601 in UTC, e.g. "2026-12-13T14:05:09Z".
    static juce::String formatUtc (std::time_t time);
};
