#pragma once

#include <juce_graphics/juce_graphics.h>

// Writes a baseline JFIF file with libjpeg's standard coding: 4:2:0 YCbCr, the two standard
// quantisation tables scaled to the quality, the standard Huffman tables, one interleaved scan,
// aspect-ratio-only density 1:1 and no other markers. Returns false when the file can't be opened.
bool writeBaselineJpeg (const juce::Image& image, const juce::File& file, int quality);
