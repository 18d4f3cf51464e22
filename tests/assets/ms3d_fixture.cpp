/*
 * Builds a small model in memory, and works out where each record lands once that model is
 * encoded. Tests encode the model, take the offsets from the same Ms3dFile, and patch single
 * fields of the image to damage it. The offsets come from record sizes and list lengths and not
 * from the bytes, so they hold only while the model has the same lists as when it was encoded.
 */
#include "ms3d_fixture.h"

#include <cmath>
#include <cstring>

Ms3dFile SmallModel(int32_t version) {
    Ms3dFile f;
    f.version = version;
    const float halfTurn = float(M_PI);
    f.vertices.resize(4);
    const float positions[4][3] = {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0.25f}, {0, 0.5f, -0.25f}};
    // Joint -1 leaves the last vertex unbound.
    const int8_t joints[4] = {0, 1, 1, -1};
    for (int v = 0; v < 4; ++v) {
        for (int c = 0; c < 3; ++c) f.vertices[v].position[c] = positions[v][c];
        f.vertices[v].joint = joints[v];
        f.vertices[v].flags = uint8_t(v);
    }

    f.triangles.resize(2);
    const uint16_t corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int t = 0; t < 2; ++t) {
        Ms3dFileTriangle& tri = f.triangles[t];
        // 0x100 and 0x101 use both bytes of the field, so reading only one of them shows up.
        tri.flags = uint16_t(0x100 + t);
        tri.smoothingGroup = uint8_t(3 + t);
        for (int c = 0; c < 3; ++c) {
            tri.vertices[c] = corners[t][c];
            tri.normals[c][0] = 1;  // along x, so a turn about z shows
            // The values differ by corner and by triangle: the last corner of triangle 1 has s =
            // 0.3 + 1 = 1.3.
            tri.s[c] = 0.1f * float(c + 1) + t;
            tri.t[c] = 0.2f * float(c + 1) + t;
        }
    }

    f.groups.resize(2);
    f.groups[0].name = "body";
    f.groups[0].triangles = {0};
    f.groups[0].material = 0;
    f.groups[1].name = "waste";
    f.groups[1].flags = 1;
    f.groups[1].triangles = {1};
    f.groups[1].material = 1;

    f.materials.resize(2);
    f.materials[0].name = "skin";
    f.materials[0].shininess = 12;
    f.materials[1].name = "steel";
    f.materials[1].ambient[0] = 0.75f;
    f.materials[1].diffuse[2] = 0.5f;
    f.materials[1].specular[1] = 0.25f;
    f.materials[1].emissive[3] = 0.125f;
    f.materials[1].transparency = 0.5f;
    f.materials[1].mode = 128;
    f.materials[1].texture = "steel.bmp";
    f.materials[1].alphaMap = "steel_alpha.bmp";

    f.framesPerSecond = 24;
    f.currentTime = 7;
    f.totalFrames = 48;

    f.joints.resize(3);
    Ms3dFileJoint& root = f.joints[0];
    root.name = "root";
    root.flags = 8;
    root.position[1] = 0.1f;
    // The joints cover different key counts: root has two of each kind, arm one rotation key,
    // loose none.
    root.translationKeys = {{0, {0, 0, 0}}, {1, {1, 0, 0}}};
    root.rotationKeys = {{0, {0, 0, 0}}, {1, {0, 0, halfTurn / 2}}};
    Ms3dFileJoint& arm = f.joints[1];
    arm.name = "arm";
    arm.parent = "root";
    arm.rotation[2] = halfTurn / 2;
    arm.position[0] = 0.5f;
    arm.rotationKeys = {{0.5f, {0.1f, 0.2f, 0.3f}}};
    Ms3dFileJoint& loose = f.joints[2];
    loose.name = "loose";
    loose.parent = "nobody";
    loose.position[2] = 2;
    return f;
}

std::vector<uint8_t> Encode(Ms3dFile& file) { return EncodeMs3d(file); }

Ms3dOffsets OffsetsOf(const Ms3dFile& file) {
    Ms3dOffsets o;
    // Ten identifier bytes and a four-byte version come first. With four vertices of 15 bytes from
    // offset 16, the triangle count sits at 76.
    size_t at = 14;
    o.vertexCount = at;
    at += 2;
    for (size_t v = 0; v < file.vertices.size(); ++v, at += 15) o.vertex.push_back(at);
    o.triangleCount = at;
    at += 2;
    for (size_t t = 0; t < file.triangles.size(); ++t, at += 70) o.triangle.push_back(at);
    o.groupCount = at;
    at += 2;
    for (const Ms3dFileGroup& g : file.groups) {
        o.group.push_back(at);
        // Flags, a 32-byte name, the triangle count and the material byte make 36; each triangle
        // index adds 2.
        at += 36 + 2 * g.triangles.size();
    }
    o.materialCount = at;
    at += 2 + 361 * file.materials.size();
    o.animation = at;
    at += 12;
    o.jointCount = at;
    at += 2;
    for (const Ms3dFileJoint& j : file.joints) {
        o.joint.push_back(at);
        // Each key is 16 bytes, a time and three floats, so root with four keys takes 93 + 64 =
        // 157.
        at += 93 + 16 * (j.rotationKeys.size() + j.translationKeys.size());
    }
    return o;
}

// Low byte first, as MS3D stores it: 0x1234 becomes 34 12. The caller must leave two bytes from
// at.
void PatchU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}

void PatchI32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(uint32_t(value) >> (8 * i));
}
