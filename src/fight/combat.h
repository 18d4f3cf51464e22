// Combat: once per frame, before either fighter moves, the two fighters are
// held inside the arena and out of each other's way, an attack that meets
// the right guard blade against blade is parried, and otherwise each
// fighter is tested for being hit by the other's striking segment.
#pragma once

#include "math/vec3.h"

class Fighter;

extern Vec3 parryPoint;  // where the last parry met

void ResolveContacts();
void ResolveContacts(Fighter* f1, Fighter* f2);
// Tests whether the victim's opponent hits it this frame and applies the
// consequences (points, health, blood, reaction or death).
void CheckHit(Fighter* victim);
// Whether the segments p0-p1 and q0-q1 pass within 0.2 of each other inside
// both their bounding boxes; `meet` gets the point between them.
bool SegmentsTouch(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1, Vec3* meet);

// After the poses: a fighter whose ground point is outside the arena is
// moved back to its edge, towards the centre, and a position that has lost
// its meaning (not a number) is put back at the centre.
void ConfineToArena(Fighter* f);
