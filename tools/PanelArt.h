#pragma once

#include "PanelLayout.h"

#include <juce_graphics/juce_graphics.h>

// Paints the editor's panel: a brushed dark plate with the product and maker lettering, three
// machined knobs with their names, tick marks, value arcs and the slots for the value texts.
// The knobs move only inside their rotary areas, so any frame's knob rectangle can be laid over
// the background of another.
class PanelArt
{
public:
    PanelArt();

    // The whole panel with all three knobs at the given position of their travel (0 ... 1).
    juce::Image renderFrame (double position) const;

private:
    struct Knob
    {
        const char* name;
        int rotaryX;
        int numTicks;
    };

    static const Knob knobs[PanelLayout::numKnobs];

    static juce::Point<float> knobCentre (const Knob& knob);
    static float angleFor (double position);

    static juce::Image renderBackground();
    static void paintBrushedPlate (juce::Image& image);
    static void paintHeader (juce::Graphics& g);
    static void paintScrew (juce::Graphics& g, juce::Point<float> centre, float slotAngle);
    static void paintKnobSurround (juce::Graphics& g, const Knob& knob);
    static void paintTextSlot (juce::Graphics& g, const Knob& knob);
    static void paintKnob (juce::Graphics& g, const Knob& knob, double position);

    juce::Image background;
};
