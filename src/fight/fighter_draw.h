// Drawing both fighters after the world: their shadows by the shadow
// detail (a blob, flattened silhouettes or stencil volumes), the fighters
// with the weapon in the right hand and a severed head on its own, and the
// glowing trail of a retractable blade. Reads the fighters; changes none.
#pragma once

#include "math/vec3.h"

class Fighter;

// What a frame's fighter drawing depends on besides the fighters.
struct FighterDrawOptions {
    int shadowDetail = 1;   // 0 LOW, 1 MEDIUM, 2 HIGH
    bool stencil = false;   // the window has a stencil buffer
    Vec3 light;             // the light's world position
};

// Nothing unless both fighters exist.
void DrawFighters(const Fighter* fighter1, const Fighter* fighter2, const FighterDrawOptions& options);
void DrawFighter(const Fighter* f);
void DrawWeaponTrail(const Fighter* f);
// Pass 1 draws the volumes' front faces, pass 2 their back faces; `light`
// is in the fighter's model space.
void DrawFighterShadowVolumes(const Fighter* f, const Vec3& light, int pass);
