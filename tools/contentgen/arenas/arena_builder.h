// Building an arena model: surfaces in world units around the ring's centre,
// grouped by material, on the still ground (no joint) or on animated joints
// 1 and up, whose keys loop over the arena's clip. The file is written in
// model units (world units / the pack's scale).
//
// Shapes are made the way a set builder would think of them: a ground disc,
// a lathe (a profile turned about a vertical axis), a box, a sheet, a
// ribbon. Every shape takes a placement (where, turned how) and a texture
// mapping; texture t runs down the image and repeats.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "formats/ms3d_writer.h"
#include "math/vec3.h"

struct ArenaVertex {
    Vec3 position;  // world units
    int joint = -1;
    Vec3 normal;    // used when fixedNormal; otherwise smoothed from the faces
    bool fixedNormal = false;
};

struct ArenaTriangle {
    int v[3];
    float s[3], t[3];
    int group;
};

struct ArenaGroup {
    std::string name;
    int material;
};

// A joint's loop: a value per moment of the clip, sampled into keys.
using JointMotion = std::function<Vec3(float phase)>;  // phase 0..1 over the loop

struct ArenaJoint {
    std::string name;
    int parent = -1;     // -1 for the root
    Vec3 position;       // world, absolute (converted to the parent's frame on writing)
    JointMotion rotation;     // Euler degrees (x, y, z) at a phase; empty = no keys
    JointMotion translation;  // world-unit offset at a phase; empty = no keys
    int keysPerLoop = 120;  // enough for a flicker of 15 turns per loop
};

// The clip the pack names: frames at the model's rate.
struct ArenaClip {
    int firstFrame, lastFrame;
    float framesPerSecond;
};

struct ArenaBuilder {
    float scale = 1;
    ArenaClip clip{1, 2, 24};
    std::vector<Ms3dFileMaterial> materials;
    std::vector<ArenaJoint> joints;  // joint 0 is the still root
    std::vector<ArenaVertex> vertices;
    std::vector<ArenaTriangle> triangles;
    std::vector<ArenaGroup> groups;
    int currentGroup = -1;
    int currentJoint = -1;  // joint of new vertices

    ArenaBuilder(float modelScale, ArenaClip loop);
};

// A material; `shiny` turns on sphere mapping, transparency below 1 blends.
int AddMaterial(ArenaBuilder& b, const std::string& name, bool shiny = false, float transparency = 1.0f);
// Starts (or returns to) a group; groups on joints 1+ are the animated parts.
void UseGroup(ArenaBuilder& b, const std::string& name, int material);
int AddJoint(ArenaBuilder& b, const std::string& name, int parent, Vec3 position, JointMotion rotation = {},
             JointMotion translation = {});
// New vertices go onto this joint (-1: the still ground).
void UseJoint(ArenaBuilder& b, int joint);

int AddVertex(ArenaBuilder& b, Vec3 p);
int AddVertex(ArenaBuilder& b, Vec3 p, Vec3 normal);
// Corners counter-clockwise seen from the front.
void AddTriangle(ArenaBuilder& b, int a, int c1, int c2, const float st[6]);
// a -> c1 takes s from s0 to s1, c1 -> c2 takes t from t0 to t1.
void AddQuad(ArenaBuilder& b, int a, int c1, int c2, int c3, float s0, float t0, float s1, float t1);
// The same with a texture coordinate per corner (s, t for a, c1, c2, c3).
void AddQuadUv(ArenaBuilder& b, int a, int c1, int c2, int c3, const float st[8]);

// A placement: scale, then turn about y by `yaw` degrees (and tilt about x
// and z), then move to `at`.
struct Place {
    Vec3 at;
    float yaw = 0, tiltX = 0, tiltZ = 0;
    float size = 1;
    Vec3 Apply(Vec3 p) const;
    Vec3 Turn(Vec3 n) const;
};

// Texture mapping of a lathe or disc: s runs from s0 over `around` repeats
// per turn; t goes from t0 to t1 along the profile.
struct LatheUv {
    float around = 1, t0 = 0, t1 = 1, s0 = 0;
};

// Profile points (radius, height) turned about the local y axis in
// `segments` steps; faces point away from the axis (or towards it when
// `inward`). Rings with radius 0 close the shape. Returns the first vertex.
struct ProfilePoint {
    float radius, height;
};
void AddLathe(ArenaBuilder& b, const Place& place, const std::vector<ProfilePoint>& profile, int segments,
              const LatheUv& uv, bool inward = false, float arcDegrees = 360, float arcStart = 0);
// A flat ground ring from r0 to r1 at height y, facing up, in rings of
// `rings`; mapped planar (texture repeats every `tile` world units) or,
// with polar set, s around and t from the inner to the outer edge.
void AddGroundRing(ArenaBuilder& b, Vec3 centre, float r0, float r1, int segments, int rings, float tile,
                   const LatheUv* polar = nullptr, float (*heightAt)(float x, float z) = nullptr);
// A box of half sizes, placed; each face maps the texture rect [s0,s1]x[t0,t1]
// scaled so the pattern repeats every `tile` units (tile 0: once per face).
struct TexRect {
    float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
};
void AddBox(ArenaBuilder& b, const Place& place, Vec3 half, const TexRect& uv, float tile = 0, bool bottom = false);
// A rectangular sheet in the local x-y plane, facing +z, in a grid; both
// sides when `twoSided`. `shape` may bend each point (local coordinates).
void AddSheet(ArenaBuilder& b, const Place& place, float width, float height, int columns, int rows,
              const TexRect& uv, bool twoSided, const std::function<Vec3(Vec3)>& shape = {});

// Turns the builder into a model file: materials, groups, smooth normals,
// joints with their keys sampled over the clip.
Ms3dFile FinishArena(const ArenaBuilder& b);

// Loop helpers for joint motions.
float Wave(float phase, float cycles, float offset = 0);  // sin(2 pi (phase cycles + offset))
