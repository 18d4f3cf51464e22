// Stream handles shared by the audio back ends: the low byte is the slot in
// the back end's stream table, the rest a generation count, so a handle
// kept after its stream was freed never reaches the stream that took the
// slot next.
#pragma once

#include "audio/audio_backend_contract.h"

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
