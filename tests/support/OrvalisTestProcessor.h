#pragma once

#include "AudioProcessorOrvalis.h"

// The answers every test processor on the frame gives alike: a stereo effect without MIDI or
// editor. Subclasses add the hooks and what they record.
class OrvalisTestProcessor : public juce::AudioProcessorOrvalis
{
public:
    using AudioProcessor::BusesProperties;

    explicit OrvalisTestProcessor (const BusesProperties& buses = stereoBuses())
        : AudioProcessorOrvalis (buses)
    {
    }

    static BusesProperties stereoBuses()
    {
        return BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
};
