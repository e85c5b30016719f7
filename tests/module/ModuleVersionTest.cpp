/*
 * Reads the module's shared object from disk as an ELF image and checks two things: the strings in
 * its version section and its dynamic SONAME entry. `readFile` loads the whole file. `readAt` and
 * `stringAt` are bounds-checked reads that yield a zero value or an empty string past the image
 * end, so a truncated file gives empty facts instead of reading out of range. `readFacts` walks
 * the section header table once, and `readModuleFacts` picks the 32- or 64-bit layout from the
 * identification bytes.
 */
#include "ModuleUnderTest.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
    // Both fields stay empty when the image isn't ELF or lacks the section or the entry.
    struct ModuleFacts
    {
        std::vector<std::string> versionStrings;
        std::string soname;
    };

    // A file that can't be opened gives an empty image, which `readModuleFacts` rejects.
    std::vector<char> readFile (const std::string& path)
    {
        std::ifstream file (path, std::ios::binary);
        return { std::istreambuf_iterator<char> (file), {} };
    }

    // Out of range, this returns a value-initialised T, so header fields read as zero and the
    // loops that depend on them don't run.
    template <typename T>
    T readAt (const std::vector<char>& image, size_t offset)
    {
        T value {};

        if (offset + sizeof (T) <= image.size())
            std::memcpy (&value, image.data() + offset, sizeof (T));

        return value;
    }

    // Stops at the first zero byte or at the image end; an offset at or past the end gives an
    // empty string.
    std::string stringAt (const std::vector<char>& image, size_t offset)
    {
        return offset < image.size() ? std::string (image.data() + offset, strnlen (image.data() + offset, image.size() - offset)) : std::string();
    }

    // Reads the version strings section and the dynamic SONAME of a 32- or 64-bit ELF module.
    template <typename Header, typename Section, typename Dynamic>
    ModuleFacts readFacts (const std::vector<char>& image)
    {
        ModuleFacts facts;
        // Section header i lies at `e_shoff + i * e_shentsize`; the header's own entry size is
        // used rather than `sizeof`.
        const auto header = readAt<Header> (image, 0);
        const auto sectionAt = [&] (size_t index) { return readAt<Section> (image, header.e_shoff + index * header.e_shentsize); };
        // Section `e_shstrndx` holds the section names; each section's `sh_name` is an offset into
        // its data.
        const auto names = sectionAt (header.e_shstrndx);

        for (size_t i = 0; i < header.e_shnum; ++i)
        {
            const auto section = sectionAt (i);

            if (stringAt (image, names.sh_offset + section.sh_name) == ".orvalis_version")
            {
                // The section's data is a run of zero-terminated strings, and each step moves past
                // one string and its terminator. For example, "A=1\0B=2\0" gives "A=1" then "B=2".
                // An empty string still advances by one, so the loop always ends at `sh_size`.
                for (size_t offset = 0; offset < section.sh_size;)
                {
                    const auto text = stringAt (image, section.sh_offset + offset);
                    facts.versionStrings.push_back (text);
                    offset += text.size() + 1;
                }
            }

            if (section.sh_type == SHT_DYNAMIC)
            {
                // A dynamic section's `sh_link` names its string table, and `DT_SONAME`'s `d_val`
                // is an offset into that table.
                const auto strings = sectionAt (section.sh_link);

                // Only whole entries are read. If several `DT_SONAME` entries exist, the last one
                // wins.
                for (size_t offset = 0; offset + sizeof (Dynamic) <= section.sh_size; offset += sizeof (Dynamic))
                {
                    const auto entry = readAt<Dynamic> (image, section.sh_offset + offset);

                    if (entry.d_tag == DT_SONAME)
                        facts.soname = stringAt (image, strings.sh_offset + entry.d_un.d_val);
                }
            }
        }

        return facts;
    }

    ModuleFacts readModuleFacts()
    {
        const auto image = readFile (ModuleUnderTest::sharedObjectPath());

        // A file that is too short or has the wrong magic gives empty facts, so the tests fail by
        // comparison rather than by reading garbage.
        if (image.size() < EI_NIDENT || std::memcmp (image.data(), ELFMAG, SELFMAG) != 0)
            return {};

        // Any class byte other than 32-bit is read with the 64-bit layout.
        if (image[EI_CLASS] == ELFCLASS32)
            return readFacts<Elf32_Ehdr, Elf32_Shdr, Elf32_Dyn> (image);

        return readFacts<Elf64_Ehdr, Elf64_Shdr, Elf64_Dyn> (image);
    }

    // The strings must appear in exactly this order and number.
    TEST (ModuleVersion, CarriesTheVersionStringsOfTheModule)
    {
        const auto name = ModuleUnderTest::pluginName();

        const std::vector<std::string> expected {
            "CompanyName=Orvalis",
            "FileDescription=" + name,
            "FileVersion=9.242",
            "ProductName=" + name,
            "ProductVersion=9.242",
            "FileVersionNumber=0.0.9.242",
            "ProductVersionNumber=0.0.0.0"
        };

        EXPECT_EQ (readModuleFacts().versionStrings, expected);
    }

    // The SONAME must equal the shared object's bare file name, without its folder.
    TEST (ModuleVersion, RecordsItsOwnFileName)
    {
        const auto file = std::filesystem::path (ModuleUnderTest::sharedObjectPath()).filename().string();
        EXPECT_EQ (readModuleFacts().soname, file);
    }
}
