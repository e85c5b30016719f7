#include "AudioProcessorOrvalis.h"
#include "ModuleSettings.h"
#include "PlatformInfo.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>

namespace juce
{

namespace
{
    // "%.4f" without the process locale: a host that sets a comma locale must not corrupt
    // saved values, which are read back with a point.
    String formatParameterValue (double value)
    {
        char text[400];
        const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::fixed, 4);

        if (result.ec != std::errc())
            return "0.0000";

        return String (text, (size_t) (result.ptr - text));
    }

    String laterHalfOfPath (const String& fullPath)
    {
        const auto parts = AudioProcessorOrvalis::splitPath (fullPath.replace ("\\", "/").toStdString());
        const auto n = (int) parts.size();
        const auto start = jmax (1, jmin (n / 2, n - 1));

        std::string joined;

        for (auto i = start; i < n; ++i)
        {
            if (i > start)
                joined += '/';

            joined += parts[(size_t) i];
        }

        return String::fromUTF8 (joined.c_str());
    }

    // JUCE's number reader collects the exponent in an int, which overflows on more than nine
    // significant digits. Any such exponent takes the number past the range of a double, as
    // nine nines do, so the exponent is cut to those before the text is read.
    double readNumber (const String& text)
    {
        auto number = text.toStdString();
        const auto marker = number.find_first_of ("eE");

        if (marker == std::string::npos)
            return text.getDoubleValue();

        auto first = marker + 1;

        if (first < number.size() && (number[first] == '+' || number[first] == '-'))
            ++first;

        while (first < number.size() && number[first] == '0')
            ++first;

        auto end = first;

        while (end < number.size() && number[end] >= '0' && number[end] <= '9')
            ++end;

        if (end - first <= 9)
            return text.getDoubleValue();

        number.replace (first, end - first, "999999999");
        return String::fromUTF8 (number.data(), (int) number.size()).getDoubleValue();
    }

    bool isHexDigit (char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    // JUCE 7's XML reader can run past the end of its text: it steps through UTF-8 by the lead
    // bytes alone, steps over the end after a hex character reference cut short, and expands DTD
    // entities into texts of their own where the same can happen. A settings document needs
    // none of these, so the stored text of a block with any of them is no document.
    bool isSafeToParse (const void* data, int sizeInBytes)
    {
        if (sizeInBytes <= 8)
            return true;

        const auto length = (int) ByteOrder::littleEndianInt (addBytesToPointer (data, 4));

        if (length <= 0)
            return true;

        const auto* start = static_cast<const char*> (data) + 8;
        const std::string_view text (start, (size_t) jmin (sizeInBytes - 8, length));

        if (! CharPointer_UTF8::isValidString (start, (int) text.size()) || text.find ("<!DOCTYPE") != std::string_view::npos)
            return false;

        for (auto at = text.find ("&#"); at != std::string_view::npos; at = text.find ("&#", at + 2))
        {
            if (at + 2 < text.size() && (text[at + 2] == 'x' || text[at + 2] == 'X'))
            {
                auto end = at + 3;

                while (end < text.size() && isHexDigit (text[end]))
                    ++end;

                if (end == text.size() || text[end] != ';')
                    return false;
            }
        }

        return true;
    }

    String truncatedSampleRate (double rate)
    {
        if (! (rate > (double) std::numeric_limits<int>::min() && rate < (double) std::numeric_limits<int>::max()))
            return "0";

        return String ((int) rate);
    }
}

void AudioProcessorOrvalis::setStateProperty (String key, String value)
{
    stateAttributes[key] = value;
}

std::vector<std::string> AudioProcessorOrvalis::splitPath (const std::string& text)
{
    std::vector<std::string> parts;
    std::istringstream stream (text);
    std::string part;

    while (std::getline (stream, part, '/'))
        parts.push_back (part);

    return parts;
}

void AudioProcessorOrvalis::getStateInformation (MemoryBlock& destData)
{
    XmlElement settings ("settings");

    setStateProperty ("plugin", ORVALIS_PLUGIN_NAME);
    setStateProperty ("pluginversion", String (ORVALIS_VERSION_MINOR));
    setStateProperty ("date_modified", PlatformInfo::formatUtc (PlatformInfo::currentTime()));
    setStateProperty ("daw", laterHalfOfPath (PlatformInfo::hostApplicationPath()));
    setStateProperty ("samplerate", truncatedSampleRate (getSampleRate()));
    setStateProperty ("username", PlatformInfo::userName());

    for (auto* parameter : getParameters())
    {
        if (auto* withID = dynamic_cast<AudioProcessorParameterWithID*> (parameter))
        {
            settings.setAttribute (withID->paramID, formatParameterValue ((double) withID->getValue()));
            stateAttributes.erase (withID->paramID);
        }
    }

    for (const auto& [key, value] : stateAttributes)
        if (key.isNotEmpty())
            settings.setAttribute (key, value);

    copyXmlToBinary (settings, destData);
}

void AudioProcessorOrvalis::setStateInformation (const void* data, int sizeInBytes)
{
    const auto document = data != nullptr && isSafeToParse (data, sizeInBytes) ? getXmlFromBinary (data, sizeInBytes)
                                                                            : nullptr;

    if (document != nullptr && document->hasTagName ("settings"))
    {
        for (auto* parameter : getParameters())
        {
            auto* withID = dynamic_cast<AudioProcessorParameterWithID*> (parameter);

            if (withID == nullptr)
                continue;

            auto value = (double) withID->getValue();

            for (int i = 0; i < document->getNumAttributes(); ++i)
            {
                if (document->getAttributeName (i) == withID->paramID)
                {
                    value = readNumber (document->getAttributeValue (i));
                    break;
                }
            }

            // Clamped before narrowing: the same result as narrowing first, without overflow.
            withID->setValue ((float) std::fmin (1.0, std::fmax (0.0, value)));
        }

        stateAttributes.clear();

        for (int i = 0; i < document->getNumAttributes(); ++i)
        {
            const auto name = document->getAttributeName (i);

            // A character reference to a code point that JUCE cannot hold decodes as a zero that
            // ends the text; taking the text as far as it reads keeps such a value from being
            // kept as non-empty and then written empty.
            const auto value = String (document->getAttributeValue (i).toUTF32());

            if (name.isNotEmpty() && value.isNotEmpty())
                stateAttributes[name] = value;
        }
    }

    updateRequested.store (true, std::memory_order_release);
}

} // namespace juce
