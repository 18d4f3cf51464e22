// Streams as every audio back end keeps them: a table of stream records,
// each starting with the same basics, named by handles whose low byte is
// the slot in the table and the rest a generation count, so a handle kept
// after its stream was freed never reaches the stream that took the slot
// next.
#pragma once

#include "audio/audio_backend_contract.h"
#include "mp3_decoder.h"

// What the contract knows of a stream; a back end's record adds its
// device's own part.
struct StreamBasics {
    AudioStream handle = 0;  // 0: the slot is free
    bool fromFile = false;
    bool autoFree = false;
    bool positioned = false;
    bool playing = false;    // started and not stopped or ended
    AudioSyncProc endProc = nullptr;
    void* endUser = nullptr;
    uint32_t endSync = 0;
    // File streams only.
    Mp3Decoder* decoder = nullptr;
    bool decoderDone = false;
    bool primed = false;     // the first sound is in the device's buffers
};

// The stream a handle names, or null when it is 0, stale or never was.
template <typename Stream, int N>
Stream* FindStreamByHandle(Stream (&streams)[N], AudioStream handle) {
    static_assert(N <= 256, "the slot is the handle's low byte");
    if (handle == 0) return nullptr;
    Stream& stream = streams[(handle & 0xFF) % N];
    return stream.handle == handle ? &stream : nullptr;
}

// A free slot, reset and given a new handle; null when every slot is taken.
template <typename Stream, int N>
Stream* TakeFreeStream(Stream (&streams)[N], uint32_t* generation) {
    for (int i = 0; i < N; ++i) {
        Stream& stream = streams[i];
        if (stream.handle != 0) continue;
        stream = Stream();
        if (++*generation == 0x1000000) *generation = 1;
        stream.handle = *generation << 8 | uint32_t(i);
        return &stream;
    }
    return nullptr;
}

// A new file stream decoding the MP3 file open on `fd`, which it takes
// over; null when the file does not decode or every slot is taken. Music
// plays beside the listener, never placed in the world.
template <typename Stream, int N>
Stream* TakeFileStream(Stream (&streams)[N], uint32_t* generation, int fd, uint32_t flags) {
    Mp3Decoder* decoder = OpenMp3(fd);
    if (decoder == nullptr) return nullptr;
    Stream* stream = TakeFreeStream(streams, generation);
    if (stream == nullptr) {
        CloseMp3(decoder);
        return nullptr;
    }
    stream->fromFile = true;
    stream->decoder = decoder;
    stream->autoFree = (flags & AudioStreamAutoFree) != 0;
    stream->positioned = false;
    return stream;
}
