// Finding the way into an MP3 file: frame headers, the ID3v2 tag in front
// and the first frame that its successor confirms.
#include "mp3_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The frame sizes follow the Layer III rule, rounded down: 144 * bitrate / rate for MPEG-1, 72 *
// bitrate / rate for MPEG-2 and 2.5. So 144 * 128000 / 44100 = 417.96 gives 417, the padding bit
// makes it 418, and 72 * 64000 / 22050 = 208.98 gives 208.
TEST(Mp3Frames, ReadsLayerThreeHeadersAndRefusesTheRest) {
    struct Case {
        const char* name;
        uint8_t header[4];
        bool valid;
        int version, bitrate, rate, channels, frameBytes;
    };
    const Case cases[] = {
        {"MPEG-1 128 kbit/s 44.1 kHz stereo", {0xFF, 0xFB, 0x90, 0x00}, true, 10, 128000, 44100, 2, 417},
        {"the same, padded", {0xFF, 0xFB, 0x92, 0x00}, true, 10, 128000, 44100, 2, 418},
        {"MPEG-1 320 kbit/s 48 kHz mono", {0xFF, 0xFB, 0xE4, 0xC0}, true, 10, 320000, 48000, 1, 960},
        {"MPEG-2 64 kbit/s 22.05 kHz joint stereo", {0xFF, 0xF3, 0x80, 0x40}, true, 20, 64000, 22050, 2, 208},
        {"MPEG-2.5 8 kbit/s 8 kHz mono", {0xFF, 0xE3, 0x18, 0xC0}, true, 25, 8000, 8000, 1, 72},
        {"no sync", {0xFF, 0x7B, 0x90, 0x00}, false},
        {"reserved version", {0xFF, 0xEB, 0x90, 0x00}, false},
        {"layer II", {0xFF, 0xFD, 0x90, 0x00}, false},
        {"free format", {0xFF, 0xFB, 0x00, 0x00}, false},
        {"reserved bitrate", {0xFF, 0xFB, 0xF0, 0x00}, false},
        {"reserved rate", {0xFF, 0xFB, 0x9C, 0x00}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mp3FrameHeader header;
        ASSERT_EQ(ParseMp3FrameHeader(c.header, &header), c.valid);
        // A refused row gives no expected fields, so there is nothing further to compare.
        if (!c.valid) continue;
        EXPECT_EQ(header.version, c.version);
        EXPECT_EQ(header.bitrate, c.bitrate);
        EXPECT_EQ(header.sampleRate, c.rate);
        EXPECT_EQ(header.channels, c.channels);
        EXPECT_EQ(header.frameBytes, c.frameBytes);
    }
}

TEST(Mp3Frames, MeasuresTheId3v2Tag) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t size;
    };
    // The four size bytes carry 7 bits each, high part first: 0, 0, 2, 1 is 2 * 128 + 1 = 257
    // bytes of body. The 10-byte header makes 267, and a footer (flag 0x10) adds another 10 for
    // 277. Whatever is not a well-formed header measures 0, which means there is nothing to skip.
    const Case cases[] = {
        {"a tag of 257 bytes", {'I', 'D', '3', 4, 0, 0, 0, 0, 2, 1}, 267},
        {"with a footer", {'I', 'D', '3', 4, 0, 0x10, 0, 0, 2, 1}, 277},
        {"a size byte with its top bit set", {'I', 'D', '3', 4, 0, 0, 0, 0x80, 2, 1}, 0},
        {"a version of 0xFF", {'I', 'D', '3', 0xFF, 0, 0, 0, 0, 2, 1}, 0},
        {"a revision of 0xFF", {'I', 'D', '3', 4, 0xFF, 0, 0, 0, 2, 1}, 0},
        {"no tag", {0xFF, 0xFB, 0x90, 0x00, 0, 0, 0, 0, 0, 0}, 0},
        {"too short to hold a header", {'I', 'D', '3', 4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Id3v2TagSize(c.bytes.data(), c.bytes.size()), c.size);
    }
}

// Frames of 417 bytes; a lone sync pattern in the junk in front has no
// successor where its frame would end.
std::vector<uint8_t> Stream(size_t junk, int frames) {
    std::vector<uint8_t> bytes(junk, 0x11);
    // The false header claims 417 bytes from offset 2, so its successor would have to start at
    // 419. With 100 bytes of junk that lands inside the first real frame's 0x55 filler, and with
    // longer junk in the 0x11 filler.
    if (junk >= 8) bytes[2] = 0xFF, bytes[3] = 0xFB, bytes[4] = 0x90, bytes[5] = 0x00;
    for (int i = 0; i < frames; ++i) {
        size_t at = bytes.size();
        bytes.resize(at + 417, 0x55);
        bytes[at] = 0xFF, bytes[at + 1] = 0xFB, bytes[at + 2] = 0x90, bytes[at + 3] = 0x00;
    }
    return bytes;
}

TEST(Mp3Frames, FindsTheFirstFrameThatItsSuccessorConfirms) {
    struct Case {
        const char* name;
        size_t junk;
        int frames;
        size_t limit;
        long found;
    };
    // The lone frame ends exactly where the data ends, so no successor can be asked for and it is
    // accepted. With 5000 bytes of junk the first real frame lies beyond the 4096 that may be
    // searched, so the answer is -1 although good frames follow.
    const Case cases[] = {
        {"frames from the start", 0, 3, 16384, 0},
        {"a false sync in the junk is passed over", 100, 3, 16384, 100},
        {"one frame alone is taken", 0, 1, 16384, 0},
        {"junk longer than the search limit", 5000, 3, 4096, -1},
        {"no frame at all", 600, 0, 16384, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = Stream(c.junk, c.frames);
        Mp3FrameHeader header;
        EXPECT_EQ(FindFirstMp3Frame(bytes.data(), bytes.size(), c.limit, &header), c.found);
    }
}

}  // namespace
