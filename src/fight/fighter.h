// A fighter: an assembled character plus everything that makes it a
// combatant (the move it performs, health, score, the weapon's strike
// segment and trail, the computer player's memory), and the per-frame move
// state machine that drives it.
//
// The simulation reads no window and no GL: drawing reads the fighter,
// never the other way round. Each frame runs UpdateFighter, then
// UpdateFighterPose, with the step in scaledDelta (game time).
#pragma once

#include <cstdint>

#include "characters/character.h"
#include "math/matrix4.h"
#include "math/vec3.h"

// Joints of the body skeleton that the fight refers to, by their names in
// the model.
enum FightJoint : int32_t {
    JointRoot = 0,
    JointPelvis = 1,
    JointLegUpperL = 2,
    JointLegUpperR = 3,
    JointLegLowerL = 4,
    JointLegLowerR = 5,
    JointFootL = 6,
    JointFootR = 7,
    JointToeR = 9,
    JointSpine1 = 10,
    JointSpine2 = 11,
    JointSpine5 = 14,
    JointArmUpperL = 17,
    JointArmUpperR = 18,
    JointArmLowerL = 19,
    JointArmLowerR = 20,
    JointHandL = 21,
    JointHandR = 22,
    JointEyeR = 46,
    JointHeadTop = 50,
    JointHeldR = 54,  // the weapon hand's grip
    JointTip = 55,    // the sword tip
    kFightJointCount = 56,
};

constexpr int kTrailPairs = 10;
constexpr int kStartHealth = 12;

class Fighter : public CharacterModel {
  public:
    int32_t move = 1;
    int32_t previousMove = 1;
    bool holding = false;  // the current move loops; cleared to let it run out
    int32_t health = kStartHealth;  // 0 or less: dead; -1 after a beheading
    bool headSevered = false;
    float spurtTimer = 0.1f;
    Vec3 headPosition;
    Vec3 headVelocity;
    Matrix4 headMatrix;
    Vec3 headSpin;           // degrees per second about x, y, z
    Vec3 rootReference;      // (x, 0, z) of the root in the stance pose, model space
    Fighter* opponent = nullptr;  // not owned
    Vec3 weaponSegment[2];   // grip and tip, world space, after the last pose update
    Vec3 trail[2 * kTrailPairs];  // (base, tip) pairs, newest first
    float trailTimer = 0;
    Vec3* jointPositions = nullptr;  // owned: one world position per joint
    int32_t jointPositionCount = 0;
    int32_t loopSound = -1;  // replayed at each loop restart; in a death fall, -1: fall sound due
    bool isComputer = false;
    int32_t aggression = 5;
    float thinkTimer = 0;
    float clashTimer = -1;  // positive while a parry freezes both fighters
    float displayedHealthBar = 0;
    int32_t score = 0;
    double displayedScore = 0;
};

// Allocates a fighter with its creation values; null when memory ran out.
// The creator sets isComputer and calls SetupFighter.
Fighter* CreateFighter();
// Builds the character from spec, or from random parts when spec is null.
// Errors go through ShowError; false when one was shown.
bool SetupFighter(Fighter* f, const CharacterSpec* spec);
void FreeFighter(Fighter* f);

void SetMove(Fighter* f, int move);
void PlayClip(Fighter* f, int firstFrame, int lastFrame, double rate, bool blendIn);
void FaceOpponent(Fighter* f, float rate);
// Where the fighter stands: (x, 0, z) of the root joint.
Vec3 GroundPoint(const Fighter* f);

// The per-frame move state machine, then the pose and the derived positions.
void UpdateFighter(Fighter* f);
void UpdateFighterPose(Fighter* f);

// The two halves of the severed head's simulation; the fight calls them and
// they do nothing until the head can fly.
void SeverHead(Fighter* f);
void UpdateSeveredHead(Fighter* f);
void UpdateBloodSpurts(Fighter* f);
