// Drawing of part meshes and whole characters with the GL immediate mode.
// None of these sets colour, lighting, blending or culling.
#pragma once

class CharacterModel;
struct PartMesh;

// While set, the groups send their vertex positions alone, with no
// normals, texture coordinates or textures: all a flattened shadow uses.
extern bool drawShapesOnly;

void DrawPartGroup(const PartMesh& mesh, int groupIndex);
// Every group but the last, which part models keep for unrendered waste.
void DrawPartMesh(const PartMesh& mesh);
// The whole character at its place; the weapon in the frame of the right grip.
void DrawCharacter(const CharacterModel& model);
