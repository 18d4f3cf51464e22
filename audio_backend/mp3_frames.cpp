// MPEG audio frame headers (ISO 11172-3 and 13818-3, Layer III only).
//
// A header is 32 bits: 11 sync bits, the version (2), the layer (2), the
// protection bit, the bitrate index (4), the rate index (2), padding,
// private, the channel mode (2), then bits a player does not need here.
#include "mp3_frames.h"

namespace {

// Kilobits per second by bitrate index; 0 is free format, 15 is reserved.
constexpr int kBitratesMpeg1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kBitratesMpeg2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr int kRatesMpeg1[3] = {44100, 48000, 32000};

constexpr size_t kId3HeaderBytes = kId3v2HeaderBytes;  // a footer is as long
constexpr uint8_t kId3FooterFlag = 0x10;

bool SameStream(const Mp3FrameHeader& a, const Mp3FrameHeader& b) {
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

}  // namespace

bool ParseMp3FrameHeader(const uint8_t* bytes, Mp3FrameHeader* out) {
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) return false;
    int versionBits = (bytes[1] >> 3) & 3;  // 0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
    int layerBits = (bytes[1] >> 1) & 3;    // 1 is Layer III
    int bitrateIndex = bytes[2] >> 4;
    int rateIndex = (bytes[2] >> 2) & 3;
    if (versionBits == 1 || layerBits != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    Mp3FrameHeader header;
    header.version = versionBits == 3 ? 10 : versionBits == 2 ? 20 : 25;
    header.layer = 3;
    bool mpeg1 = header.version == 10;
    header.bitrate = (mpeg1 ? kBitratesMpeg1 : kBitratesMpeg2)[bitrateIndex] * 1000;
    header.sampleRate = kRatesMpeg1[rateIndex] / (mpeg1 ? 1 : header.version == 20 ? 2 : 4);
    header.padded = (bytes[2] & 2) != 0;
    header.channels = (bytes[3] >> 6) == 3 ? 1 : 2;
    header.samplesPerFrame = mpeg1 ? 1152 : 576;
    header.frameBytes = header.samplesPerFrame / 8 * header.bitrate / header.sampleRate + (header.padded ? 1 : 0);
    *out = header;
    return true;
}

size_t Id3v2TagSize(const uint8_t* bytes, size_t size) {
    if (size < kId3HeaderBytes || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') return 0;
    // The version and its revision are never 0xFF.
    if (bytes[3] == 0xFF || bytes[4] == 0xFF) return 0;
    // The body size is four 7-bit bytes; a byte with its top bit set is no size.
    size_t body = 0;
    for (int i = 6; i < 10; ++i) {
        if (bytes[i] & 0x80) return 0;
        body = body << 7 | bytes[i];
    }
    return kId3HeaderBytes + body + ((bytes[5] & kId3FooterFlag) ? kId3HeaderBytes : 0);
}

long FindFirstMp3Frame(const uint8_t* bytes, size_t size, size_t searchLimit, Mp3FrameHeader* out) {
    for (size_t at = 0; at + kMp3HeaderBytes <= size && at < searchLimit; ++at) {
        Mp3FrameHeader header;
        if (!ParseMp3FrameHeader(bytes + at, &header)) continue;
        // A lone sync pattern in a picture or in noise is common; a frame
        // that its successor confirms is not.
        size_t next = at + size_t(header.frameBytes);
        if (next + kMp3HeaderBytes <= size) {
            Mp3FrameHeader following;
            if (!ParseMp3FrameHeader(bytes + next, &following) || !SameStream(header, following)) continue;
        }
        *out = header;
        return long(at);
    }
    return -1;
}
