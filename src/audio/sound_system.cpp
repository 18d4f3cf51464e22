// The sound system and the sound effects: starting and stopping the
// output, the effect table over the program's WAVE resources, the arena's
// ambient slot, the weapon packs' tables and the listener.
//
// Nothing is copied: a slot points into the resource memory of the module
// that owns the sound (the program, the current scenery pack, a weapon
// pack), which stays loaded while the slot is in use.
#include <new>

#include "assets/pack_contract.h"
#include "assets/part_catalogue.h"
#include "audio/audio_binding.h"
#include "audio/sound.h"
#include "math/random.h"
#include "platform/platform.h"
#include "core/error_report.h"
#include "core/settings.h"

bool soundReady = false;
bool effectsLoaded = false;

namespace {

constexpr int kFirstEffectResource = 199;  // slot k holds resource 199 + k
constexpr uint32_t kOutputRate = 44100;
constexpr float kDistanceFactor = 1.0f;
constexpr float kRolloffFactor = 0.1f;
constexpr float kDopplerUnchanged = -1.0f;

constexpr const char* kMessageDeviceFailed = "Can't initialize sound device!";
constexpr const char* kMessageNoMemory = "Unable to allocate memory!";

SoundSlot* effectTable = nullptr;

AudioVec3 ToAudio(const Vec3& v) { return {v.x, v.y, v.z}; }

void FillSlot(SoundSlot& slot, PlatformModule* module, int resourceId) {
    uint32_t size = 0;
    const void* data = module != nullptr ? PlatformFindResource(module, kResourceWave, resourceId, &size) : nullptr;
    slot.data = data;
    slot.size = data != nullptr ? size : 0;
}

// The common playback of an effect slot.
void PlaySlot(SoundSlot& slot, const Vec3& position, int loop, bool positioned) {
    uint32_t flags = AudioStreamAutoFree;
    if (positioned) flags |= AudioStream3D | AudioStreamMono;
    AudioStream stream = slot.data != nullptr ? audio.StreamCreate(1, slot.data, 0, slot.size, flags) : 0;
    if (stream != 0 && positioned) {
        AudioVec3 at = ToAudio(position);
        audio.StreamSetPosition(stream, &at, nullptr, nullptr);
    }
    slot.lastStream = stream;
    if (stream != 0) audio.StreamPlay(stream, 0, loop < 0 ? uint32_t(AudioPlayLoop) : 0u);
}

void StopSlot(SoundSlot& slot) {
    if (slot.lastStream == 0) return;
    audio.StreamStop(slot.lastStream);
    audio.StreamFree(slot.lastStream);
}

bool CanPlay() { return settings.soundEffects && soundReady && IsAudioLibraryBound(); }

// Handles die with the back end: forget them, so that none can reach a
// stream of a later start.
void ForgetStreams() {
    if (effectTable != nullptr)
        for (int i = 0; i < SoundEffectCount; ++i) effectTable[i].lastStream = 0;
    for (int p = 0; p < weaponPackCount && weaponPacks != nullptr; ++p) {
        WeaponPackInfo& pack = weaponPacks[p];
        if (pack.sounds == nullptr) continue;
        for (int i = 0; i < pack.soundInfo.soundCount; ++i) pack.sounds[i].lastStream = 0;
    }
    musicStream = 0;
}

void ShutDownBackend() {
    if (IsAudioLibraryBound()) audio.Free();
    ForgetStreams();
    UnloadAudioLibrary();
    soundReady = false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Start and stop
// ---------------------------------------------------------------------------

void StartSoundSystem() {
    if (!settings.soundEffects && !settings.playMusic) return;
    if (soundReady) return;
    if (!BindAudioLibrary()) return;
    if (audio.Init(-1, kOutputRate, AudioInit3D, nullptr) == 0) {
        SoundFailure(kMessageDeviceFailed);
        return;
    }
    audio.Start();
    // A restarted back end begins with its own roll-off: the game's factors
    // go with every start, not only with the first loading of the effects.
    audio.Set3DFactors(kDistanceFactor, kRolloffFactor, kDopplerUnchanged);
    soundReady = true;
}

void SoundFailure(const char* text) {
    ShowSoundMessage(text);
    ShutDownBackend();
    settings.playMusic = false;
    settings.soundEffects = false;
}

void StopSoundSystem() {
    if (!settings.soundEffects && !settings.playMusic && !IsAudioLibraryBound()) return;
    StopMusic();
    ShutDownBackend();
}

// ---------------------------------------------------------------------------
// Effect tables
// ---------------------------------------------------------------------------

void LoadSoundEffects() {
    if (!settings.soundEffects || !soundReady) return;
    if (effectTable == nullptr) {
        effectTable = new (std::nothrow) SoundSlot[SoundEffectCount];
        if (effectTable == nullptr) {
            ShowError(kMessageNoMemory);
            return;
        }
    }
    PlatformModule* program = PlatformProgramModule();
    for (int k = 1; k < SoundEffectCount; ++k) FillSlot(effectTable[k], program, kFirstEffectResource + k);
    LoadWeaponSounds();
    effectsLoaded = true;
}

void FreeSoundEffects() {
    if (effectTable == nullptr) return;
    for (int i = 0; i < SoundEffectCount; ++i) StopSound(i);
    delete[] effectTable;
    effectTable = nullptr;
}

void LoadPackSounds(WeaponPackInfo& pack) {
    if (!settings.soundEffects || !soundReady || pack.sounds != nullptr) return;
    int count = pack.soundInfo.soundCount;
    if (count <= 0) return;
    pack.sounds = new (std::nothrow) SoundSlot[count];
    if (pack.sounds == nullptr) {
        ShowError(kMessageNoMemory);
        return;
    }
    for (int i = 0; i < count; ++i) FillSlot(pack.sounds[i], pack.module, pack.soundInfo.firstSoundId + i);
}

void FreePackSounds(WeaponPackInfo& pack) {
    if (pack.sounds == nullptr) return;
    for (int i = 0; i < pack.soundInfo.soundCount; ++i) StopPackSound(pack, i);
    delete[] pack.sounds;
    pack.sounds = nullptr;
}

void SetAmbientSound(PlatformModule* module, int resourceId) {
    if (!settings.soundEffects || effectTable == nullptr || module == nullptr) return;
    FillSlot(effectTable[SoundAmbient], module, resourceId);
}

// ---------------------------------------------------------------------------
// Playing
// ---------------------------------------------------------------------------

void PlaySound(int id, const Vec3& position, int loop, bool positioned) {
    if (!CanPlay() || effectTable == nullptr || id < 0 || id >= SoundEffectCount) return;
    PlaySlot(effectTable[id], position, loop, positioned);
}

void StopSound(int id) {
    if (!settings.soundEffects || !IsAudioLibraryBound() || effectTable == nullptr) return;
    if (id < 0 || id >= SoundEffectCount) return;
    StopSlot(effectTable[id]);
}

void PlayPackSound(WeaponPackInfo& pack, int index, const Vec3& position, int loop, bool positioned) {
    if (!CanPlay() || pack.sounds == nullptr || index < 0 || index >= pack.soundInfo.soundCount) return;
    PlaySlot(pack.sounds[index], position, loop, positioned);
}

void StopPackSound(WeaponPackInfo& pack, int index) {
    if (!settings.soundEffects || !IsAudioLibraryBound() || pack.sounds == nullptr) return;
    if (index < 0 || index >= pack.soundInfo.soundCount) return;
    StopSlot(pack.sounds[index]);
}

void PlayMenuSound(MenuSound kind) {
    switch (kind) {
    case MenuSoundBack: PlaySound(SoundBack, Vec3(), 0, false); break;
    case MenuSoundMove: PlaySound(SoundFirstMenuMove + Rand() % SoundMenuMoveCount, Vec3(), 0, false); break;
    case MenuSoundAct: PlaySound(SoundFirstMenuAct + Rand() % SoundMenuActCount, Vec3(), 0, false); break;
    }
}

void UpdateListener(const Vec3& eye, const Vec3& target, const Vec3& up) {
    if (!settings.soundEffects || !soundReady || !IsAudioLibraryBound()) return;
    // Front points from the target back to the eye; see the back end's
    // contract for why that places the left on the left.
    Vec3 front = eye - target;
    if (Length(front) > 0) front = Normalise(front);
    AudioVec3 position = ToAudio(eye), velocity = {0, 0, 0}, facing = ToAudio(front), top = ToAudio(up);
    audio.SetListener(&position, &velocity, &facing, &top);
    audio.Apply3D();
}

// ---------------------------------------------------------------------------
// The OPTIONS page's switches
// ---------------------------------------------------------------------------

void SwitchSoundEffects(bool on) {
    settings.soundEffects = on;
    if (!on) return;  // what plays now ends by itself; nothing new starts
    StartSoundSystem();
    if (!effectsLoaded) LoadSoundEffects();
}

void SwitchMusic(bool on) {
    settings.playMusic = on;
    if (!on) {
        StopMusic();
        return;
    }
    StartSoundSystem();
    StartMusic();
}
