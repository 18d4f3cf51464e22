/*
 * Builds a PNG image in memory from 8-bit RGB or RGBA pixels. Every row is filtered and appended
 * to one raw buffer, the buffer is deflated as a whole, and the result becomes a single IDAT chunk
 * between the header and end chunks. A deflate failure travels upwards as an empty vector, which
 * WritePng turns into false before it touches the disk.
 */
#include "formats/png_writer.h"

#include <zlib.h>

#include <cstdlib>

namespace {

// PNG integers are big-endian, the reverse of what the little-endian helpers of the other writers
// produce.
void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// A chunk: length, type, data, CRC over type and data.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutBe32(out, uint32_t(data.size()));
    // Kept as an index because the inserts below may reallocate the buffer and would invalidate a
    // pointer.
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, uint32_t(crc32(0, &out[typeAt], uInt(data.size() + 4))));
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. With 50, 60
// and 55 the estimate is 55, so c is returned. Ties go to a, then b; decoders use the same order,
// so changing it would corrupt the picture.
int Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// One row filtered with each of the five PNG filters; the one whose bytes,
// read as signed, sum smallest is kept (the usual heuristic: it leaves the
// runs deflate compresses best). `above` is null for the top row.
void PutFilteredRow(std::vector<uint8_t>& raw, const uint8_t* row, const uint8_t* above, size_t rowBytes, int bpp) {
    std::vector<uint8_t> best, trial(rowBytes + 1);
    long bestCost = -1;
    for (int filter = 0; filter < 5; ++filter) {
        trial[0] = uint8_t(filter);
        long cost = 0;
        for (size_t i = 0; i < rowBytes; ++i) {
            // Neighbours are the same channel one whole pixel back, hence bpp; those outside the
            // image count as zero. They are read from the unfiltered rows, which a decoder has
            // already restored by then.
            int a = i >= size_t(bpp) ? row[i - bpp] : 0;
            int b = above ? above[i] : 0;
            int c = above && i >= size_t(bpp) ? above[i - bpp] : 0;
            int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? Paeth(a, b, c) : 0;
            // The difference wraps modulo 256 and the decoder's addition wraps back: 5 - 10 is
            // stored as 251 and costs 5.
            uint8_t out = uint8_t(row[i] - predicted);
            trial[i + 1] = out;
            cost += out < 128 ? out : 256 - out;
        }
        // The strict comparison leaves ties with the lower filter number; -1 marks that nothing
        // has been tried yet.
        if (bestCost < 0 || cost < bestCost) bestCost = cost, best = trial;
    }
    raw.insert(raw.end(), best.begin(), best.end());
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
    // The worst-case size, so the output always fits; compress2 then replaces it with the length
    // actually used.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(size);
    // Even empty input deflates to a few bytes, so an empty result can only mean failure.
    if (compress2(z.data(), &size, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK) return {};
    z.resize(size);
    return z;
}

// Reads width * height * channels tightly packed bytes, top row first. The channel count also
// serves as the filters' pixel distance, which holds because each channel is one byte.
std::vector<uint8_t> Encode(int width, int height, int channels, const uint8_t* pixels) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> out(kSignature, kSignature + 8);

    std::vector<uint8_t> header;
    PutBe32(header, uint32_t(width));
    PutBe32(header, uint32_t(height));
    header.push_back(8);                       // bits per channel
    header.push_back(channels == 4 ? 6 : 2);   // colour type: RGBA or RGB
    header.push_back(0), header.push_back(0), header.push_back(0);  // deflate, adaptive filter, no interlace
    PutChunk(out, "IHDR", header);

    size_t rowBytes = size_t(width) * channels;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y)
        PutFilteredRow(raw, pixels + y * rowBytes, y > 0 ? pixels + (y - 1) * rowBytes : nullptr, rowBytes, channels);
    std::vector<uint8_t> z = Deflate(raw);
    if (z.empty()) return {};
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(const RgbImage& image) {
    return Encode(image.width, image.height, 3, image.pixels.data());
}

std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba) {
    return Encode(width, height, 4, rgba.data());
}

bool WritePng(const std::string& path, const RgbImage& image) {
    std::vector<uint8_t> png = EncodePng(image);
    return !png.empty() && WriteFileBytes(path, png);
}
