// The audio back end, loaded from the data folder and bound by name. Only
// the sound system and the music use it.
#pragma once

#include "audio/audio_backend_contract.h"

struct PlatformModule;

struct AudioLibrary {
    PlatformModule* module = nullptr;
    AudioInitFn Init = nullptr;
    AudioStartFn Start = nullptr;
    AudioSet3DFactorsFn Set3DFactors = nullptr;
    AudioSetListenerFn SetListener = nullptr;
    AudioApply3DFn Apply3D = nullptr;
    AudioStreamCreateFn StreamCreate = nullptr;
    AudioStreamSetPositionFn StreamSetPosition = nullptr;
    AudioStreamPlayFn StreamPlay = nullptr;
    AudioStreamSetSyncFn StreamSetSync = nullptr;
    AudioStreamStopFn StreamStop = nullptr;
    AudioStreamFreeFn StreamFree = nullptr;
    AudioFreeFn Free = nullptr;
};

extern AudioLibrary audio;  // all null while unbound

constexpr const char* kMessageSoundStartFailed = "Error starting sound. Sound disabled.";

// Loads and binds the back end when effects or music are on. A missing
// library or export shows the start failure message and switches both off.
bool BindAudioLibrary();
bool IsAudioLibraryBound();
void UnloadAudioLibrary();

// The red ten-second message of every audio failure.
void ShowSoundMessage(const char* text);
