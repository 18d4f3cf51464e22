// Characters: a fighter (or the customisation preview) assembled from four
// part meshes of the part packs, dressed in the program's skin textures and
// driven by one of the two shared animation skeletons.
//
// Start-up loads the skin textures and both skeletons once
// (LoadCharacterResources); a character is then built from a CharacterSpec,
// animated and skinned every frame (pose.h), its hair and chest swung by
// soft bodies (soft_body.h) and drawn (character_draw.h).
//
// Needs: assets (models, textures, the part catalogues), core (errors,
// settings, the frame clock) and math; GL for drawing.
#pragma once

#include <cstdint>

#include "assets/ms3d_model.h"
#include "characters/part_mesh.h"
#include "math/matrix4.h"
#include "math/quaternion.h"
#include "math/vec3.h"

struct JointPose;
struct SoftBody;

// Skeleton joints the character code refers to.
enum CharacterJoint {
    JointNeck = 15, JointHead = 16,
    JointEyelidLeftUpper = 44, JointEyelidLeftLower = 45,
    JointEyelidRightUpper = 47, JointEyelidRightLower = 48,
    JointChestLeft = 51, JointChestRight = 52,
    JointGripLeft = 53, JointGripRight = 54, JointSwordTip = 55,
    FirstSoftJoint = 56,
};

struct SkeletonJoint {
    int32_t parent = -1;
    uint8_t flags = 0;
    Vec3 rotation;  // bind rotation, degrees
    Vec3 position;  // bind position
    Matrix4 relative;
    Matrix4 absolute;
    int32_t rotationKeyCount = 0;
    int32_t translationKeyCount = 0;
    Ms3dKeyframe* rotationKeys = nullptr;     // times in milliseconds, values in radians
    Ms3dKeyframe* translationKeys = nullptr;  // times in milliseconds, values scaled
    Quaternion* keyQuaternions = nullptr;     // one per rotation key
    Quaternion bindQuaternion;
    Matrix4 bindMatrix;
};

struct CharacterSkeleton {
    int32_t jointCount = 0;
    SkeletonJoint* joints = nullptr;
    int32_t totalFrames = 0;
    float framesPerSecond = 0;
    float totalTime = 0;  // milliseconds
};

// Which parts make up a character: indices into the part-pack catalogues.
struct CharacterSpec {
    int32_t skinTone = 0;  // 0 light, 1 medium, 2 dark
    int32_t eyeColour = 0;
    int32_t lipColour = 0;
    int32_t headPack = 0, headModel = 0, headTexture = 0;
    int32_t topPack = 0, topModel = 0, topTexture = 0;
    int32_t bottomPack = 0, bottomModel = 0, bottomTexture = 0;
    int32_t weaponPack = 0, weaponModel = 0, weaponTexture = 0;
};

class CharacterModel {
  public:
    CharacterSkeleton* skeleton = nullptr;  // shared, not owned
    JointPose* poses = nullptr;             // one per skeleton joint
    PartMesh* head = nullptr;
    PartMesh* top = nullptr;
    PartMesh* bottom = nullptr;
    PartMesh* weapon = nullptr;
    bool softBodySnap = true;  // move the soft bodies rigidly for one update
    SoftBody* chestLeft = nullptr;
    SoftBody* chestRight = nullptr;
    CharacterSpec spec;
    float currentTime = 0;
    bool loop = false;
    float timeScale = 1000;
    float clipStart = 0;
    float clipEnd = 0;
    bool blending = false;
    float blend = 0;
    float blendRate = 4.0f;
    Vec3 position;
    Vec3 forward;
    Vec3 angles;
    Matrix4 orientation;
    bool blinkClosing = true;
    float blinkTimer = 0;   // seconds
    float eyelidAngle = 0;  // degrees
};

// The two shared skeletons: 0 plays the fight moves, 1 the poses of the
// customisation pages. Built by LoadCharacterResources.
constexpr int kSkeletonCount = 2;
constexpr int kFightSkeleton = 0;
constexpr int kPreviewSkeleton = 1;
constexpr int kFightSkeletonModelId = 101;
constexpr int kPreviewSkeletonModelId = 132;
constexpr float kCharacterScale = 0.02f;
extern CharacterSkeleton* skeletons;

// The skin texture set in the texture table, by skin tone or colour choice.
int SkinTextureSlot(int skinTone);
int TeethTextureSlot();
int EyeTextureSlot(int eyeColour);
int LipTextureSlot(int lipColour);
int HandTextureSlot(int skinTone);
int FootTextureSlot(int skinTone);

// Start-up and shutdown of the character resources (Initialize and
// Deinitialize). Errors go through ShowError; false when one was shown.
bool LoadCharacterResources();
void FreeCharacterResources();

bool BuildSkeleton(CharacterSkeleton& skeleton, int modelId, float scale);
void FreeSkeleton(CharacterSkeleton& skeleton);

// Builds the poses and the four part meshes of a model whose spec is set.
// The caller then starts a clip, runs one UpdatePose and creates the soft
// bodies (CreateCharacterSoftBodies), in that order.
bool BuildCharacter(CharacterModel& model, CharacterSkeleton* skeleton, float scale);
// Releases what the character owns; the skeleton is shared and stays.
void FreeCharacter(CharacterModel& model);

constexpr const char* kErrorLoadData = "Unable to load data!";
