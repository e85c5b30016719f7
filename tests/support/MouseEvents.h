#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A mouse event of the main mouse, as JUCE hands it to the component under the pointer.
inline juce::MouseEvent mouseEventOn (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods,
                                      juce::Point<float> downPosition, int numberOfClicks = 1)
{
    using juce::MouseInputSource;
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation,
                             MouseInputSource::defaultRotation, MouseInputSource::defaultTiltX,
                             MouseInputSource::defaultTiltY, &target, &target, now, downPosition, now,
                             numberOfClicks, false);
}
