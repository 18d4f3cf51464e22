// Background music: the MP3 files of the music folder, one at a time, in
// random order without playing the same file twice in a row while there is
// a choice.
//
// The end of a track is reported on the back end's thread. That thread only
// records which stream ended; the main loop picks the record up in
// UpdateMusic and starts the next track there, so a track change never
// runs beside a stop from the OPTIONS page or the shutdown.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

#include "audio/audio_binding.h"
#include "audio/sound.h"
#include "math/random.h"
#include "platform/platform.h"
#include "core/file_path.h"
#include "core/settings.h"

uint32_t musicStream = 0;
bool musicPlaying = false;
int32_t lastTrackIndex = -1;
char trackName[260] = "";

namespace {

constexpr const char* kMusicPattern = "*.mp3";
constexpr const char* kMessageNoFiles = "No MP3 files found! Music disabled.";
constexpr const char* kMessagePickFailed = "Error selecting MP3 file!";
constexpr const char* kMessagePlayFailed = "Error playing music file!";
// Files that will not open are skipped; after this many in a row the
// folder is given up for the run.
constexpr int kMaxSkippedTracks = 8;

std::atomic<uint32_t> endedStream{0};

// On the back end's thread: nothing but the record.
void OnTrackEnd(uint32_t, AudioStream stream, uint32_t, void*) { endedStream.store(stream); }

}  // namespace

int32_t CountFiles(const char* folder, const char* pattern) {
    int found = PlatformFindFiles(folder, pattern, nullptr, 0);
    return found > 0 ? found : 0;
}

namespace {

// PickTrack, also telling how many files there were: a track start lists
// the folder twice (count, then pick), which matters in a folder of
// thousands of files.
bool PickCountedTrack(const char* folder, char* name, int nameSize, int* countOut) {
    int count = CountFiles(folder, kMusicPattern);
    *countOut = count;
    if (count <= 0) return false;
    int pick = Rand() % count;
    while (pick == lastTrackIndex && count > 1) pick = Rand() % count;
    lastTrackIndex = pick;

    // The listing is taken again, up to the picked entry only.
    char (*names)[kMaxPath] = new (std::nothrow) char[pick + 1][kMaxPath];
    if (names == nullptr) return false;
    int listed = PlatformFindFiles(folder, kMusicPattern, names, pick + 1);
    bool found = listed > pick;
    if (found) std::snprintf(name, size_t(nameSize), "%s", names[pick]);
    delete[] names;
    return found;
}

}  // namespace

bool PickTrack(const char* folder, char* name, int nameSize) {
    int count = 0;
    return PickCountedTrack(folder, name, nameSize, &count);
}

void StopMusic() {
    if (musicStream != 0 && IsAudioLibraryBound()) {
        audio.StreamStop(musicStream);
        audio.StreamFree(musicStream);
    }
    musicStream = 0;
    musicPlaying = false;
}

void StartMusic() {
    if (!settings.playMusic || musicPlaying) return;
    StopMusic();
    musicPlaying = true;
    if (!soundReady || !IsAudioLibraryBound()) return;
    for (int attempt = 0; attempt < kMaxSkippedTracks; ++attempt) {
        int count = 0;
        if (!PickCountedTrack(settings.musicPath, trackName, sizeof trackName, &count)) {
            SoundFailure(count == 0 ? kMessageNoFiles : kMessagePickFailed);
            return;
        }
        char path[kMaxPath * 2];
        if (JoinPath(path, sizeof path, settings.musicPath, trackName)) musicStream = audio.StreamCreate(0, path, 0, 0, 0);
        if (musicStream != 0) break;
        std::fprintf(stderr, "scuffler: skipping %s: not a playable MP3 file\n", path);
        if (count <= 1) break;  // nothing else to try
    }
    if (musicStream == 0) {
        SoundFailure(kMessagePlayFailed);
        return;
    }
    audio.StreamSetSync(musicStream, AudioSyncEnd, 0, OnTrackEnd, nullptr);
    audio.StreamPlay(musicStream, 0, 0);
}

void UpdateMusic() {
    uint32_t ended = endedStream.exchange(0);
    if (ended == 0 || ended != musicStream) return;  // a stopped track's late report
    musicPlaying = false;
    StartMusic();
}
