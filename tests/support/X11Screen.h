#pragma once

#include <juce_graphics/juce_graphics.h>

// JUCE leaves X errors to Xlib's default handler, which ends the process, unless it runs as a
// standalone application; hosts install their own. Without a window manager some of the atoms
// that JUCE sets on its windows don't exist, which the server reports as errors.
void ignoreXErrorsAsHostsDo();

// The X server's root window as xwd (x11-apps) dumps it, read back into an RGB image; invalid when
// xwd fails or writes a format other than a true-colour Z pixmap of 8 bits a channel.
juce::Image captureScreen();

juce::Image readXwd (const juce::MemoryBlock& dump);
