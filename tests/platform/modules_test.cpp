// Modules, exports and resources against real compiled packs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

std::string Bytes(const void* data, uint32_t size) { return std::string(static_cast<const char*>(data), size); }

class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        pack = PlatformLoadModule(TEST_PACK_PATH);
        ASSERT_NE(pack, nullptr);
    }
    void TearDown() override { PlatformFreeModule(pack); }
    PlatformModule* pack = nullptr;
};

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

std::string ReadAll(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

void WriteAll(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");  // in place: the same file, cut to nothing first
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// An update, or a user copying a pack again, rewrites the file of a loaded
// pack in place; a failed copy leaves it cut short. The loaded pack keeps
// its resources and exports, and unloads cleanly.
TEST(Modules, ALoadedPackDoesNotChangeWithItsFile) {
    const std::string path = std::string(::testing::TempDir()) + "rewritten_" + std::to_string(getpid()) + ".pk0";
    const std::string original = ReadAll(TEST_PACK_PATH);
    ASSERT_FALSE(original.empty());
    WriteAll(path, original);
    PlatformModule* pack = PlatformLoadModule(path.c_str());
    ASSERT_NE(pack, nullptr);
    const struct {
        const char* what;
        std::string bytes;
    } changes[] = {{"rewritten with the same bytes", original}, {"cut short", original.substr(0, 100)}, {"emptied", ""}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        WriteAll(path, change.bytes);
        uint32_t size = 0;
        const void* model = PlatformFindResource(pack, "MS3DMODEL", 7, &size);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(Bytes(model, size), "first model bytes");
        typedef int (*AnswerFn)();
        AnswerFn answer = reinterpret_cast<AnswerFn>(PlatformFindExport(pack, "TestPackAnswer"));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
    }
    PlatformFreeModule(pack);
    // Loaded again, it is what the file holds now: nothing.
    EXPECT_EQ(PlatformLoadModule(path.c_str()), nullptr);
    std::remove(path.c_str());
}

// Packs loaded while others stay loaded, and after others were freed, are
// each their own library, never one loaded before them.
TEST(Modules, PacksLoadedInTurnAreEachTheirOwn) {
    const std::string other = std::string(BROKEN_PACK_FOLDER) + "/platform_broken_pack0.pk0";
    PlatformModule* kept = PlatformLoadModule(other.c_str());
    ASSERT_NE(kept, nullptr);
    for (int round = 0; round < 3; ++round) {
        PlatformModule* pack = PlatformLoadModule(TEST_PACK_PATH);
        ASSERT_NE(pack, nullptr);
        EXPECT_NE(PlatformFindExport(pack, "TestPackAnswer"), nullptr) << "round " << round;
        PlatformFreeModule(pack);
    }
    EXPECT_EQ(PlatformFindExport(kept, "TestPackAnswer"), nullptr);
    PlatformFreeModule(kept);
}

TEST(Modules, WhatIsNotALoadablePackGivesNull) {
    std::string folder = std::string(::testing::TempDir()) + "not-a-library-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::string notLibrary = folder + "/not_a_library.pk0";
    FILE* f = std::fopen(notLibrary.c_str(), "wb");
    ASSERT_NE(f, nullptr);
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
    PlatformFreeModule(program);  // the program's module is never freed
    EXPECT_NE(PlatformFindResource(PlatformProgramModule(), "STRING", 9, &size), nullptr);
}

TEST(Modules, NullModuleFindsNothing) {
    EXPECT_EQ(PlatformFindResource(nullptr, "WAVE", 7, nullptr), nullptr);
    EXPECT_EQ(PlatformFindExport(nullptr, "TestPackAnswer"), nullptr);
    PlatformFreeModule(nullptr);
}

}  // namespace
