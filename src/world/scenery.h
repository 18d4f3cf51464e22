// The scenery catalogue and the current arena.
//
// Every scenery pack (.pk4) of the data folder is read once at start-up
// into a SceneryInfo record; hidden packs are removed, and packs that do
// not load, lack an export or describe an arena we cannot draw are dropped
// with a line on standard error. One arena at a time is entered: its model,
// textures, display list and the open pack live in currentScene, and the
// pack's flags become this visit's environment (sky, clouds, day, rain).
#pragma once

#include <cstdint>

#include "assets/ms3d_model.h"
#include "assets/texture.h"
#include "math/vec3.h"
#include "platform/platform.h"

constexpr int kSceneryFileNameSize = 260;
constexpr int kSceneryNameSize = 60;

struct SceneryInfo {
    char fileName[kSceneryFileNameSize] = {};
    int32_t modelId = 0;
    int32_t textureId = 0;
    float scale = 1.0f;
    uint32_t flags = 0;
    int32_t type = 0;        // 0 round, 1 rectangular, other values unbounded
    Vec3 boundary;           // already multiplied by scale
    Vec3 cameraStart;        // already multiplied by scale
    char name[kSceneryNameSize] = {};
    int32_t soundId = 0;
    int32_t animFirstFrame = 0;
    int32_t animLastFrame = 0;
    float animTimeScale = 1000.0f;
    int32_t moonTextureId = 0;  // 0: none
    // The enclosing wall, already multiplied by scale: inner radius, outer
    // radius, top height; all 0 when the arena has none.
    Vec3 enclosure;
};

enum SceneryType { SceneryRound = 0, SceneryRectangular = 1 };

// A group's bounding sphere, for skipping what is out of view, and the
// ring it fills about the arena's upright axis, for skipping what an
// enclosing wall hides.
struct GroupBounds {
    Vec3 centre;
    float radius = 0;
    float nearestAxisDistance = 0, farthestAxisDistance = 0;  // across the ground
    float lowest = 0, highest = 0;
};

struct ArenaScene {
    Ms3dModel* model = nullptr;      // owned; scaled, in model space, animated in place
    uint32_t staticList = 0;         // first of one display list per group (static groups filled), 0 when none
    GroupBounds* groupBounds = nullptr;  // owned, one per group; static groups' at load
    PlatformModule* module = nullptr;  // the open pack: the ambient sound plays from it
    MeshMaterial* textures = nullptr;  // owned, one per material
    int32_t textureCount = 0;
    uint32_t moonTexture = 0;
};

// The catalogue.
extern SceneryInfo* sceneries;
extern int32_t sceneryCount;
extern int32_t currentScenery;
// Scenery packs the last discovery left out as broken (a missing export, a
// model that is not there or does not read); the others go on without them.
extern int32_t brokenSceneryPacks;
constexpr const char* kErrorSceneryPack = "Error Loading Data!";
extern ArenaScene* currentScene;

// This visit's environment.
extern bool hasSky;
extern bool cloudsEnabled;
extern uint32_t isDaylight;  // 1 day, 0 night
extern bool isRaining;

// Builds the catalogue from the data folder and picks a random arena.
// False after the error box was shown.
bool InitSceneryCatalogue();
// The catalogue build over any folder (a path ending in '/').
bool DiscoverSceneries(const char* dataFolder);
// Reads one pack's getters into `info` (fileName set). False with a reason
// in `why` when the pack is unusable: it does not load, lacks an export or
// describes an arena that cannot be drawn. Values that are merely out of
// range are clamped and reported on standard error.
bool ReadSceneryInfo(const char* dataFolder, SceneryInfo& info, const char** why);
void FreeSceneryCatalogue();

// Arena life: InitArena on entering a match (pools, arena, sky),
// EnterArena / LeaveArena for every bout, ShutdownArena on leaving it.
void InitArena();
void EnterArena();
void LeaveArena();
void ShutdownArena();
// The arena of the next bout: never the one just played when there are two.
void ChooseNextScenery();

// The environment an arena's flags give for one visit, drawing the random
// choices from the program's generator.
struct ArenaEnvironment {
    bool hasSky = false;
    bool cloudsEnabled = false;
    uint32_t isDaylight = 1;
    bool isRaining = false;
};
ArenaEnvironment DrawEnvironment(uint32_t flags);

// The arena model of `info`, loaded from an open pack into `scene`.
// False after the error box was shown.
bool LoadArenaScene(ArenaScene& scene, const SceneryInfo& info, const char* dataFolder);
void FreeArenaScene(ArenaScene& scene);
// A group belongs to the static display list when the first vertex of its
// first triangle is unbound or on joint 0.
bool IsStaticGroup(const Ms3dModel& model, int group);
// One group under its material: colour with the material's transparency,
// its texture, blending below full opacity, sphere mapping when shiny.
void DrawArenaGroup(const ArenaScene& scene, int group);
// Its material is see-through: such groups are drawn after the sky.
bool IsBlendedGroup(const ArenaScene& scene, int group);
// The sphere around a group's triangles as they stand now.
GroupBounds MeasureGroup(const Ms3dModel& model, int group);
// Whether the arena's enclosing wall (SceneryInfo::enclosure) hides every
// point of the group from the eye (world coordinates).
bool HiddenByEnclosure(const Vec3& enclosure, const Vec3& eye, const GroupBounds& group);

// The sound side of an arena, filled in by the sound system when it runs:
// slot 0 is the arena's ambient loop, slot 6 the rain.
struct ArenaSoundHooks {
    void (*setAmbient)(PlatformModule* module, int resourceId) = nullptr;
    void (*playLooping)(int slot) = nullptr;
    void (*stop)(int slot) = nullptr;
};
extern ArenaSoundHooks arenaSound;
constexpr int kAmbientSoundSlot = 0;
constexpr int kRainSoundSlot = 6;
