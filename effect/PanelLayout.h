#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the editor's knobs and their value texts stand on the panel. The editor places its
// knobs by it, the art tool paints every filmstrip frame by it, and the look-and-feel copies each
// knob's rotary area out of a frame at the knob's own position, so all of them must agree to the
// pixel.
namespace PanelLayout
{
    constexpr int width = 512;
    constexpr int height = 232;

    // Frame k of the filmstrip shows every knob at k / (numFrames - 1) of its travel.
    constexpr int numFrames = 101;

    constexpr int knobY = 92;
    constexpr int knobWidth = 107;
    constexpr int knobHeight = 117;
    constexpr int textBoxWidth = 100;
    constexpr int textBoxHeight = 28;

    // JUCE puts a rotary slider's text box below at the bottom of its bounds, centred, and leaves
    // the rest above it to the knob.
    constexpr int rotaryHeight = knobHeight - textBoxHeight;

    // Amount, Buffer Size, Mix Ratio.
    constexpr int numKnobs = 3;
    constexpr std::array<int, numKnobs> knobX { 64, 204, 344 };

    inline juce::Rectangle<int> knobBounds (int knob)
    {
        return { knobX[(size_t) knob], knobY, knobWidth, knobHeight };
    }

    inline juce::Rectangle<int> rotaryArea (int knob)
    {
        return knobBounds (knob).withHeight (rotaryHeight);
    }

    inline juce::Rectangle<int> textBox (int knob)
    {
        return knobBounds (knob).withTrimmedTop (rotaryHeight).withSizeKeepingCentre (textBoxWidth, textBoxHeight);
    }
}
