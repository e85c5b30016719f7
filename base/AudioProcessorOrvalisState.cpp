#include "AudioProcessorOrvalis.h"
#include "ModuleSettings.h"
#include "PlatformInfo.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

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

    setStateProperty ("plugin", getName());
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
    const auto document = data != nullptr ? getXmlFromBinary (data, sizeInBytes) : nullptr;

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
                    value = document->getAttributeValue (i).getDoubleValue();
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
            const auto value = document->getAttributeValue (i);

            if (name.isNotEmpty() && value.isNotEmpty())
                stateAttributes[name] = value;
        }
    }

    updateRequested.store (true, std::memory_order_release);
}

} // namespace juce
