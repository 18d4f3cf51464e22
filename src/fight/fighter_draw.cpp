// Fighter drawing: the transforms, the order of shadows, bodies and
// trails, and the retractable blade.
#include "fight/fighter_draw.h"

#include <GL/gl.h>

#include "assets/part_catalogue.h"
#include "characters/character_draw.h"
#include "characters/part_mesh.h"
#include "characters/pose.h"
#include "fight/fighter.h"
#include "world/shadows.h"
#include "world/world.h"

namespace {

// Draws both fighters with fixed-function OpenGL, in an order the picture depends on: flat or blob
// shadows go down before the bodies, stencil volumes after them, and the blended trails last. The
// same fighter routine serves the planar shadow and the normal fill, so the weapon code checks
// which pass is active. One weapon pack flag decides in drawing, shadow casting and trails alike
// whether mesh group 0 is a blade scaled by its current extension.
constexpr float kTrailAlpha = 0.66f;
// The blade's shadow divides by the extension, so this floor also keeps a sheathed blade from
// dividing by zero.
constexpr float kShortestCastingBlade = 0.01f;  // of its full length

// A pack index outside the table, or no table at all, counts as no trail, and the weapon is then
// drawn whole.
bool HasTrail(const Fighter* f) {
    int pack = f->spec.weaponPack;
    return weaponPacks != nullptr && pack >= 0 && pack < weaponPackCount && (weaponPacks[pack].flags & PackTrail) != 0;
}

// OpenGL applies the last matrix first: vertices are turned about the fighter's origin, then moved
// into the world. Swapped, the turn would swing the position too.
void PlaceFighter(const Fighter* f) {
    glTranslatef(f->position.x, f->position.y, f->position.z);
    glMultMatrixd(f->orientation.m);
}

void PlaceSeveredHead(const Fighter* f) {
    glTranslatef(f->headPosition.x, f->headPosition.y, f->headPosition.z);
    glMultMatrixd(f->headMatrix.m);
}

// The grip is in the fighter's model space, so it is multiplied on after PlaceFighter. Callers
// check `poses` first.
const Matrix4& GripMatrix(const Fighter* f) { return f->poses[JointGripRight].absolute; }

// A retractable blade (group 0) grows out of the hilt along z and glows:
// it is drawn unlit, except inside the planar shadow, where lighting stays
// as the shadow wants it.
void DrawWeapon(const Fighter* f) {
    const PartMesh& weapon = *f->weapon;
    if (!HasTrail(f)) {
        DrawPartMesh(weapon);
        return;
    }
    for (int g = 1; g + 1 < weapon.groupCount; ++g) DrawPartGroup(weapon, g);
    glPushMatrix();
    if (!shadowPassActive) glDisable(GL_LIGHTING);
    // Only z shrinks: at extension 0.5 the blade has half its length and its full thickness. The
    // push above keeps the scale off whatever is drawn next.
    glScalef(1, 1, weapon.extension);
    DrawPartGroup(weapon, 0);
    if (!shadowPassActive) glEnable(GL_LIGHTING);
    glPopMatrix();
}

}  // namespace

void DrawFighter(const Fighter* f) {
    glPushMatrix();
    PlaceFighter(f);
    if (f->bottom) DrawPartMesh(*f->bottom);
    if (f->top) DrawPartMesh(*f->top);
    if (f->head && !f->headSevered) DrawPartMesh(*f->head);
    // The weapon comes last because the grip matrix stays on the stack until the pop and would
    // displace any body part drawn after it.
    if (f->weapon && f->poses) {
        glMultMatrixd(GripMatrix(f).m);
        DrawWeapon(f);
    }
    glPopMatrix();
    // The severed head has its own world position, so it is drawn once the fighter's transform is
    // popped.
    if (f->headSevered && f->head) {
        glPushMatrix();
        PlaceSeveredHead(f);
        DrawPartMesh(*f->head);
        glPopMatrix();
    }
}

// The trail points are already in world space, so no fighter transform is applied.
void DrawWeaponTrail(const Fighter* f) {
    if (!HasTrail(f) || f->weapon == nullptr) return;
    float extension = f->weapon->extension;
    float r = 1, g = 1, b = 1;
    if (f->weapon->materialCount > 0) {
        const float* ambient = f->weapon->materials[0].ambient;
        r = ambient[0], g = ambient[1], b = ambient[2];
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < kTrailPairs; ++i) {
        const Vec3& base = f->trail[2 * i];
        const Vec3& tip = f->trail[2 * i + 1];
        glColor4f(r, g, b, 0);
        glVertex3f(base.x, base.y, base.z);
        // Opacity runs from zero at the base to its peak at the tip and drops a tenth per older
        // pair: at full extension the newest tip has 0.66, the fourth 0.7 * 0.66 = 0.462. A
        // sheathed blade leaves nothing visible.
        glColor4f(r, g, b, (1 - 0.1f * float(i)) * extension * kTrailAlpha);
        glVertex3f(tip.x, tip.y, tip.z);
    }
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    // The current colour outlives glEnd, so without this reset the last tip's tint and alpha would
    // carry into later drawing.
    glColor4f(1, 1, 1, 1);
}

void DrawFighterShadowVolumes(const Fighter* f, const Vec3& light, int pass) {
    auto volume = [pass](PartMesh* mesh, const Vec3& meshLight, CastingGroups groups = {}) {
        if (mesh == nullptr) return;
        if (pass == 1) DrawShadowVolumeFront(*mesh, meshLight, groups);
        else DrawShadowVolumeBack(*mesh, meshLight, groups);
    };
    if (f->headSevered) {
        // The light in world space, then in the head's own frame.
        Vec3 worldLight = RotateVector(f->orientation, light) + f->position;
        glPushMatrix();
        PlaceSeveredHead(f);
        // Undoes PlaceSeveredHead in reverse: subtract the position, then rotate back.
        volume(f->head, InverseRotateVector(f->headMatrix, worldLight - f->headPosition));
        glPopMatrix();
    }
    glPushMatrix();
    PlaceFighter(f);
    if (!f->headSevered) volume(f->head, light);
    volume(f->top, light);
    volume(f->bottom, light);
    if (f->weapon && f->poses) {
        const Matrix4& grip = GripMatrix(f);
        glMultMatrixd(grip.m);
        const Vec3 weaponLight = InverseRotateVector(grip, light - MatrixTranslation(grip));
        if (!HasTrail(f)) {
            volume(f->weapon, weaponLight);
        } else {
            // The blade casts as it is drawn, scaled to its visible length,
            // and not at all while it is sheathed.
            CastingGroups hilt, blade;
            hilt.except = 0;
            blade.only = 0;
            volume(f->weapon, weaponLight, hilt);
            const float extension = f->weapon->extension;
            if (extension >= kShortestCastingBlade) {
                glScalef(1, 1, extension);
                // The scale also applies to the light, so its z is divided first: z 2 at extension
                // 0.5 becomes 4, which the scale brings back to 2.
                volume(f->weapon, Vec3(weaponLight.x, weaponLight.y, weaponLight.z / extension), blade);
            }
        }
    }
    glPopMatrix();
}

void DrawFighters(const Fighter* fighter1, const Fighter* fighter2, const FighterDrawOptions& options) {
    if (fighter1 == nullptr || fighter2 == nullptr) return;
    if (options.shadowDetail == 1) {
        BeginPlanarShadow(options.stencil);
        DrawFighter(fighter1);
        DrawFighter(fighter2);
        EndPlanarShadow(options.stencil);
    } else if (options.shadowDetail == 0) {
        DrawBlobShadow(fighter1->jointPositions, fighter1->jointPositionCount);
        DrawBlobShadow(fighter2->jointPositions, fighter2->jointPositionCount);
    }
    BeginFighterFill();
    DrawFighter(fighter1);
    DrawFighter(fighter2);
    EndFighterFill();
    // High detail without a stencil buffer matches none of the shadow branches, so the fighters
    // then cast no shadow.
    if (options.shadowDetail == 2 && options.stencil) {
        BeginShadowVolumes();
        // Each fighter needs its own copy of the light in its model space; both passes reuse it.
        Vec3 light1 = InverseRotateVector(fighter1->orientation, options.light - fighter1->position);
        Vec3 light2 = InverseRotateVector(fighter2->orientation, options.light - fighter2->position);
        DrawFighterShadowVolumes(fighter1, light1, 1);
        DrawFighterShadowVolumes(fighter2, light2, 1);
        DrawFighterShadowVolumes(fighter1, light1, 2);
        DrawFighterShadowVolumes(fighter2, light2, 2);
        EndShadowVolumes();
    }
    DrawWeaponTrail(fighter1);
    DrawWeaponTrail(fighter2);
}
