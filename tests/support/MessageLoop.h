#pragma once

#include <juce_events/juce_events.h>

// Runs JUCE's message loop on this thread until the condition holds or the time is up; returns
// whether it holds. Generous limits: a loaded machine is slow, never wrong.
template <typename Condition>
bool pumpMessagesUntil (Condition condition, int timeoutMs = 10000, int stepMs = 10)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (stepMs);
    }

    return true;
}
