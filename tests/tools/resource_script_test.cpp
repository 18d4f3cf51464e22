// The resource-script reader: what it accepts and which lines it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource_script.h"

namespace {

// Feeds scripts held in strings to ParseResourceScript and checks the entries, the verdict and the
// error text. The tests share one helper, which passes the text by pointer and length, hands
// verdict and message back through its out parameters and returns the entries. One test follows a
// good script field by field; the others expect a refusal.
std::vector<ScriptEntry> Parse(const std::string& text, bool* ok, std::string* error) {
    std::vector<ScriptEntry> entries;
    *ok = ParseResourceScript(text.data(), text.size(), &entries, error);
    return entries;
}

TEST(ResourceScript, ReadsEntriesIncludesAndComments) {
    bool ok;
    std::string error;
    auto entries = Parse(
        "# program resources\r\n"
        "106 BITMAP program/bitmap_106.bmp\n"
        "\n"
        "  101\tMS3DMODEL \"program/a model.ms3d\"\n"
        "include pictures.rc\n"
        "65535 WAVE ./x.wav",
        &ok, &error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].id, 106u);
    EXPECT_EQ(entries[0].typeName, "BITMAP");
    EXPECT_EQ(entries[0].file, "program/bitmap_106.bmp");
    EXPECT_EQ(entries[1].file, "program/a model.ms3d");
    EXPECT_EQ(entries[1].line, 4);
    EXPECT_TRUE(entries[2].isInclude);
    EXPECT_EQ(entries[2].file, "pictures.rc");
    EXPECT_EQ(entries[3].id, 65535u);
}

TEST(ResourceScript, RefusesMalformedLines) {
    const char* bad[] = {
        "65536 BITMAP a.bmp",      // id out of 16 bits
        "-1 BITMAP a.bmp",         // not a number
        "12a BITMAP a.bmp",        // trailing junk in the id
        "106 bitmap a.bmp",        // type names are upper case
        "106 VERYLONGTYPENAMEX a.bmp",
        "106 BITMAP",              // no file
        "106 BITMAP a.bmp extra",  // extra words
        "106 BITMAP \"unterminated",
        "106 BITMAP \"\"",          // empty quoted name
        "include",
        "include a.rc b.rc",
    };
    for (const char* line : bad) {
        bool ok;
        std::string error;
        Parse(std::string("1 STRING ok.txt\n") + line, &ok, &error);
        EXPECT_FALSE(ok) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << line << ": " << error;
    }
}

TEST(ResourceScript, RefusesEmbeddedNul) {
    // The explicit length carries the text past the NUL; from the pointer alone the string would
    // stop after "2 STRING b".
    std::string text("1 STRING a.txt\n2 STRING b\0c.txt\n", 33);
    bool ok;
    std::string error;
    Parse(text, &ok, &error);
    EXPECT_FALSE(ok);
}

}  // namespace
