#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

// Components, timers, the image cache and JUCE's VST3 hosting need JUCE's GUI and message
// manager on the test thread for the whole run. Every test file that needs them includes this;
// the inline variable registers the environment once per program.
struct JuceGuiEnvironment : ::testing::Environment
{
    void SetUp() override    { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { gui.reset(); }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

inline auto* const juceGuiEnvironment = ::testing::AddGlobalTestEnvironment (new JuceGuiEnvironment);
