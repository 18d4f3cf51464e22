// PNG files are decoded here by a reader independent of the writer: chunk
// CRCs checked, the image data inflated by zlib and every row's filter undone.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>

#include "formats/png_writer.h"

namespace {

// PNG stores its integers high byte first. The casts come before the shifts because a byte would
// otherwise promote to a signed int, which a top byte of 0x80 or more overflows. Bytes 0, 0, 1, 44
// give 300.
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

struct Decoded {
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> pixels;
    std::vector<int> filters;  // per row
};

// Walks the chunks up to IEND, then inflates, then unfilters the rows from the top down. Malformed
// input throws, which GoogleTest reports as a failure of the calling test. Chunks of other types
// have their CRC checked and are then passed over.
Decoded Decode(const std::vector<uint8_t>& png) {
    Decoded d;
    const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin())) throw std::runtime_error("signature");
    std::vector<uint8_t> z;
    bool ended = false;
    for (size_t at = 8; at < png.size() && !ended;) {
        // Length, type and CRC take four bytes each, so even an empty chunk needs 12.
        if (at + 12 > png.size()) throw std::runtime_error("truncated chunk");
        uint32_t length = Be32(&png[at]);
        if (at + 12 + length > png.size()) throw std::runtime_error("chunk overruns file");
        std::string type(png.begin() + long(at + 4), png.begin() + long(at + 8));
        const uint8_t* data = &png[at + 8];
        // The CRC covers the type and the data but not the length field, hence the start at the
        // type and the four extra bytes.
        if (crc32(0, &png[at + 4], length + 4) != Be32(data + length)) throw std::runtime_error("bad CRC in " + type);
        if (type == "IHDR") {
            d.width = int(Be32(data)), d.height = int(Be32(data + 4));
            // Colour type 6 is RGBA and 2 is RGB; 0 marks the rest, which the next line rejects
            // along with other bit depths and interlacing.
            d.channels = data[9] == 6 ? 4 : data[9] == 2 ? 3 : 0;
            if (data[8] != 8 || d.channels == 0 || data[10] || data[11] || data[12]) throw std::runtime_error("IHDR");
        } else if (type == "IDAT") {
            // Consecutive IDAT chunks are pieces of one zlib stream, so they must be joined before
            // inflating.
            z.insert(z.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended) throw std::runtime_error("no IEND");
    size_t rowBytes = size_t(d.width) * d.channels;
    // Each row is preceded by its filter byte: 37 x 21 RGB needs (111 + 1) * 21 = 2352 bytes.
    std::vector<uint8_t> raw((rowBytes + 1) * d.height);
    uLongf rawSize = raw.size();
    // rawSize goes in as the buffer's capacity and comes back as the bytes written, so the
    // comparison catches a stream that is too short.
    if (uncompress(raw.data(), &rawSize, z.data(), z.size()) != Z_OK || rawSize != raw.size())
        throw std::runtime_error("image data does not inflate to the image size");
    d.pixels.resize(rowBytes * d.height);
    for (int y = 0; y < d.height; ++y) {
        int filter = raw[y * (rowBytes + 1)];
        d.filters.push_back(filter);
        const uint8_t* in = &raw[y * (rowBytes + 1) + 1];
        uint8_t* row = &d.pixels[y * rowBytes];
        const uint8_t* above = y > 0 ? row - rowBytes : nullptr;
        for (size_t i = 0; i < rowBytes; ++i) {
            // Neighbours are taken from the output already restored, a whole pixel back so that
            // channels match; those outside the image count as 0.
            int a = i >= size_t(d.channels) ? row[i - d.channels] : 0;
            int b = above ? above[i] : 0;
            int c = above && i >= size_t(d.channels) ? above[i - d.channels] : 0;
            int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            // Paeth picks the neighbour nearest a + b - c, ties going to left, then above. With a
            // = 10, b = 20, c = 15 the estimate is 15, so c wins.
            int paeth = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
            int predicted[5] = {0, a, b, (a + b) / 2, paeth};
            // Must come before the lookup below, which has only five entries.
            if (filter > 4) throw std::runtime_error("bad filter type");
            // The sum wraps modulo 256, as the filters require: 200 + 100 gives 44.
            row[i] = uint8_t(in[i] + predicted[filter]);
        }
    }
    return d;
}

// Noise, gradients and flat runs, so the rows pick different filters.
std::vector<uint8_t> Pattern(int width, int height, int channels) {
    std::vector<uint8_t> p(size_t(width) * height * channels);
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                // The fixed seed and unsigned wraparound give the same noise on every run.
                seed = seed * 1664525u + 1013904223u;
                uint8_t v = y % 4 == 0 ? uint8_t(seed >> 24) : y % 4 == 1 ? uint8_t(x * 7 + c * 50) : y % 4 == 2 ? uint8_t(y * 3) : uint8_t(x + y);
                p[(size_t(y) * width + x) * channels + c] = v;
            }
    return p;
}

TEST(PngWriter, PixelsSurviveTheRoundTrip) {
    struct Case { int width, height, channels; };
    // A single pixel has no neighbours at all, and a width of 300 needs more than one byte in the
    // header.
    const Case cases[] = {{1, 1, 3}, {37, 21, 3}, {64, 48, 4}, {300, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.channels));
        std::vector<uint8_t> pixels = Pattern(c.width, c.height, c.channels);
        std::vector<uint8_t> png;
        if (c.channels == 3) {
            RgbImage image;
            image.width = c.width, image.height = c.height, image.pixels = pixels;
            png = EncodePng(image);
        } else {
            png = EncodePngRgba(c.width, c.height, pixels);
        }
        Decoded d = Decode(png);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_EQ(d.channels, c.channels);
        EXPECT_TRUE(d.pixels == pixels);
    }
}

// A preview sheet is mostly flat background: it must come out far smaller
// than its raw pixels.
TEST(PngWriter, FlatAreasCompress) {
    RgbImage image;
    image.width = 1024, image.height = 768;
    image.pixels.assign(size_t(image.width) * image.height * 3, 40);
    // A band of 100 rows gets a red ramp that repeats every 256 pixels, while green and blue stay
    // at 40.
    for (int y = 300; y < 400; ++y)
        for (int x = 0; x < image.width; ++x) image.pixels[(size_t(y) * image.width + x) * 3] = uint8_t(x);
    std::vector<uint8_t> png = EncodePng(image);
    // The raw size is 2359296 bytes, so the file must stay under 47185.
    EXPECT_LT(png.size(), image.pixels.size() / 50);
    EXPECT_TRUE(Decode(png).pixels == image.pixels);
}

}  // namespace
