#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <ctime>
#include <string>

// Stored state blocks built and taken apart by hand, so that tests do not read the format
// through the code they check.
namespace state_test
{
    // 2026-12-13T14:05:09Z
    constexpr std::time_t pinnedTime = 1797170709;

    inline juce::MemoryBlock save (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    inline std::string bytesOf (const juce::MemoryBlock& block)
    {
        return { static_cast<const char*> (block.getData()), block.getSize() };
    }

    // The document text of a stored block, taken by the length in its header.
    inline std::string documentOf (const juce::MemoryBlock& block)
    {
        const auto bytes = bytesOf (block);
        const auto length = (uint32_t) (uint8_t) bytes.at (4) | (uint32_t) (uint8_t) bytes.at (5) << 8
                          | (uint32_t) (uint8_t) bytes.at (6) << 16 | (uint32_t) (uint8_t) bytes.at (7) << 24;
        return bytes.substr (8, length);
    }

    // Stores a document the way the framework does: magic, length, text, a zero byte.
    inline std::string wrap (const std::string& text, uint32_t length)
    {
        std::string block = "VC2!";

        for (int shift = 0; shift < 32; shift += 8)
            block += (char) ((length >> shift) & 0xff);

        return block + text + '\0';
    }

    inline std::string wrap (const std::string& text)
    {
        return wrap (text, (uint32_t) text.size());
    }

    inline std::string settingsDocument (const std::string& attributes, const std::string& tag = "settings")
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + tag + " " + attributes + "/>";
    }

    inline void load (juce::AudioProcessor& processor, const std::string& block)
    {
        processor.setStateInformation (block.data(), (int) block.size());
    }

    // The value of one attribute of a saved document, parsed back with the framework.
    inline juce::String attributeOf (const juce::MemoryBlock& block, const char* name)
    {
        const auto element = juce::parseXML (juce::String::fromUTF8 (documentOf (block).c_str()));
        return element != nullptr ? element->getStringAttribute (name) : juce::String ("<no document>");
    }
}
