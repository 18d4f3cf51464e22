// The contract between the program and its audio back end, the shared
// library "scuffler-audio" in the data folder (".so" or ".dll" by system). The program loads it at
// run time and binds these exports by name; nothing links against it. This
// header is shared by both sides.
//
// Coordinates: positions and directions are given in a left-handed frame
// (x right, y up, z forward). The program passes its right-handed world
// coordinates unchanged and a listener "front" that points from the
// camera's target back to its eye; together the two mirrorings put a sound
// left of the camera in the left channel.
//
// Streams are small integer handles, 0 meaning none. A handle stays unique
// after its stream is freed, so a stale handle never reaches a newer
// stream. Every call is made from the program's main thread, except that an
// end notification runs on the back end's own thread.
#pragma once

#include <cstdint>

#if defined(__GNUC__)
#define AUDIO_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define AUDIO_EXPORT extern "C"
#endif

constexpr const char* kAudioLibraryBaseName = "scuffler-audio";  // and the system's library suffix

struct AudioVec3 {
    float x, y, z;
};

typedef uint32_t AudioStream;

// AudioInit flags.
enum : uint32_t { AudioInit3D = 4 };

// AudioStreamCreate flags.
enum : uint32_t {
    AudioStreamMono = 2,          // mix a stereo sound down to one channel
    AudioStream3D = 8,            // placed in space (needs mono)
    AudioStreamAutoFree = 0x40000, // frees itself when it ends or is stopped
};

// AudioStreamPlay flags.
enum : uint32_t { AudioPlayLoop = 4 };

// AudioStreamSetSync types.
enum : uint32_t { AudioSyncEnd = 2 };

// Called once on the back end's thread when a stream reaches its end.
typedef void (*AudioSyncProc)(uint32_t sync, AudioStream stream, uint32_t data, void* user);

// Opens the output device (-1: the default one). Non-zero on success.
typedef int32_t (*AudioInitFn)(int32_t device, uint32_t frequency, uint32_t flags, void* window);
// Starts the output; non-zero on success.
typedef int32_t (*AudioStartFn)();
// Distance unit in metres, roll-off as a fraction of the real world's, and
// the Doppler factor; a negative value leaves that factor as it is.
typedef int32_t (*AudioSet3DFactorsFn)(float distance, float rolloff, float doppler);
// The listener for the next AudioApply3D; null pointers leave a value as it is.
typedef int32_t (*AudioSetListenerFn)(const AudioVec3* position, const AudioVec3* velocity,
                                      const AudioVec3* front, const AudioVec3* top);
typedef void (*AudioApply3DFn)();
// A stream from memory (fromMemory non-zero: source is a RIFF WAVE image of
// `length` bytes, which must outlive the stream) or from a file (source is
// a path to an MP3 file, offset and length 0). 0 on failure.
typedef AudioStream (*AudioStreamCreateFn)(int32_t fromMemory, const void* source, uint64_t offset,
                                           uint64_t length, uint32_t flags);
typedef int32_t (*AudioStreamSetPositionFn)(AudioStream stream, const AudioVec3* position,
                                            const AudioVec3* orientation, const AudioVec3* velocity);
// Plays from the current position (or from the start when `flush`).
typedef int32_t (*AudioStreamPlayFn)(AudioStream stream, int32_t flush, uint32_t flags);
// Returns a non-zero sync handle.
typedef uint32_t (*AudioStreamSetSyncFn)(AudioStream stream, uint32_t type, uint64_t param,
                                         AudioSyncProc proc, void* user);
typedef int32_t (*AudioStreamStopFn)(AudioStream stream);
typedef void (*AudioStreamFreeFn)(AudioStream stream);
typedef int32_t (*AudioFreeFn)();

// Export names.
constexpr const char* kAudioExportInit = "AudioInit";
constexpr const char* kAudioExportStart = "AudioStart";
constexpr const char* kAudioExportSet3DFactors = "AudioSet3DFactors";
constexpr const char* kAudioExportSetListener = "AudioSetListener";
constexpr const char* kAudioExportApply3D = "AudioApply3D";
constexpr const char* kAudioExportStreamCreate = "AudioStreamCreate";
constexpr const char* kAudioExportStreamSetPosition = "AudioStreamSetPosition";
constexpr const char* kAudioExportStreamPlay = "AudioStreamPlay";
constexpr const char* kAudioExportStreamSetSync = "AudioStreamSetSync";
constexpr const char* kAudioExportStreamStop = "AudioStreamStop";
constexpr const char* kAudioExportStreamFree = "AudioStreamFree";
constexpr const char* kAudioExportFree = "AudioFree";
