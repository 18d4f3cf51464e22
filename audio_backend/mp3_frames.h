// MPEG audio frame headers, read the way a player finds its way into a
// file: skip an ID3v2 tag, then look for a frame header that a second one
// follows exactly where the first frame ends. A decoder that is handed
// whole frames (the Audio Compression Manager's) needs the format of the
// first frame before it can start.
#pragma once

#include <cstddef>
#include <cstdint>

struct Mp3FrameHeader {
    int version = 0;           // 10 for MPEG-1, 20 for MPEG-2, 25 for MPEG-2.5
    int layer = 0;             // 3 for the files we play
    int bitrate = 0;           // bits per second
    int sampleRate = 0;
    int channels = 0;          // 1 or 2
    bool padded = false;
    int frameBytes = 0;        // the whole frame, header included
    int samplesPerFrame = 0;   // per channel
};

constexpr size_t kMp3HeaderBytes = 4;

// The header at `bytes` (4 bytes), or false when it is none: sync bits,
// reserved version, layer, bitrate or rate, or a free-format frame.
bool ParseMp3FrameHeader(const uint8_t* bytes, Mp3FrameHeader* out);

// The size of an ID3v2 tag at the start of `bytes` (its header, body and
// footer), 0 when there is none or its header is damaged. Its header is
// the first kId3v2HeaderBytes.
constexpr size_t kId3v2HeaderBytes = 10;
size_t Id3v2TagSize(const uint8_t* bytes, size_t size);

// Where the first Layer III frame starts within the first `searchLimit`
// bytes (a frame whose successor, if the buffer holds it, is a frame of the
// same version, layer and rate), or -1. A tag must be skipped before.
long FindFirstMp3Frame(const uint8_t* bytes, size_t size, size_t searchLimit, Mp3FrameHeader* out);
