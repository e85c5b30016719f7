#include "AudioProcessorOrvalis.h"

namespace juce
{

void AudioProcessorOrvalis::ensureDefaultProgram()
{
    if (programs.empty())
        programs.emplace_back ("Default", String());
}

int AudioProcessorOrvalis::getNumPrograms()
{
    ensureDefaultProgram();
    return (int) programs.size();
}

int AudioProcessorOrvalis::getCurrentProgram()
{
    return currentProgram;
}

void AudioProcessorOrvalis::setCurrentProgram (int index)
{
    currentProgram = index;

    // No program is applied while an update is pending, so the audio thread sees one at a time.
    if (updateRequested.load (std::memory_order_acquire))
        return;

    if (getNumPrograms() <= 1 || currentProgram == loadedProgram)
        return;

    if (! isPositiveAndBelow (currentProgram, (int) programs.size()))
        return;

    loadedProgram = currentProgram;

    const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings "
                    + programs[(size_t) currentProgram].second
                    + " />";

    const auto element = XmlDocument (text).getDocumentElement();

    // A program holds attributes only. A text that closes the tag and nests elements or text is
    // none, and JUCE's single-line writer can fail on some such nestings.
    if (element == nullptr || element->getFirstChildElement() != nullptr)
        return;

    copyXmlToBinary (*element, programData);
    setStateInformation (programData.getData(), (int) programData.getSize());
}

const String AudioProcessorOrvalis::getProgramName (int index)
{
    ensureDefaultProgram();

    if (! isPositiveAndBelow (index, (int) programs.size()))
        return {};

    return programs[(size_t) index].first;
}

void AudioProcessorOrvalis::changeProgramName (int, const String&)
{
    ensureDefaultProgram();
}

} // namespace juce
