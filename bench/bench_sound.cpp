// The sound system's cost on the main thread during a fight, and the
// memory of the music stream.
//
// BM_FightSoundFrame: real frames at 60 per second (the sleep between
// frames is not timed): every frame the listener follows a moving camera,
// and every sixth frame an effect starts, in turn a positioned hit, a
// weapon swing and a clash (ten starts a second, a busy fight). Reports the
// main thread's time per frame and its heap allocations per frame, counted
// by a malloc hook that counts only the main thread while a loop runs.
// Five seconds of the same fight run first, uncounted: the first playback
// of a sound uploads it to the output library and the first few overlapping
// playbacks give it its sources, once per run.
//
// BM_MusicMemory: the growth of the resident memory while a track plays,
// for a 6-second and a 5-minute MP3; the two should match.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assets/part_catalogue.h"
#include "audio/sound.h"
#include "allocation_counter.h"
#include "core/settings.h"
#include "math/random.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kFramesPerEffect = 6;
constexpr int kWarmUpFrames = 300;
const std::string kFixtures = std::string(SCUFFLER_BUILD_DIR) + "/tests/audio-fixtures/";

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

void Sleep(double seconds) {
    if (seconds <= 0) return;
    timespec t = {time_t(seconds), long(std::fmod(seconds, 1.0) * 1e9)};
    nanosleep(&t, nullptr);
}

long ResidentKilobytes() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes the heap has handed out and not had back, on every thread.
long HeapInUseKilobytes() {
    struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
}

// The output plays into nothing, at the pace of a real device.
void UseSilentDevice() {
    static bool written = false;
    if (!written) {
        std::string conf = std::string(SCUFFLER_BUILD_DIR) + "/bench/openal-null.conf";
        FILE* file = std::fopen(conf.c_str(), "w");
        if (file != nullptr) {
            std::fputs("[general]\ndrivers=null\n", file);
            std::fclose(file);
        }
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        written = true;
    }
    std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s/", SCUFFLER_DATA_DIR);
}

// One effect start of the fight's mix: in turn a hit, a weapon swing and a
// clash, each picked at random from its run as the fight picks them.
void StartFightEffect(int k, const Vec3& at) {
    const WeaponSoundInfo& info = weaponPacks[0].soundInfo;
    switch (k % 3) {
    case 0: PlaySound(SoundFirstBodyHit + Rand() % SoundBodyHitCount, at, 0, true); break;
    case 1: PlayPackSound(weaponPacks[0], info.group0First + Rand() % info.group0Count, at, 0, true); break;
    case 2: PlayPackSound(weaponPacks[0], info.group1First + Rand() % info.group1Count, at, 0, true); break;
    }
}

// One frame's sound work: the listener follows a camera circling the
// fighters, and every few frames an effect starts near them.
void FightFrame(long frame) {
    double angle = frame * 0.01;
    Vec3 eye(float(10 * std::cos(angle)), 4, float(10 * std::sin(angle))), target(0, 2, 0);
    UpdateListener(eye, target, Vec3(0, 1, 0));
    if (frame % kFramesPerEffect == 0)
        StartFightEffect(int(frame / kFramesPerEffect), Vec3(float(std::sin(frame * 0.1)), 2.5f, 0));
}

void BM_FightSoundFrame(benchmark::State& state) {
    UseSilentDevice();
    settings.soundEffects = true;
    settings.playMusic = false;
    if (!LoadPartPacks() || weaponPackCount < 1) {
        state.SkipWithError("no weapon packs in " SCUFFLER_DATA_DIR);
        return;
    }
    StartSoundSystem();
    LoadSoundEffects();
    if (!soundReady) {
        state.SkipWithError(lastSoundMessage);
        FreePartPacks();
        return;
    }
    // The warm-up: every sound once, then five seconds of fight.
    for (int id = 1; id < SoundEffectCount; ++id) PlaySound(id, Vec3(0, 2, 0), 0, true);
    for (int i = 0; i < weaponPacks[0].soundInfo.soundCount; ++i) PlayPackSound(weaponPacks[0], i, Vec3(0, 2, 0), 0, true);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        FightFrame(frame);
        Sleep(kFrameSeconds);
    }

    long frames = 0, allocations = 0;
    for (auto _ : state) {
        // The main thread's allocations only: the back end's streaming
        // thread may allocate as it likes.
        StartCountingAllocations(CountedThreads::ThisThread);
        double start = Now();
        FightFrame(frames);
        double spent = Now() - start;
        allocations += StopCountingAllocations();
        state.SetIterationTime(spent);
        ++frames;
        Sleep(kFrameSeconds - spent);
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0;
    state.counters["effect_starts_per_s"] = 60.0 / kFramesPerEffect;
    FreePartPacks();
    FreeSoundEffects();
    StopSoundSystem();
}
BENCHMARK(BM_FightSoundFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_MusicMemory(benchmark::State& state) {
    UseSilentDevice();
    const char* file = state.range(0) == 0 ? "rain.mp3" : "long.mp3";
    std::string folder = std::string(SCUFFLER_BUILD_DIR) + "/bench/music-" + file + "/";
    std::string command = "mkdir -p '" + folder + "' && cp '" + kFixtures + file + "' '" + folder + "'";
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("the MP3 fixtures are missing (build the audio tests)");
        return;
    }
    settings.soundEffects = false;
    settings.playMusic = true;
    std::snprintf(settings.musicPath, sizeof settings.musicPath, "%s", folder.c_str());
    StartSoundSystem();
    // A first track readies the decoder's tables, which every track shares.
    StartMusic();
    Sleep(0.2);
    StopMusic();
    long rssBefore = ResidentKilobytes(), rssPeak = rssBefore;
    long heapBefore = HeapInUseKilobytes(), heapPeak = heapBefore;
    for (auto _ : state) {
        StartMusic();
        // Two seconds of playing, sampled as it goes.
        for (int i = 0; i < 40; ++i) {
            Sleep(0.05);
            UpdateMusic();
            rssPeak = std::max(rssPeak, ResidentKilobytes());
            heapPeak = std::max(heapPeak, HeapInUseKilobytes());
        }
        StopMusic();
    }
    state.counters["stream_heap_kB"] = double(heapPeak - heapBefore);
    state.counters["rss_growth_kB"] = double(rssPeak - rssBefore);
    FILE* mp3 = std::fopen((folder + file).c_str(), "rb");
    long bytes = 0;
    if (mp3 != nullptr) {
        std::fseek(mp3, 0, SEEK_END);
        bytes = std::ftell(mp3);
        std::fclose(mp3);
    }
    state.counters["file_kB"] = double(bytes / 1024);
    StopSoundSystem();
}
// 0: a 6-second track, 1: a 5-minute track.
BENCHMARK(BM_MusicMemory)->Arg(0)->Arg(1)->ArgName("long")->Iterations(1)->Unit(benchmark::kMillisecond);

// Starting the next track on the main thread, in a music folder of 3000
// MP3 files: the folder is listed to count and to pick one.
void BM_StartTrackInLargeFolder(benchmark::State& state) {
    UseSilentDevice();
    std::string folder = std::string(SCUFFLER_BUILD_DIR) + "/bench/music-large/";
    std::string command = "rm -rf '" + folder + "' && mkdir -p '" + folder + "' && cd '" + folder +
                          "' && cp '" + kFixtures + "fall.mp3' track0000.mp3 && for i in $(seq 1 2999); do ln "
                          "track0000.mp3 track$(printf %04d $i).mp3; done";
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("cannot make the music folder");
        return;
    }
    settings.soundEffects = false;
    settings.playMusic = true;
    std::snprintf(settings.musicPath, sizeof settings.musicPath, "%s", folder.c_str());
    StartSoundSystem();
    for (auto _ : state) {
        StartMusic();
        state.PauseTiming();
        StopMusic();
        state.ResumeTiming();
    }
    StopSoundSystem();
}
BENCHMARK(BM_StartTrackInLargeFolder)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
