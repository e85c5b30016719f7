#pragma once

#include "AudioParameterFloatOrvalis.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary knob for one parameter, in the parameter's normalised units, showing the parameter's
// own value text. It never writes the parameter: its owner forwards the knob's changes.
class ParameterSlider : public juce::Slider
{
public:
    ParameterSlider();

    void attachToParameter (juce::AudioParameterFloatOrvalis* parameterToShow);

    juce::AudioParameterFloatOrvalis* parameter = nullptr;
};
