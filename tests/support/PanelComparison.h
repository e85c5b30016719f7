#pragma once

#include "PanelLayout.h"

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Compares what a panel shows with the frames of the decoded filmstrip.
namespace panel
{
    using PanelLayout::height;
    using PanelLayout::numFrames;
    using PanelLayout::width;

    // Amount, Buffer Size, Mix Ratio.
    const std::array<juce::Rectangle<int>, 3> knobAreas { PanelLayout::rotaryArea (0), PanelLayout::rotaryArea (1),
                                                          PanelLayout::rotaryArea (2) };
    const std::array<juce::Rectangle<int>, 3> textBoxes { PanelLayout::textBox (0), PanelLayout::textBox (1),
                                                          PanelLayout::textBox (2) };

    inline juce::Image filmstrip()
    {
        return juce::ImageCache::getFromMemory (BinaryData::filmstrip_jpg, BinaryData::filmstrip_jpgSize);
    }

    // Black and white in turn, so that a picture drawn from it shows any blending of neighbours.
    inline juce::Image checkerboard (int imageWidth, int imageHeight)
    {
        juce::Image board (juce::Image::RGB, imageWidth, imageHeight, true);

        for (int y = 0; y < imageHeight; ++y)
            for (int x = 0; x < imageWidth; ++x)
                board.setPixelAt (x, y, (x + y) % 2 == 0 ? juce::Colours::white : juce::Colours::black);

        return board;
    }

    inline bool isInside (const std::array<juce::Rectangle<int>, 3>& areas, int x, int y)
    {
        for (auto& area : areas)
            if (area.contains (x, y))
                return true;

        return false;
    }

    inline bool differs (juce::Colour expected, juce::Colour actual, int tolerance)
    {
        return std::abs (expected.getRed() - actual.getRed()) > tolerance
            || std::abs (expected.getGreen() - actual.getGreen()) > tolerance
            || std::abs (expected.getBlue() - actual.getBlue()) > tolerance
            || actual.getAlpha() != 255;
    }

    // Pixels of `area` in `shown` (found at `offset` there) whose colour differs from `frame` of the
    // filmstrip by more than `tolerance` in any channel.
    inline int countDifferencesFromFrame (const juce::Image& shown, juce::Rectangle<int> area, int frame,
                                          juce::Point<int> offset = {}, int tolerance = 0)
    {
        const auto strip = filmstrip();
        int differences = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (differs (strip.getPixelAt (x, frame * height + y), shown.getPixelAt (x + offset.x, y + offset.y), tolerance))
                    ++differences;

        return differences;
    }

    // The same for the background: the whole panel but the knobs and the value texts, against frame 0.
    inline int countBackgroundDifferences (const juce::Image& shown, juce::Point<int> offset = {}, int tolerance = 0)
    {
        const auto strip = filmstrip();
        int differences = 0;

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (! isInside (knobAreas, x, y) && ! isInside (textBoxes, x, y)
                    && differs (strip.getPixelAt (x, y), shown.getPixelAt (x + offset.x, y + offset.y), tolerance))
                    ++differences;

        return differences;
    }
}
