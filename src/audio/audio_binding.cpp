// Binding the audio back end: load "scuffler-audio" (.so, .dll) from the data
// folder only when some sound is wanted, and take every operation by name.
// A library that is missing or lacks any one operation is no back end.
#include "audio/audio_binding.h"

#include <cstdio>

#include "audio/sound.h"
#include "platform/platform.h"
#include "core/file_path.h"
#include "core/settings.h"

// Holds the one table through which the sound system and the music call the back end.
// BindAudioLibrary fills a local table through BindAll and publishes it only when complete, so a
// non-null audio.module means that every function pointer is set. UnloadAudioLibrary takes the
// table back to all null.
AudioLibrary audio;
char lastSoundMessage[128] = "";

namespace {

constexpr float kMessageRed[3] = {1.0f, 0.0f, 0.0f};
constexpr float kMessageSeconds = 10.0f;
constexpr int kMessageSize = 32;

SoundMessageSink messageSink = nullptr;

// Fn is deduced from the table field, so the cast gives the export the signature declared in the
// contract; only the name is looked up at run time.
template <typename Fn>
bool Bind(PlatformModule* module, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(PlatformFindExport(module, name));
    return out != nullptr;
}

// Stops at the first export not found and leaves the later fields null, so a table that fails here
// must be dropped.
bool BindAll(AudioLibrary& lib) {
    return Bind(lib.module, kAudioExportInit, lib.Init) && Bind(lib.module, kAudioExportStart, lib.Start) &&
           Bind(lib.module, kAudioExportSet3DFactors, lib.Set3DFactors) &&
           Bind(lib.module, kAudioExportSetListener, lib.SetListener) &&
           Bind(lib.module, kAudioExportApply3D, lib.Apply3D) &&
           Bind(lib.module, kAudioExportStreamCreate, lib.StreamCreate) &&
           Bind(lib.module, kAudioExportStreamSetPosition, lib.StreamSetPosition) &&
           Bind(lib.module, kAudioExportStreamPlay, lib.StreamPlay) &&
           Bind(lib.module, kAudioExportStreamSetSync, lib.StreamSetSync) &&
           Bind(lib.module, kAudioExportStreamStop, lib.StreamStop) &&
           Bind(lib.module, kAudioExportStreamFree, lib.StreamFree) && Bind(lib.module, kAudioExportFree, lib.Free);
}

}  // namespace

void SetSoundMessageSink(SoundMessageSink sink) { messageSink = sink; }

void ShowSoundMessage(const char* text) {
    // The kept copy is cut to 127 characters; the sink gets the full text.
    std::snprintf(lastSoundMessage, sizeof lastSoundMessage, "%s", text);
    if (messageSink != nullptr)
        messageSink(text, kMessageRed[0], kMessageRed[1], kMessageRed[2], kMessageSeconds, kMessageSize);
    else
        std::fprintf(stderr, "scuffler: %s\n", text);
}

bool IsAudioLibraryBound() { return audio.module != nullptr; }

bool BindAudioLibrary() {
    // Tested before the bound check: with both switches off the result is false even while the
    // library is loaded.
    if (!settings.soundEffects && !settings.playMusic) return false;
    if (IsAudioLibraryBound()) return true;
    char path[kMaxPath * 2];
    AudioLibrary lib;
    char name[64];
    std::snprintf(name, sizeof name, "%s%s", kAudioLibraryBaseName, PlatformLibrarySuffix());
    // A path that does not fit takes the same failure route as a library that does not load.
    lib.module = JoinPath(path, sizeof path, settings.dataPath, name) ? PlatformLoadModule(path) : nullptr;
    if (lib.module == nullptr || !BindAll(lib)) {
        if (lib.module != nullptr) PlatformFreeModule(lib.module);
        ShowSoundMessage(kMessageSoundStartFailed);
        // With both switches off, later calls return at the first test instead of repeating the
        // message.
        settings.playMusic = false;
        settings.soundEffects = false;
        return false;
    }
    audio = lib;
    return true;
}

// Does not shut the back end down: ShutDownBackend calls audio.Free first, while that pointer
// still leads into a loaded module.
void UnloadAudioLibrary() {
    if (audio.module != nullptr) PlatformFreeModule(audio.module);
    audio = AudioLibrary();
}
