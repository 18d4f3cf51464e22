// How the audio back ends end their streams, the same on every device. The
// back end's thread looks at every playing stream once a pass, with the
// back end's lock held: a stream that has played to its end stops counting
// as playing and frees itself when it was made to, and its end notification
// waits until the lock is released, so that a notification may call back
// into the back end (the music starts its next track from there).
#pragma once

#include "audio/audio_backend_contract.h"

struct EndNotice {
    AudioSyncProc proc;
    uint32_t sync;
    AudioStream stream;
    void* user;
};

// The notices of one pass: a stream ends at most once in it.
template <int N>
struct EndNotices {
    EndNotice notices[N];
    int count = 0;
};

// With the lock held. `ended(stream)` does the device's part for a playing
// stream (feeding a file stream, stopping one that is done) and tells
// whether it has played to its end; `release(stream)` frees a stream.
template <typename Stream, int N, typename Ended, typename Release>
void CollectEndedStreams(Stream (&streams)[N], EndNotices<N>* pending, Ended ended, Release release) {
    for (Stream& stream : streams) {
        if (stream.handle == 0 || !stream.playing || !ended(stream)) continue;
        stream.playing = false;
        if (stream.endProc != nullptr)
            pending->notices[pending->count++] = {stream.endProc, stream.endSync, stream.handle, stream.endUser};
        if (stream.autoFree) release(stream);
    }
}

// With the lock released.
template <int N>
void SendEndNotices(const EndNotices<N>& pending) {
    for (int i = 0; i < pending.count; ++i) {
        const EndNotice& notice = pending.notices[i];
        notice.proc(notice.sync, notice.stream, 0, notice.user);
    }
}

// The one notification a stream can carry: its end. Returns the sync's
// number, 0 when refused (no stream, another kind, no procedure).
template <typename Stream>
uint32_t SetEndNotice(Stream* stream, uint32_t type, AudioSyncProc proc, void* user) {
    if (stream == nullptr || type != AudioSyncEnd || proc == nullptr) return 0;
    stream->endProc = proc;
    stream->endUser = user;
    stream->endSync = 1;
    return stream->endSync;
}
