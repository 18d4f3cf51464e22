// The back end's WAVE reader: what it takes and every way an image can be
// broken.
#include "wave_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// An image under construction. The Put methods overwrite bytes in WAVE's little-endian order and
// do not grow the vector, so the offset must already lie inside it.
struct Image {
    std::vector<uint8_t> bytes;
    void Put32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
    }
    void Put16(size_t at, uint16_t v) {
        bytes[at] = uint8_t(v);
        bytes[at + 1] = uint8_t(v >> 8);
    }
};

// Writes one RIFF chunk: a four-letter id, the body's size, the body, and a zero byte if that size
// is odd. The padding is not counted in the size, so the 3-byte "INF" body is stored with size 3
// but takes up 4 bytes.
void Append(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
    out.insert(out.end(), id, id + 4);
    uint32_t n = uint32_t(body.size());
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(n >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    if (n & 1) out.push_back(0);
}

std::vector<uint8_t> Format(int channels, int rate, int bits) {
    std::vector<uint8_t> f(16, 0);
    int align = channels * bits / 8;
    // Three parallel tables give the value, offset and width of the six fmt fields. The leading 1
    // is the PCM tag. For 16-bit mono at 22050 the block align is 2 and the byte rate 44100, both
    // derived here so that they agree with the rest.
    uint32_t values[] = {1, uint32_t(channels), uint32_t(rate), uint32_t(rate * align), uint32_t(align), uint32_t(bits)};
    size_t offsets[] = {0, 2, 4, 8, 12, 14}, sizes[] = {2, 2, 4, 4, 2, 2};
    for (int i = 0; i < 6; ++i)
        for (size_t b = 0; b < sizes[i]; ++b) f[offsets[i] + b] = uint8_t(values[i] >> (8 * b));
    return f;
}

// A valid image: RIFF header, a "LIST" chunk to skip, fmt, data.
Image MakeImage(int channels = 1, int rate = 22050, int bits = 16, size_t frames = 100) {
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    Append(body, "LIST", {'I', 'N', 'F'});  // odd size: padded
    Append(body, "fmt ", Format(channels, rate, bits));
    Append(body, "data", std::vector<uint8_t>(frames * size_t(channels * bits / 8), 0x40));
    Image image;
    image.bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
    image.bytes.insert(image.bytes.end(), body.begin(), body.end());
    // The RIFF size counts everything after itself, starting at "WAVE". The default image has a
    // body of 4 + 12 + 24 + 208 = 248 bytes and is 256 bytes long in all.
    image.Put32(4, uint32_t(body.size()));
    return image;
}

// 12 bytes of RIFF and WAVE, the LIST header of 8, its padded body of 4 and the fmt header of 8
// make 32. The data header then starts at 48 and the samples at 56. These offsets must change
// along with the chunks in MakeImage.
constexpr size_t kFmt = 12 + 8 + 4 + 8;  // where the fmt body starts
constexpr size_t kDataHeader = kFmt + 16;

TEST(WaveReader, TakesPlainPcmOfEveryKindItPlays) {
    struct Case {
        int channels, rate, bits;
    } cases[] = {{1, 22050, 16}, {2, 44100, 16}, {1, 8000, 8}, {2, 11025, 8}, {1, 192000, 16}};
    for (const Case& c : cases) {
        Image image = MakeImage(c.channels, c.rate, c.bits, 100);
        WaveImage wave;
        ASSERT_TRUE(ReadWaveImage(image.bytes.data(), image.bytes.size(), &wave)) << c.channels << " " << c.bits;
        EXPECT_EQ(wave.channels, c.channels);
        EXPECT_EQ(wave.sampleRate, c.rate);
        EXPECT_EQ(wave.bitsPerSample, c.bits);
        EXPECT_EQ(wave.FrameCount(), 100u);
        // The reader hands back a pointer into the caller's bytes and copies nothing, so the image
        // must outlive the WaveImage.
        EXPECT_EQ(wave.samples, image.bytes.data() + kDataHeader + 8);
    }
}

TEST(WaveReader, RefusesBrokenImages) {
    // Where one change would upset other fields, some cases adjust those as well, so that only the
    // named fault is left. The absurd rate gets a matching byte rate (4000000 * 2), and the half
    // sample gets a RIFF size of 256 - 9 = 247, which ends right after its 199 bytes.
    struct Case {
        const char* name;
        std::function<void(Image&)> breakIt;
    } cases[] = {
        {"not RIFF", [](Image& i) { i.bytes[0] = 'X'; }},
        {"not WAVE", [](Image& i) { i.bytes[8] = 'X'; }},
        {"RIFF size beyond the image", [](Image& i) { i.Put32(4, uint32_t(i.bytes.size())); }},
        {"RIFF size too small for WAVE", [](Image& i) { i.Put32(4, 2); }},
        {"chunk running past the end", [](Image& i) { i.Put32(kDataHeader + 4, 1u << 30); }},
        {"truncated data", [](Image& i) { i.bytes.resize(i.bytes.size() - 10); }},
        {"compressed format", [](Image& i) { i.Put16(kFmt, 2); }},
        {"three channels", [](Image& i) { i.Put16(kFmt + 2, 3); }},
        {"no channels", [](Image& i) { i.Put16(kFmt + 2, 0); }},
        {"24-bit samples", [](Image& i) { i.Put16(kFmt + 14, 24); }},
        {"rate 0", [](Image& i) { i.Put32(kFmt + 4, 0); i.Put32(kFmt + 8, 0); }},
        {"absurd rate", [](Image& i) { i.Put32(kFmt + 4, 4000000); i.Put32(kFmt + 8, 8000000); }},
        {"block align disagrees", [](Image& i) { i.Put16(kFmt + 12, 4); }},
        {"byte rate disagrees", [](Image& i) { i.Put32(kFmt + 8, 1234); }},
        {"short fmt chunk", [](Image& i) { i.Put32(kFmt - 4, 12); }},
        {"no data chunk", [](Image& i) { std::memcpy(&i.bytes[kDataHeader], "junk", 4); }},
        {"data chunk empty", [](Image& i) { i.Put32(kDataHeader + 4, 0); i.bytes.resize(kDataHeader + 8); i.Put32(4, uint32_t(kDataHeader)); }},
        {"half a sample", [](Image& i) { i.Put32(kDataHeader + 4, 199); i.Put32(4, uint32_t(i.bytes.size() - 9)); }},
        {"data before fmt", [](Image& i) { std::memcpy(&i.bytes[kFmt - 8], "xxxx", 4); }},
        {"only a header", [](Image& i) { i.bytes.resize(12); }},
    };
    for (const auto& c : cases) {
        // Built anew for each case, since breakIt changes the image in place.
        Image image = MakeImage();
        c.breakIt(image);
        WaveImage wave;
        EXPECT_FALSE(ReadWaveImage(image.bytes.data(), image.bytes.size(), &wave)) << c.name;
    }
    WaveImage wave;
    // A null image is refused even when a length is claimed for it.
    EXPECT_FALSE(ReadWaveImage(nullptr, 100, &wave));
}

// One to seven stray bytes after the last chunk, counted in the RIFF size:
// too few for another chunk header. Each image sits in a buffer of exactly
// its size, so a read past the end shows under AddressSanitizer.
TEST(WaveReader, StrayBytesAfterTheLastChunkAreNeverReadAsAChunk) {
    // Stray bytes must change nothing either way: an image with data is still accepted, and one
    // that ends after fmt is still refused for having no data.
    for (bool withData : {true, false}) {
        for (size_t stray = 1; stray <= 7; ++stray) {
            SCOPED_TRACE((withData ? "after the data, " : "with no data chunk, ") + std::to_string(stray));
            Image image = MakeImage();
            if (!withData) image.bytes.resize(kDataHeader);  // ends after fmt
            image.bytes.insert(image.bytes.end(), stray, 'x');
            image.Put32(4, uint32_t(image.bytes.size() - 8));
            // A vector may keep spare capacity behind its last byte, where a read past the end
            // could go unnoticed.
            std::unique_ptr<uint8_t[]> exact(new uint8_t[image.bytes.size()]);
            std::memcpy(exact.get(), image.bytes.data(), image.bytes.size());
            WaveImage wave;
            EXPECT_EQ(ReadWaveImage(exact.get(), image.bytes.size(), &wave), withData);
        }
    }
}

TEST(WaveReader, MixesDownToMonoAsTheMeanOfTheChannels) {
    struct Case {
        const char* name;
        int channels, bits;
        std::vector<uint8_t> samples;
        std::vector<int16_t> mono;
    };
    // Samples are little-endian, so the first stereo frame is 0x1000 and 0x3000 with a mean of
    // 0x2000. The second adds -32768 twice, a sum that does not fit 16 bits although the mean
    // does. For 8 bits, 128 is subtracted and the rest scaled by 256: 192 becomes 64 * 256 =
    // 0x4000, while 255 and 1 become +127 and -127 and cancel out.
    const Case cases[] = {
        {"16-bit stereo", 2, 16, {0x00, 0x10, 0x00, 0x30, 0x00, 0x80, 0x00, 0x80}, {0x2000, -32768}},
        {"16-bit mono passes through", 1, 16, {0x34, 0x12, 0xFF, 0xFF}, {0x1234, -1}},
        {"8-bit stereo is centred on 128", 2, 8, {128, 128, 255, 1}, {0, 0}},
        {"8-bit mono", 1, 8, {192, 64}, {0x4000, -0x4000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveImage wave;
        wave.channels = c.channels;
        wave.bitsPerSample = c.bits;
        wave.sampleRate = 22050;
        wave.samples = c.samples.data();
        wave.sampleBytes = uint32_t(c.samples.size());
        // One output sample per frame, whatever the number of channels. The caller provides the
        // room, as MixDownToMono16 gets only a pointer and no size.
        std::vector<int16_t> mono(wave.FrameCount());
        MixDownToMono16(wave, mono.data());
        EXPECT_EQ(mono, c.mono);
    }
}

}  // namespace
