/*
 * Loads the module's shared object the way a host does and checks what its VST3 factory reports:
 * the factory info, the number of classes, and for each class its id, category and name through
 * the plain, second and Unicode class-info calls. Expected ids are built from four 32-bit words
 * and turned into both the SDK's 32-digit text and the 16-byte TUID layout, so each form can be
 * compared directly. ModuleFactoryTest enters the module in SetUp and leaves it in TearDown.
 * ModuleClassTest runs each class check once per factory index, and the index also selects the
 * matching entry of expectedClasses.
 */
#include "ModuleUnderTest.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>

using namespace Steinberg;

namespace
{
    using ClassIdWords = std::array<std::uint32_t, 4>;

    // Packs four characters into one word with the first character in the top byte; "ABCD", for
    // example, gives 0x41424344. The reference to a five-element array accepts only a
    // four-character literal plus its terminator.
    constexpr std::uint32_t fourCharacterCode (const char (&code)[5])
    {
        return (std::uint32_t (code[0]) << 24) | (std::uint32_t (code[1]) << 16)
             | (std::uint32_t (code[2]) << 8) | std::uint32_t (code[3]);
    }

    // Every class id: a fixed first word, a word for the class's role, then the manufacturer
    // code and the plug-in code, so both modules register the same ids.
    ClassIdWords classIdWords (std::uint32_t roleWord)
    {
        return { 0xABCDEF01u, roleWord, fourCharacterCode ("Vrsk"), fourCharacterCode ("Qzhv") };
    }

    // The SDK's text form of an id: its four words as 32 upper-case hex digits.
    std::string classIdText (const ClassIdWords& words)
    {
        // 32 hex digits plus the terminating zero; the size passed to snprintf keeps the output
        // within the buffer.
        char text[33];
        std::snprintf (text, sizeof (text), "%08X%08X%08X%08X", words[0], words[1], words[2], words[3]);
        return text;
    }

    // classIdBytes builds only the most-significant-first layout, so the build stops wherever the
    // SDK stores ids in the COM-compatible order.
    static_assert (! COM_COMPATIBLE, "the byte layout below is the one off Windows");

    // Off Windows a TUID holds each word most significant byte first.
    std::array<std::uint8_t, 16> classIdBytes (const ClassIdWords& words)
    {
        std::array<std::uint8_t, 16> bytes {};

        // Byte i comes from word i / 4, shifted so that its (i % 4)-th byte from the top lands
        // lowest, where the cast keeps it; i = 5, for example, shifts word 1 right by 16 and keeps
        // its second-highest byte.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = std::uint8_t (words[i / 4] >> (24 - 8 * (i % 4)));

        return bytes;
    }

    std::array<std::uint8_t, 16> bytesOf (const TUID id)
    {
        std::array<std::uint8_t, 16> bytes {};
        // Copies the 16 raw bytes into an array so that gtest can compare them with == and print
        // them on failure.
        std::memcpy (bytes.data(), id, bytes.size());
        return bytes;
    }

    std::u16string asUtf16 (const char16* text)
    {
        // Reads the SDK's 16-bit text as char16_t up to its terminating zero.
        return reinterpret_cast<const char16_t*> (text);
    }

    std::u16string asUtf16 (const std::string& asciiText)
    {
        // Widens each byte to one code unit, which matches UTF-16 only for ASCII text.
        return { asciiText.begin(), asciiText.end() };
    }

    // Brings the narrow char8 fields of PClassInfo2 to the same u16string form as PClassInfoW's,
    // so expectFullClassInfo compiles for both structs.
    std::u16string asUtf16 (const char8* asciiText)
    {
        return asUtf16 (std::string (asciiText));
    }

    // One entry per class, at the same index the factory lists that class under.
    struct ExpectedClass
    {
        const char* category;
        std::uint32_t roleWord;
    };

    // Component first, then its controller; JUCE 7.0.5 registers no compatibility class.
    const std::array<ExpectedClass, 2> expectedClasses {{
        { "Audio Module Class", 0x9182FAEBu },
        { "Component Controller Class", 0x1234ABCDu },
    }};

    // Vendor, version and subcategory texts that every class info must carry.
    const std::string vendor = "Orvalis";
    const std::string versionText = "1.0.0";
    const std::string subcategories = "Fx|Filter";

    // The module loaded as a host loads it: dlopen, ModuleEntry, GetPluginFactory; and unloaded
    // in the reverse order.
    class ModuleFactoryTest : public ::testing::Test
    {
    protected:
        // Each failed ASSERT returns from SetUp early, and the fields set up to that point tell
        // TearDown what to undo. RTLD_NOW resolves every symbol at load time, and RTLD_LOCAL keeps
        // the module's symbols out of later lookups.
        void SetUp() override
        {
            module = dlopen (ModuleUnderTest::sharedObjectPath().c_str(), RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE (module, nullptr) << dlerror();

            const auto moduleEntry = reinterpret_cast<bool (*) (void*)> (dlsym (module, "ModuleEntry"));
            const auto getPluginFactory = reinterpret_cast<IPluginFactory* (PLUGIN_API*) ()> (dlsym (module, "GetPluginFactory"));
            moduleExit = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit"));

            ASSERT_NE (moduleEntry, nullptr);
            ASSERT_NE (getPluginFactory, nullptr);
            ASSERT_NE (moduleExit, nullptr);

            ASSERT_TRUE (moduleEntry (module));
            // Set only after ModuleEntry has succeeded, so ModuleExit is called only to balance a
            // successful entry.
            entered = true;

            factory = getPluginFactory();
            ASSERT_NE (factory, nullptr);
        }

        void TearDown() override
        {
            // Undoes SetUp in reverse order: the factory reference first, then ModuleExit, then
            // dlclose, because the factory's code lives inside the module.
            if (factory != nullptr)
                factory->release();

            if (entered)
                EXPECT_TRUE (moduleExit());

            if (module != nullptr)
                dlclose (module);
        }

        // A successful queryInterface hands over a reference that the caller must release. result
        // starts as null, so a failed query that leaves it untouched returns null for the caller
        // to check.
        template <typename Interface>
        Interface* queryFactory (const TUID interfaceId)
        {
            void* result = nullptr;
            EXPECT_EQ (factory->queryInterface (interfaceId, &result), kResultOk);
            return static_cast<Interface*> (result);
        }

        void* module = nullptr;
        bool (*moduleExit)() = nullptr;
        bool entered = false;
        IPluginFactory* factory = nullptr;
    };

    // The test parameter is both the index passed to the factory and the index into
    // expectedClasses.
    class ModuleClassTest : public ModuleFactoryTest,
                            public ::testing::WithParamInterface<int>
    {
    protected:
        const ExpectedClass& expected() const { return expectedClasses[(size_t) GetParam()]; }
        ClassIdWords expectedWords() const    { return classIdWords (expected().roleWord); }

        // PClassInfo2 and its Unicode twin PClassInfoW, whose texts are UTF-16.
        template <typename Info>
        void expectFullClassInfo (const Info& info) const
        {
            // The template covers both PClassInfo2 and PClassInfoW: asUtf16 brings their narrow or
            // wide name, vendor and version to one type, while category and subCategories are
            // compared as narrow strings.
            EXPECT_EQ (bytesOf (info.cid), classIdBytes (expectedWords()));
            EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);
            EXPECT_EQ (std::string (info.category), expected().category);
            EXPECT_EQ (asUtf16 (info.name), asUtf16 (ModuleUnderTest::pluginName()));
            EXPECT_EQ (info.classFlags, 0u);
            EXPECT_EQ (std::string (info.subCategories), subcategories);
            EXPECT_EQ (asUtf16 (info.vendor), asUtf16 (vendor));
            EXPECT_EQ (asUtf16 (info.version), asUtf16 (versionText));
            EXPECT_EQ (asUtf16 (info.sdkVersion), asUtf16 (kVstVersionString));
        }
    };
}

TEST_F (ModuleFactoryTest, FactoryInfoNamesVendorWebsiteNoEmailAndUnicode)
{
    PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);

    EXPECT_EQ (std::string (info.vendor), vendor);
    EXPECT_EQ (std::string (info.url), CALIGORA_VENDOR_WEBSITE);
    EXPECT_EQ (std::string (info.email), "");
    // The flags must be kUnicode alone, with no other bit set.
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);
}

TEST_F (ModuleFactoryTest, OffersTheComponentAndItsController)
{
    // Cast to int32 because countClasses returns that type.
    EXPECT_EQ (factory->countClasses(), (int32) expectedClasses.size());
}

TEST_P (ModuleClassTest, ClassInfo)
{
    PClassInfo info;
    ASSERT_EQ (factory->getClassInfo (GetParam(), &info), kResultOk);

    EXPECT_EQ (bytesOf (info.cid), classIdBytes (expectedWords()));
    EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);
    EXPECT_EQ (std::string (info.category), expected().category);
    EXPECT_EQ (std::string (info.name), ModuleUnderTest::pluginName());
}

TEST_P (ModuleClassTest, ClassIdInTheSdkTextForm)
{
    PClassInfo info;
    ASSERT_EQ (factory->getClassInfo (GetParam(), &info), kResultOk);

    // toString writes 32 characters plus a terminator, so 33 zeroed characters are enough.
    char8 text[33] {};
    FUID::fromTUID (info.cid).toString (text);

    EXPECT_EQ (std::string (text), classIdText (expectedWords()));
}

TEST_P (ModuleClassTest, ClassInfo2)
{
    // queryFactory returns a counted reference, which is released right after the one call that
    // needs it.
    auto* factory2 = queryFactory<IPluginFactory2> (IPluginFactory2_iid);
    ASSERT_NE (factory2, nullptr);

    PClassInfo2 info;
    // EXPECT rather than ASSERT, so the release below still runs when the call fails.
    EXPECT_EQ (factory2->getClassInfo2 (GetParam(), &info), kResultOk);
    factory2->release();

    expectFullClassInfo (info);
}

TEST_P (ModuleClassTest, ClassInfoUnicode)
{
    auto* factory3 = queryFactory<IPluginFactory3> (IPluginFactory3_iid);
    ASSERT_NE (factory3, nullptr);

    PClassInfoW info;
    EXPECT_EQ (factory3->getClassInfoUnicode (GetParam(), &info), kResultOk);
    factory3->release();

    expectFullClassInfo (info);
}

// Index 0 is the component and 1 the controller, as in expectedClasses; the lambda turns each
// index into a readable suffix for the test name.
INSTANTIATE_TEST_SUITE_P (ComponentThenController, ModuleClassTest, ::testing::Values (0, 1),
                          [] (const ::testing::TestParamInfo<int>& info)
                          {
                              return info.param == 0 ? "Component" : "Controller";
                          });
