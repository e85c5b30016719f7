// Feeds setStateInformation, and program loading, inputs made from valid documents by random
// mutations, built with AddressSanitizer and UndefinedBehaviorSanitizer. After every input each
// parameter must lie within 0 ... 1, the kept attributes must have names and values, and a
// save of what was loaded must load and save again to the same bytes.
//
//   state_fuzz <most inputs> <most seconds> <seed>
//
// The seed fixes the sequence of inputs; the time limit only cuts it short.

#include "StateBlocks.h"
#include "StateTestProcessor.h"

#include "PlatformInfo.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
    using namespace state_test;

    // Texts that mutation 8 puts in place of an attribute's value. They include numbers at and
    // past the float range and near the 0 ... 1 limits, non-numbers, malformed numbers, very long
    // digit runs, entity and character references, raw high bytes, and XML delimiters.
    const std::vector<std::string> valueTexts {
        "", "0", "-0", "1", "0.5", "   0.25", "+.5e1", "1.5", "-2", "0.99999999", "1.00000001",
        "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "1e308", "-1e308", "1e309", "1e-320",
        "4.9e-324", "0x1p3", ".", "-", "e5", "1e", "1e99999999999", std::string (400, '9'),
        "0." + std::string (400, '0') + "1", "&amp;", "&#0;", "&#1;", "&#x110000;", "&#xD800;",
        "&#65;", "&unknown;", "&", "&#", "\xff\xfe", "\xc3", "\xf0\x9f\x98", "\xf4\x90\x80\x80", "]]>", "<", "'"
    };

    // Names that mutation 9 puts in place of an attribute's name. They include case variants of
    // known names, names the save writes itself, punctuation, a prefix, a very long name and
    // non-ASCII letters.
    const std::vector<std::string> attributeNames {
        "gain", "steps", "blend", "Gain", "settings", "a:b", "xmlns", "date_modified", "username",
        "_", "x.y-z", std::string (300, 'n'), "\xc3\xa9t\xc3\xa9"
    };

    // Fragments that mutation 2 inserts at a random position: markup delimiters, comment, CDATA
    // and declaration openers, document type declarations, a zero byte and line breaks.
    const std::vector<std::string> tokens {
        "<", ">", "/>", "=", "\"", "'", "&", "&#", ";", "<!--", "-->", "<![CDATA[", "]]>", "<?xml", "?>",
        "<!DOCTYPE settings [<!ENTITY a \"&a;&a;\">]>", "<!DOCTYPE settings SYSTEM \"file:///etc/passwd\">",
        "<settings", "</settings>", "<child/>", " x=\"1\"", std::string (1, '\0'), "\r\n", "\t"
    };

    // Replacements for the eight letters after the '<' of the first "<settings", used by mutation
    // 10. They include case variants, near misses, an empty name and a prefixed one.
    const std::vector<std::string> rootTags { "settings", "SETTINGS", "Settings", "setting", "settingsx", "", "a:settings" };

    // Builds the starting corpus from the processor's own saved block plus documents with extra,
    // repeated, out-of-range and entity-coded attributes, a child element, another root tag and
    // bytes after the block. main never overwrites these first entries.
    std::vector<std::string> seedBlocks (StateTestProcessor& processor)
    {
        // Saved once so that the plain block and the one with a trailer carry the same document.
        const auto saved = save (processor);

        return {
            bytesOf (saved),
            wrap (settingsDocument ("gain=\"0.9\" steps=\"0.5\" blend=\"0.1\" colour=\"red\"")),
            wrap (settingsDocument ("Gain=\"0.9\" zebra=\"&lt;&amp;&gt;\" empty=\"\" gain=\"1.5\" gain=\"-2\"", "SETTINGS")),
            wrap (settingsDocument ("steps=\"nan\" blend=\"inf\" plugin=\"Caligora\" daw=\"a/b\"")),
            wrap (settingsDocument ("gain='0.2' blend = \"0.3\" username=\"Zo&#235;\"")),
            wrap ("<settings gain=\"0.4\"><child steps=\"1\"/>text</settings>"),
            wrap (settingsDocument ("gain=\"0.7\"", "preset")),
            bytesOf (saved) + "host trailer"
        };
    }

    // Turns a corpus entry into a new input with a seeded Mersenne Twister, so one seed always
    // gives the same sequence of inputs. main also draws its own choices from pick.
    class Fuzzer
    {
    public:
        explicit Fuzzer (unsigned seed) : generator (seed) {}

        // Takes the string by value, so the corpus entry it came from stays as it was.
        std::string mutate (std::string input)
        {
            // pick (4) gives 0 ... 3, so between one and four edits are applied.
            const auto rounds = 1 + pick (4);

            for (size_t round = 0; round < rounds; ++round)
                mutateOnce (input);

            // Half the time, the length field is set the way a saved block's would be: the size
            // less the 8 header bytes and the closing zero. A 100-byte input, for example, gets
            // 91.
            if (input.size() >= 8 && pick (2) == 0)
                setLength (input, (uint32_t) input.size() - 9);

            // Caps inputs at 65536 bytes, so inserts and copies cannot grow corpus entries without
            // bound.
            if (input.size() > maxInputSize)
                input.resize (maxInputSize);

            return input;
        }

        // Uniform over 0 ... count - 1. Every call in this file passes a count of at least 1.
        size_t pick (size_t count) { return std::uniform_int_distribution<size_t> (0, count - 1) (generator); }

        template <typename Item>
        const Item& pickFrom (const std::vector<Item>& items) { return items[pick (items.size())]; }

    private:
        static constexpr size_t maxInputSize = 1 << 16;

        // Writes the length low byte first into bytes 4 ... 7, the length field; both callers
        // first make sure the block has at least 8 bytes.
        static void setLength (std::string& block, uint32_t length)
        {
            for (size_t i = 0; i < 4; ++i)
                block[4 + i] = (char) ((length >> (8 * i)) & 0xff);
        }

        // A place from 0 to the size inclusive, so inserts can also land at the very end.
        size_t position (const std::string& input) { return pick (input.size() + 1); }

        // The quoted value after a random `="`, as offset and length; none when there is none.
        bool findValue (const std::string& input, size_t& start, size_t& length)
        {
            // Every offset just past a '="' is collected, so each quoted value has the same chance
            // of being picked.
            std::vector<size_t> starts;

            for (auto at = input.find ("=\""); at != std::string::npos; at = input.find ("=\"", at + 1))
                starts.push_back (at + 2);

            if (starts.empty())
                return false;

            start = pickFrom (starts);
            const auto end = input.find ('"', start);
            // A value with no closing quote runs to the end: a start of 10 in a 30-byte input with
            // no later quote gives a length of 20.
            length = (end == std::string::npos ? input.size() : end) - start;
            return true;
        }

        void mutateOnce (std::string& input)
        {
            size_t start = 0, length = 0;

            // Twelve edits chosen uniformly; the default branch covers the twelfth.
            switch (pick (12))
            {
                case 0:
                    if (! input.empty())
                        input[pick (input.size())] ^= (char) (1 << pick (8));
                    break;

                case 1:
                    if (! input.empty())
                        input[pick (input.size())] = (char) pick (256);
                    break;

                case 2:
                    input.insert (position (input), pickFrom (tokens));
                    break;

                case 3:
                    input.insert (position (input), std::string (1 + pick (8), (char) pick (256)));
                    break;

                case 4:
                    start = position (input);
                    // Erases a random number of bytes, possibly none, from a random start.
                    input.erase (start, pick (input.size() - start + 1));
                    break;

                case 5:
                    start = position (input);
                    length = pick (input.size() - start + 1);
                    // Both arguments are worked out before the insert runs, so the copied span is
                    // taken from the input as it was; it then goes to a second, independent
                    // position.
                    input.insert (position (input), input.substr (start, length));
                    break;

                case 6:
                    // Truncates at a random point, possibly to nothing.
                    input.resize (position (input));
                    break;

                case 7:
                    if (input.size() >= 8)
                    {
                        // Length values at the edges: zero, all ones, the lowest and highest
                        // signed 32-bit values, one, the size less the header, the whole size, a
                        // random value near the size, and any 32-bit value.
                        const uint32_t lengths[] { 0, 0xffffffffu, 0x80000000u, 0x7fffffffu, 1,
                                                   (uint32_t) input.size() - 8, (uint32_t) input.size(),
                                                   (uint32_t) pick (input.size() + 16), (uint32_t) generator() };
                        setLength (input, lengths[pick (std::size (lengths))]);
                    }
                    break;

                case 8:
                    if (findValue (input, start, length))
                        input.replace (start, length, pickFrom (valueTexts));
                    break;

                case 9:
                    if (findValue (input, start, length))
                    {
                        // The value starts two bytes past the '=', so start - 2 is the '='. The
                        // name runs back to the last space before it. In ' gain="0.9"' with the
                        // space at 10, '=' at 15, four bytes from 11 are replaced.
                        const auto nameEnd = start - 2;
                        const auto nameStart = input.rfind (' ', nameEnd);

                        if (nameStart != std::string::npos)
                            input.replace (nameStart + 1, nameEnd - nameStart - 1, pickFrom (attributeNames));
                    }
                    break;

                case 10:
                    if (const auto at = input.find ("<settings"); at != std::string::npos)
                        input.replace (at + 1, 8, pickFrom (rootTags));
                    break;

                default:
                    if (input.size() >= 4)
                        input[pick (4)] = (char) pick (256);
                    break;
            }
        }

        std::mt19937 generator;
    };

    // The attributes of the first element of a stored block, as a program holds them. Programs
    // are the subclass's own texts, not the host's data, so they are kept to plain ASCII.
    std::string attributeTextOf (const std::string& block)
    {
        const auto open = block.find ("<settings ");
        const auto close = block.rfind ("/>");

        // The first check catches either marker missing; the last keeps the length below from
        // going negative when "/>" comes before the end of "<settings ", whose 10 characters open
        // + 10 skips.
        if (open == std::string::npos || close == std::string::npos || close < open + 10)
            return {};

        auto text = block.substr (open + 10, close - open - 10);

        // Zero and high bytes become '?', so whatever the mutation put there, the program text is
        // ASCII.
        for (auto& c : text)
            if (c == 0 || (unsigned char) c >= 0x80)
                c = '?';

        return text;
    }

    std::string hexOf (const std::string& bytes)
    {
        std::string hex;
        char digits[4];

        // Two lowercase hex digits per byte, so a failing input is printed intact even when it
        // holds zero bytes or control characters; digits has room for two digits and the
        // terminating zero.
        for (auto byte : bytes)
        {
            std::snprintf (digits, sizeof (digits), "%02x", (unsigned) (unsigned char) byte);
            hex += digits;
        }

        return hex;
    }

    // Empty when the processor's state is sound, else what is wrong with it.
    std::string checkState (StateTestProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
        {
            const auto value = parameter->getValue();

            // Written as a negated range test so that NaN, which fails every comparison, is
            // reported too.
            if (! (value >= 0.0f && value <= 1.0f))
                return "parameter " + parameter->getName (20).toStdString() + " at " + std::to_string (value);
        }

        for (const auto& [name, value] : processor.stateAttributes)
            if (name.isEmpty() || value.isEmpty())
                return "kept attribute without name or value: \"" + name.toStdString() + "\"";

        // Save, load that save back, then save again: the two blocks must be equal byte for byte.
        // This can only hold because main pins the clock, the user and the host path.
        const auto first = save (processor);
        processor.setStateInformation (first.getData(), (int) first.getSize());
        const auto second = save (processor);

        if (first != second)
            return "a reload changed the saved state:\n  " + documentOf (first) + "\n  " + documentOf (second);

        return {};
    }

    // Returns 1 so main can pass it on as the exit status; count is the index of the failing
    // input.
    int fail (const std::string& what, const std::string& input, long long count)
    {
        std::fprintf (stderr, "state fuzz: input %lld: %s\n  input bytes: %s\n", count, what.c_str(), hexOf (input).c_str());
        return 1;
    }
}

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf (stderr, "usage: state_fuzz <most inputs> <most seconds> <seed>\n");
        return 2;
    }

    // atoll gives 0 for text that is not a number, so a bad count or time limit runs no inputs at
    // all.
    const auto mostInputs = std::atoll (argv[1]);
    const auto mostTime = std::chrono::seconds (std::atoll (argv[2]));
    const auto seed = (unsigned) std::strtoul (argv[3], nullptr, 10);

    // Fixed time, user and host path make every save of the same state give the same bytes.
    PlatformInfo::currentTime = [] { return pinnedTime; };
    PlatformInfo::userName = [] { return juce::String ("fuzz"); };
    PlatformInfo::hostApplicationPath = [] { return juce::String ("/usr/bin/host"); };

    StateTestProcessor processor;
    ProgramsTestProcessor programProcessor;
    Fuzzer fuzzer (seed);

    // Saved before any input, so the first corpus entry is the processor's default state.
    auto corpus = seedBlocks (processor);
    const auto seeds = corpus.size();
    const auto started = std::chrono::steady_clock::now();
    long long inputs = 0, accepted = 0, programsApplied = 0;

    for (; inputs < mostInputs && std::chrono::steady_clock::now() - started < mostTime; ++inputs)
    {
        const auto input = fuzzer.mutate (fuzzer.pickFrom (corpus));

        // One input in eight tests program loading instead, and never joins the corpus.
        if (fuzzer.pick (8) == 0)
        {
            // A program is applied only with no update pending and when it is not the last one applied.
            programProcessor.programs[1].second = attributeTextOf (input);
            programProcessor.updateRequested = false;
            programProcessor.loadedProgram = 0;
            programProcessor.setCurrentProgram (1);
            // Counts the calls that left an update requested.
            programsApplied += programProcessor.updateRequested ? 1 : 0;

            if (const auto problem = checkState (programProcessor); ! problem.empty())
                return fail ("program " + problem, attributeTextOf (input), inputs);

            continue;
        }

        // A copy taken before the load, to tell afterwards whether this input changed the kept
        // attributes.
        const auto attributesBefore = processor.stateAttributes;
        processor.updateRequested = false;
        load (processor, input);

        // Every load, even a rejected one, must request an update.
        if (! processor.updateRequested)
            return fail ("no update requested", input, inputs);

        // An input that changed the kept attributes was accepted: mutate it further later.
        if (processor.stateAttributes != attributesBefore)
        {
            ++accepted;

            // The corpus grows to 512 entries; after that, a random entry past the seeds is
            // replaced, so the seed blocks always stay.
            if (corpus.size() < 512)
                corpus.push_back (input);
            else
                corpus[seeds + fuzzer.pick (corpus.size() - seeds)] = input;
        }

        if (const auto problem = checkState (processor); ! problem.empty())
            return fail (problem, input, inputs);
    }

    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    std::printf ("state fuzz: %lld inputs (%lld loads changed the kept attributes, %lld programs applied) in %.1f s, seed %u: no finding\n",
                 inputs, accepted, programsApplied, seconds, seed);
    return 0;
}
