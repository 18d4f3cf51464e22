// Sound and music: what the rest of the program calls.
//
// Effects play straight from resource memory: the program's 21 "WAVE"
// resources 200..220, the current arena's ambient sound and the weapon
// packs' sounds, optionally placed in the world around a listener that
// follows the camera. Music is the user's MP3 files, one after another in
// random order. Every call is safe at any time: with sound switched off,
// failed or never started, it does nothing, so callers never check.
//
// Audio problems never stop the program: they show a red message for ten
// seconds and switch all audio off for the rest of the run (the OPTIONS
// page may switch it on again).
//
// Needs: assets (resource bytes, weapon packs), core (settings, errors)
// and the audio back end in the data folder, bound at run time.
#pragma once

#include <cstdint>

#include "math/vec3.h"

struct PlatformModule;
struct WeaponPackInfo;

// One playable sound: a WAVE image in some module's resource memory.
struct SoundSlot {
    const void* data = nullptr;
    uint32_t size = 0;
    uint32_t lastStream = 0;  // the latest playback, 0 when none
};

// Effect ids (slot k holds the program's WAVE resource 199 + k).
enum SoundEffect {
    SoundAmbient = 0,       // the current arena's ambience (looping)
    SoundFirstBodyHit = 1,  // 1..5: a blade or a kick landing
    SoundBodyHitCount = 5,
    SoundBack = 3,          // also the menu's back/escape sound
    SoundRain = 6,          // looping while it rains
    SoundStep = 7,          // moves 2 to 5: footwork
    SoundFirstFall = 8,     // 8, 9: a body hitting the ground
    SoundFallCount = 2,
    SoundFirstMenuAct = 10, // 10..15: acting on a menu item
    SoundMenuActCount = 6,
    SoundFirstMenuMove = 16,  // 16..20: moving between menu items
    SoundMenuMoveCount = 5,
    SoundBeheading = 21,    // loaded with the others
    SoundEffectCount = 22,
};

enum MenuSound { MenuSoundMove, MenuSoundAct, MenuSoundBack };

extern bool soundReady;     // the back end is bound, initialised and started
extern bool effectsLoaded;  // the effect table was filled

// Start-up, shutdown and the OPTIONS page.
void StartSoundSystem();
void StopSoundSystem();
void SoundFailure(const char* text);
void LoadSoundEffects();
void FreeSoundEffects();
void LoadPackSounds(WeaponPackInfo& pack);
void FreePackSounds(WeaponPackInfo& pack);  // stops its sounds and frees its table
// "SOUND FX" and "MUSIC" switched on or off in the OPTIONS page.
void SwitchSoundEffects(bool on);
void SwitchMusic(bool on);

// The arena's ambient sound becomes effect 0 (nothing when module is null).
void SetAmbientSound(PlatformModule* module, int resourceId);

// Plays effect `id` (0..21); a negative `loop` repeats until stopped.
// Every call is a new playback; earlier ones go on and end by themselves.
void PlaySound(int id, const Vec3& position, int loop, bool positioned);
// Stops the latest playback of effect `id`.
void StopSound(int id);
void PlayPackSound(WeaponPackInfo& pack, int index, const Vec3& position, int loop, bool positioned);
void StopPackSound(WeaponPackInfo& pack, int index);

// The menus' one call per key: a random sound of the kind, not placed.
// (The fight plays its sounds with PlaySound and PlayPackSound, positioned,
// once; it picks the sound itself.)
void PlayMenuSound(MenuSound kind);

// The listener at the camera: called each frame by the scene drawing.
void UpdateListener(const Vec3& eye, const Vec3& target, const Vec3& up);

// Music.
extern uint32_t musicStream;
extern bool musicPlaying;
extern int32_t lastTrackIndex;
extern char trackName[260];
void StartMusic();
void StopMusic();
bool PickTrack(const char* folder, char* name, int nameSize);
int32_t CountFiles(const char* folder, const char* pattern);
// Called once a frame on the main thread: starts the next track when the
// back end reported the end of the current one.
void UpdateMusic();

// Where audio problems are shown. The front end points this at its message
// banner; until then they go to standard error.
typedef void (*SoundMessageSink)(const char* text, float red, float green, float blue, float seconds, int size);
void SetSoundMessageSink(SoundMessageSink sink);
extern char lastSoundMessage[128];  // kept for tests
