// Modules, exports and resources against real compiled packs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

// Loads compiled test packs through the platform layer and checks what lookups of resources and
// exports give back. The fixture opens one pack before each of its tests and frees it afterwards;
// the remaining tests handle their own modules: paths that are no library, packs with a spoilt
// directory, the running program itself and null. A lookup yields an address and a byte count, not
// a C string, so contents are copied by that count before they are compared.
std::string Bytes(const void* data, uint32_t size) { return std::string(static_cast<const char*>(data), size); }

class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        pack = PlatformLoadModule(TEST_PACK_PATH);
        ASSERT_NE(pack, nullptr);
    }
    // gtest runs this even after a fatal failure in SetUp, when pack is still null, so freeing
    // null has to be harmless.
    void TearDown() override { PlatformFreeModule(pack); }
    PlatformModule* pack = nullptr;
};

// The id counts modulo 0x10000: 300 + 0x10000 is 65836 and 300 - 0x20000 is -130772, yet both keep
// 300 in their low 16 bits. The 17-letter type must not match the stored 15-letter one it begins
// with.
TEST_F(PackTest, FindsResourcesByTypeAndMaskedId) {
    struct Case {
        const char* type;
        int id;
        const char* bytes;  // null: absent
    } cases[] = {
        {"MS3DMODEL", 7, "first model bytes"},
        {"WAVE", 7, "RIFF-ish wave"},          // same id, other type
        {"BITMAP", 300, "BM tiny"},
        {"BITMAP", 300 + 0x10000, "BM tiny"},  // only the low 16 bits count
        {"BITMAP", 300 - 0x20000, "BM tiny"},
        {"ABCDEFGHIJKLMNO", 1, "0123456789abcdef"},
        {"BITMAP", 7, nullptr},                // id of another type
        {"BITMAP", 301, nullptr},
        {"WAV", 7, nullptr},                   // a prefix of a type name is not the type
        {"WAVEX", 7, nullptr},
        {"wave", 7, nullptr},                  // type names are upper case as stored
        {"ABCDEFGHIJKLMNOPQ", 1, nullptr},
        {"", 7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.id));
        // No resource here has this size, so a lookup that forgets to set it cannot pass.
        uint32_t size = 12345;
        const void* data = PlatformFindResource(pack, c.type, c.id, &size);
        if (c.bytes == nullptr) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(Bytes(data, size), c.bytes);
        EXPECT_EQ(PlatformFindResource(pack, c.type, c.id, nullptr), data);  // size is optional
    }
}

TEST_F(PackTest, ExportsAreFoundByName) {
    typedef int (*AnswerFn)();
    AnswerFn answer = reinterpret_cast<AnswerFn>(PlatformFindExport(pack, "TestPackAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(PlatformFindExport(pack, "NoSuchGetter"), nullptr);
}

TEST(Modules, WhatIsNotALoadablePackGivesNull) {
    std::string folder = std::string(::testing::TempDir()) + "not-a-library-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so folder holds the real name from here on.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::string notLibrary = folder + "/not_a_library.pk0";
    FILE* f = std::fopen(notLibrary.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The literal is split because a hex escape swallows all hex digits after it, and E is one.
    // The file opens with the ELF magic but has no valid header behind it.
    std::fputs("\x7f" "ELF but not really, just text", f);
    std::fclose(f);
    const char* paths[] = {notLibrary.c_str(), "/nonexistent/folder/pack.pk0", "", folder.c_str()};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(PlatformLoadModule(path), nullptr);
    }
    EXPECT_EQ(PlatformLoadModule(nullptr), nullptr);
    std::remove(notLibrary.c_str());
    rmdir(folder.c_str());
}

TEST(Modules, DamagedDirectoryReadsAsNoResources) {
    // Case 0 is the control: it must find its 16 bytes, which shows that the nulls of cases 1 to 4
    // come from the damage.
    for (int brokenCase = 0; brokenCase <= 4; ++brokenCase) {
        std::string path = std::string(BROKEN_PACK_FOLDER) + "/platform_broken_pack" + std::to_string(brokenCase) + ".pk0";
        SCOPED_TRACE(path);
        PlatformModule* module = PlatformLoadModule(path.c_str());
        ASSERT_NE(module, nullptr);  // the library itself is fine
        uint32_t size = 0;
        const void* data = PlatformFindResource(module, "WAVE", 5, &size);
        if (brokenCase == 0) EXPECT_TRUE(data != nullptr && size == 16);
        else EXPECT_EQ(data, nullptr);
        PlatformFreeModule(module);
    }
}

TEST(Modules, ProgramCarriesItsOwnResources) {
    PlatformModule* program = PlatformProgramModule();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(PlatformProgramModule(), program);
    uint32_t size = 0;
    const void* data = PlatformFindResource(program, "STRING", 9, &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Bytes(data, size), "RIFF-ish wave");
    EXPECT_EQ(PlatformFindResource(program, "STRING", 10, &size), nullptr);
    // The lookup after this call shows that the free left the module usable.
    PlatformFreeModule(program);  // the program's module is never freed
    EXPECT_NE(PlatformFindResource(PlatformProgramModule(), "STRING", 9, &size), nullptr);
}

TEST(Modules, NullModuleFindsNothing) {
    EXPECT_EQ(PlatformFindResource(nullptr, "WAVE", 7, nullptr), nullptr);
    EXPECT_EQ(PlatformFindExport(nullptr, "TestPackAnswer"), nullptr);
    PlatformFreeModule(nullptr);
}

}  // namespace
