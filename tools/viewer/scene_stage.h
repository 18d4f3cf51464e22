// A fight scene staged without the fight: an arena entered in a chosen
// weather, two fighters standing in the ring at fight distance, a camera
// shot, and a frame drawn the way a match frame draws it, at any shadow
// detail. The viewer's scene pictures and the world benchmark use it.
#pragma once

#include <cstdint>

#include "characters/character.h"

enum StageWeather { StageDay, StageNight, StageDayRain, StageNightRain, StageWeatherCount };
constexpr int kShotCameraStart = -2;  // besides the fight shots of world/camera.h

const char* StageWeatherName(int weather);
const char* StageShotName(int shot);
const char* StageDetailName(int detail);
// Whether an arena's flags can give this weather.
bool StageWeatherAllowed(uint32_t flags, int weather);

// The program's sky and effect pictures and the scenery catalogue of
// settings.dataPath. False with a message.
bool OpenStage();
void CloseStage();

// Two fighters of these specs, built for the detail (HIGH keeps shadow
// records), standing in stance 2.5 units apart facing each other.
bool BuildStageFighters(CharacterModel fighters[2], const CharacterSpec& first, const CharacterSpec& second,
                        int shadowDetail);
void FreeStageFighters(CharacterModel fighters[2]);

// Enters arena `scenery` (the first call also makes the pools and sky) in
// the weather, with the random generator seeded for a repeatable sun.
bool EnterStageArena(int scenery, int weather, uint32_t seed);
void LeaveStage();
// Lets game time run: rain falls and lands, the arena's parts move.
void SettleStage(double seconds);
// Puts the camera in `shot` and lets it ease there.
void AimStageCamera(int shot, CharacterModel fighters[2]);

// One frame as a match draws it: camera (moved on by `dt` when asked),
// frustum, world, fighters with their shadows (none for a detail below LOW,
// as the shadow benchmark's frame without them). `dt` is the frame's time.
void DrawStageFrame(CharacterModel fighters[2], int shadowDetail, bool stencil, int width, int height, double dt,
                    bool moveCamera);
