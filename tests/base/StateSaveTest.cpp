/*
 * Tests what save writes. It checks the exact layout of a block (four magic bytes, a little-endian
 * length, the document and a closing zero) and each field of the settings element: parameters to
 * four decimals, the time in UTC, the sample rate truncated, the user's name and the later parts
 * of the host path. Most tests run under the pinned platform from PinnedPlatform. Two tests use
 * the real clock and the real effective user instead, and splitPath is tested on its own.
 */
#include "ModuleSettings.h"
#include "StateTestProcessor.h"
#include "PinnedPlatform.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace
{
    using namespace state_test;

    // Every saved document opens with this declaration followed by one space.
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
    const std::string pluginName = ORVALIS_PLUGIN_NAME;

    class StateSave : public PinnedPlatform {};

    // Sets an environment variable for the life of the object and puts the old state back.
    class ScopedEnvironment
    {
    public:
        // The old value is copied into a string, because a later setenv may overwrite the text
        // that getenv pointed to. tzset makes the time functions read TZ again.
        ScopedEnvironment (const char* nameToSet, const char* value) : name (nameToSet)
        {
            if (const auto* old = std::getenv (name))
                previous = old;

            setenv (name, value, 1);
            tzset();
        }

        ~ScopedEnvironment()
        {
            if (previous)
                setenv (name, previous->c_str(), 1);
            else
                unsetenv (name);

            tzset();
        }

    private:
        // Not copied, so the text it points to must outlive the object; string literals do.
        const char* name;
        std::optional<std::string> previous;
    };

    TEST_F (StateSave, WritesTheStoredLayoutByteForByte)
    {
        // A non-ASCII letter and an ampersand; the expected document shows them written as a
        // decimal character reference and as &amp;.
        user = juce::String::fromUTF8 ("Zo\xc3\xab & Co");
        StateTestProcessor processor;

        const auto bytes = bytesOf (save (processor));

        const auto expectedDocument = header
            + "<settings gain=\"0.2500\" steps=\"0.1111\" blend=\"0.7500\" date_modified=\"2026-12-13T14:05:09Z\""
              " daw=\"Studio Host/bin/studio\" plugin=\"" + pluginName + "\" pluginversion=\"242\""
              " samplerate=\"0\" username=\"Zo&#235; &amp; Co\"/>";

        const auto length = (uint32_t) expectedDocument.size();
        // The length takes only bytes 4 and 5, low byte first, with bytes 6 and 7 left zero; this
        // holds because the document is shorter than 65536 bytes. A 300-byte document, for
        // example, gives 0x2c, 0x01, 0, 0.
        const std::string expectedHeader { 'V', 'C', '2', '!', (char) (length & 0xff), (char) (length >> 8), 0, 0 };

        EXPECT_EQ (bytes, expectedHeader + expectedDocument + '\0');
        // Nine is the 8 header bytes plus the closing zero.
        EXPECT_EQ (bytes.size(), length + 9);
    }

    TEST_F (StateSave, TwoSavesDifferOnlyInTheirTime)
    {
        StateTestProcessor processor;
        const auto first = documentOf (save (processor));
        // Advancing the clock by one day and 61 seconds moves the written time by a day, a minute
        // and a second.
        now += 3600 * 24 + 61;
        const auto second = documentOf (save (processor));

        // Removes the expected time text; when that text is missing it returns a marker instead,
        // so an unexpected time cannot make the two documents match.
        const auto withoutTime = [] (std::string text, const std::string& time)
        {
            const auto at = text.find (time);
            return at == std::string::npos ? std::string ("<no time>") : text.erase (at, time.size());
        };

        EXPECT_NE (first, second);
        EXPECT_EQ (withoutTime (first, "2026-12-13T14:05:09Z"), withoutTime (second, "2026-12-14T14:06:10Z"));
    }

    TEST_F (StateSave, WritesTheTruncatedSampleRate)
    {
        StateTestProcessor processor;
        EXPECT_EQ (attributeOf (save (processor), "samplerate"), "0");

        processor.setRateAndBufferSizeDetails (44100.9, 512);
        // 44100.9 is written as 44100: truncated, not rounded.
        EXPECT_EQ (attributeOf (save (processor), "samplerate"), "44100");
    }

    TEST_F (StateSave, WritesTheTimeInUtcWhateverTheLocalZone)
    {
        // A zone with a half-hour offset from UTC; the written time must still be the pinned UTC
        // time.
        ScopedEnvironment zone ("TZ", "XST-5:30");
        StateTestProcessor processor;

        EXPECT_EQ (attributeOf (save (processor), "date_modified"), "2026-12-13T14:05:09Z");
    }

    TEST_F (StateSave, SavesOnlyParametersWithAnID)
    {
        // PlainParameter derives from AudioProcessorParameter, not the WithID class, so it has no
        // ID. It is left out of the save, and a load never sets it.
        struct PlainParameter : juce::AudioProcessorParameter
        {
            float getValue() const override { return 0.5f; }
            void setValue (float) override { ++timesSet; }
            float getDefaultValue() const override { return 0.5f; }
            juce::String getName (int) const override { return "plain"; }
            juce::String getLabel() const override { return {}; }
            float getValueForText (const juce::String&) const override { return 0.5f; }
            int timesSet = 0;
        };

        StateTestProcessor processor;
        auto* plain = new PlainParameter();
        processor.addParameter (plain);

        const auto block = save (processor);
        processor.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (documentOf (block).find ("plain"), std::string::npos);
        EXPECT_EQ (documentOf (block).find ("0.5000"), std::string::npos);
        EXPECT_EQ (plain->timesSet, 0);
    }

    TEST_F (StateSave, WritesAPointUnderACommaLocale)
    {
        // Switches LC_NUMERIC for its lifetime and restores it afterwards. active is false when
        // the locale is not installed.
        struct NumericLocale
        {
            explicit NumericLocale (const char* name) : previous (std::setlocale (LC_NUMERIC, nullptr))
            {
                active = std::setlocale (LC_NUMERIC, name) != nullptr;
            }

            ~NumericLocale() { std::setlocale (LC_NUMERIC, previous.c_str()); }

            std::string previous;
            bool active = false;
        };

        NumericLocale german ("de_DE.UTF-8");

        if (! german.active)
            GTEST_SKIP() << "no de_DE.UTF-8 locale: scripts/setup generates it";

        // Confirms that the C library now writes commas, so the exact values below show that save
        // does not follow the locale.
        char probe[16];
        std::snprintf (probe, sizeof (probe), "%.1f", 0.5);
        ASSERT_STREQ (probe, "0,5");

        StateTestProcessor processor;
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        const auto block = save (processor);

        EXPECT_EQ (attributeOf (block, "gain"), "0.2500");
        EXPECT_EQ (attributeOf (block, "blend"), "0.7500");
        EXPECT_EQ (attributeOf (block, "samplerate"), "48000");
    }

    TEST (StateSaveUser, IsTheEffectiveUsersName)
    {
        // The expected name comes from the password entry of the effective user ID.
        const auto* entry = getpwuid (geteuid());
        ASSERT_NE (entry, nullptr);

        // The login's environment is not asked: it can name another user than the process runs as.
        ScopedEnvironment user ("USER", "someone-else");
        ScopedEnvironment logName ("LOGNAME", "someone-else");

        StateTestProcessor processor;
        const auto block = save (processor);

        EXPECT_EQ (attributeOf (block, "username"), juce::String::fromUTF8 (entry->pw_name));

        if (geteuid() == 0)
            EXPECT_EQ (attributeOf (block, "username"), "root");
    }

    TEST (StateSaveClock, IsTheSystemsTimeInUtc)
    {
        const auto utcNow = []
        {
            const auto now = std::time (nullptr);
            char text[32] {};
            // Fixed-width fields with leading zeros make these texts sort in time order, so plain
            // string comparison brackets the saved time even when a second boundary passes between
            // the calls.
            std::strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%SZ", std::gmtime (&now));
            return std::string (text);
        };

        StateTestProcessor processor;
        const auto before = utcNow();
        const auto saved = attributeOf (save (processor), "date_modified").toStdString();
        const auto after = utcNow();

        EXPECT_LE (before, saved);
        EXPECT_LE (saved, after);
    }

    struct DawCase
    {
        const char* hostPath;
        const char* daw;
    };

    class HostPath : public PinnedPlatform, public testing::WithParamInterface<DawCase> {};

    // Backslashes count as separators too, and the kept parts are joined with '/'. For example,
    // /usr/local/bin/host splits into five parts with an empty one first, and its last three are
    // kept.
    TEST_P (HostPath, KeepsTheLaterHalfOfItsParts)
    {
        hostPath = GetParam().hostPath;
        StateTestProcessor processor;

        EXPECT_EQ (attributeOf (save (processor), "daw"), GetParam().daw);
    }

    INSTANTIATE_TEST_SUITE_P (ZeroToSixParts, HostPath, testing::Values (
        DawCase { "", "" },
        DawCase { "studio", "" },
        DawCase { "/studio", "studio" },
        DawCase { "C:\\Hosts\\studio.exe", "Hosts/studio.exe" },
        DawCase { "C:\\Program Files\\Host\\host.exe", "Host/host.exe" },
        DawCase { "/usr/local/bin/host", "local/bin/host" },
        DawCase { "/opt/a/b/c/host", "b/c/host" },
        DawCase { "C:\\Audio/Hosts\\Mixed/host.exe", "Hosts/Mixed/host.exe" },
        DawCase { "hosts/studio/", "studio" },
        DawCase { "//", "" }));

    struct SplitCase
    {
        const char* text;
        std::vector<std::string> parts;
    };

    class SplitPath : public testing::TestWithParam<SplitCase> {};

    // Splits on '/' only. A leading or doubled slash gives an empty part, a trailing slash gives
    // none, empty text gives no parts, and a backslash stays inside its part.
    TEST_P (SplitPath, ReadsPartsAsGetlineDoes)
    {
        EXPECT_EQ (juce::AudioProcessorOrvalis::splitPath (GetParam().text), GetParam().parts);
    }

    INSTANTIATE_TEST_SUITE_P (Cases, SplitPath, testing::Values (
        SplitCase { "", {} },
        SplitCase { "host", { "host" } },
        SplitCase { "/", { "" } },
        SplitCase { "/host", { "", "host" } },
        SplitCase { "bin/", { "bin" } },
        SplitCase { "bin/host/", { "bin", "host" } },
        SplitCase { "bin//host", { "bin", "", "host" } },
        SplitCase { "//", { "", "" } },
        SplitCase { "a/b\\c", { "a", "b\\c" } }));
}
