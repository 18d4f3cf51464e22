// The soft bodies of a character: its two chests on the top mesh, and one
// hair body for every soft joint of the head, top and bottom.
#include "characters/character.h"
#include "characters/soft_body.h"
#include "core/settings.h"

namespace {

// Chest: a 2×2×2 lattice whose back layer rides on the chest joint, held
// forward by an anchor in front of it; no gravity, so it settles at rest.
SoftBody* CreateChest(const PartMesh& top, int joint) {
    return CreateSoftBody(2, 2, 2, 0.125f, Vec3(0, 0, 0), 0.85f, 0.1f, 80, 0.9f, true, top, joint, joint,
                          Vec3(0, 1, 0), 0, {0, 2}, {0, 2}, {1, 1}, true, +3);
}

// Hair: two points across, as many layers as its length needs; the top
// layer rides on the soft joint's parent and the rest hangs under gravity.
SoftBody* CreateHair(const PartMesh& mesh, int joint, int parent) {
    return CreateSoftBody(2, 0, 2, 0.175f, Vec3(0, -15, 0), 0.7f, 0.4f, 90, 0.9f, true, mesh, joint, parent,
                          Vec3(0, 1, 0), 0, {0, 2}, {0, 1}, {0, 2}, true, 0);
}

bool HasVertices(const PartMesh& mesh, int joint) {
    for (int v = 0; v < mesh.vertexCount; ++v)
        if (mesh.vertices[v].jointIndex == joint) return true;
    return false;
}

// A joint without vertices gets no body: there is nothing to deform.
bool CreateBody(SoftBody*& body, const PartMesh& mesh, int joint, SoftBody* (*create)(const PartMesh&, int)) {
    if (!HasVertices(mesh, joint)) return true;
    body = create(mesh, joint);
    return body != nullptr;
}

bool CreateHairBodies(PartMesh* mesh) {
    if (!mesh) return true;
    for (int k = 0; k < mesh->softJointCount; ++k) {
        const int joint = FirstSoftJoint + k;
        if (!HasVertices(*mesh, joint)) continue;
        int parent = mesh->jointParents[joint];
        if (parent >= FirstSoftJoint) parent = -1;  // only skeleton joints carry hair
        mesh->softJoints[k].body = CreateHair(*mesh, joint, parent);
        if (!mesh->softJoints[k].body) return false;
    }
    return true;
}

}  // namespace

bool CreateCharacterSoftBodies(CharacterModel& model) {
    if (!settings.wobbles) return true;
    if (model.top) {
        if (!CreateBody(model.chestLeft, *model.top, JointChestLeft, CreateChest)) return false;
        if (!CreateBody(model.chestRight, *model.top, JointChestRight, CreateChest)) return false;
    }
    return CreateHairBodies(model.head) && CreateHairBodies(model.top) && CreateHairBodies(model.bottom);
}
