// The shipped scenery packs and the sky's cloud layer, read from the built
// packs and the program's resources as the game reads them: every getter's
// value, the resources each names, the model's materials and triangle
// budget, a clear round floor at ground level, animated groups that move
// whole and loop without a jump, textures the loader takes, and ambient
// loops without a click at the seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "assets/bitmap_reader.h"
#include "assets/ms3d_model.h"
#include "assets/pack_contract.h"
#include "platform/platform.h"

namespace {

struct ShippedScenery {
    const char* file;
    const char* name;
    int32_t modelId, texId;
    float scale;
    int32_t type;
    PackVec3 boundary, cameraStart;
    int32_t soundId;
    int32_t firstFrame, lastFrame;
    float timeScale;
    int32_t moonTex, flags;
    int materials;
};

const ShippedScenery kSceneries[] = {
    {"Lunarium.pk4", "GIRL IN THE MOON", 103, 104, 0.9f, 0, {17, 0, 0}, {70, 90, 70}, 101, 1, 25, 100.0f, 102, 84, 9},
    {"Island.pk4", "LOVELY BUNCH OF COCONUTS", 103, 105, 0.5f, 0, {19, 0, 0}, {40, 60, -140}, 101, 2, 26, 300.0f, 0, 60, 5},
    {"Castle.pk4", "DAMSEL IN DISTRESS", 101, 103, 0.3f, 0, {34, 0, 0}, {0, -50, 140}, 102, 2, 14, 1000.0f, 0, 60, 4},
};

constexpr int kTriangleBudget = 20000;

std::string DataPath(const char* file) { return std::string(SCUFFLER_DATA_DIR) + "/" + file; }

template <typename T>
T Export(PlatformModule* module, const char* name) {
    return reinterpret_cast<T>(PlatformFindExport(module, name));
}

// One pack, open for the length of a test.
class Pack {
  public:
    explicit Pack(const ShippedScenery& s) : module_(PlatformLoadModule(DataPath(s.file).c_str())) {}
    ~Pack() {
        if (module_) PlatformFreeModule(module_);
    }
    PlatformModule* get() const { return module_; }

  private:
    PlatformModule* module_;
};

// The arena model, loaded, scaled and posed as the arena set-up does it.
bool LoadArena(PlatformModule* module, const ShippedScenery& s, Ms3dModel& model) {
    uint32_t size = 0;
    const uint8_t* bytes = LoadResourceBytes(module, s.modelId, kResourceModel, &size);
    const char* error = nullptr;
    if (!bytes || !model.LoadFromMemory(bytes, size, &error)) {
        ADD_FAILURE() << s.file << ": model " << s.modelId << ": " << (error ? error : "missing");
        return false;
    }
    model.Scale(s.scale);
    model.PrepareSkeleton();
    model.ToModelSpace();
    model.SetClip(float(s.firstFrame), float(s.lastFrame), s.timeScale, true);
    return true;
}

int FirstJointOfGroup(const Ms3dModel& m, int g) {
    const Ms3dGroup& group = m.groups[g];
    if (group.triangleCount == 0) return -1;
    return m.vertices[m.triangles[group.triangleIndices[0]].vertexIndices[0]].jointIndex;
}

bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

TEST(ShippedSceneries, GettersReturnTheShippedValues) {
    for (const ShippedScenery& s : kSceneries) {
        SCOPED_TRACE(s.file);
        Pack pack(s);
        ASSERT_NE(pack.get(), nullptr);
        const char* exports[] = {kExportGetName,   kExportGetModelIDR,     kExportGetTexIDR,   kExportGetScale,
                                 kExportGetType,   kExportGetBoundary,     kExportGetCameraStart, kExportGetSoundIDR,
                                 kExportGetAnimInfo, kExportGetMoonTex,    kExportGetFlags};
        for (const char* name : exports) ASSERT_NE(PlatformFindExport(pack.get(), name), nullptr) << name;

        char name[60];
        std::memset(name, 'x', sizeof name);
        int32_t written = Export<SceneryGetName>(pack.get(), kExportGetName)(name);
        EXPECT_STREQ(name, s.name);
        EXPECT_EQ(written, int32_t(std::strlen(s.name) + 1));
        EXPECT_LE(std::strlen(s.name), 59u);
        EXPECT_EQ(Export<PackIntGetter>(pack.get(), kExportGetModelIDR)(), s.modelId);
        EXPECT_EQ(Export<PackIntGetter>(pack.get(), kExportGetTexIDR)(), s.texId);
        EXPECT_EQ(Export<SceneryGetScale>(pack.get(), kExportGetScale)(), s.scale);
        EXPECT_EQ(Export<PackIntGetter>(pack.get(), kExportGetType)(), s.type);
        PackVec3 b = Export<SceneryGetVec3>(pack.get(), kExportGetBoundary)();
        EXPECT_EQ(std::vector<float>({b.x, b.y, b.z}), std::vector<float>({s.boundary.x, s.boundary.y, s.boundary.z}));
        PackVec3 c = Export<SceneryGetVec3>(pack.get(), kExportGetCameraStart)();
        EXPECT_EQ(std::vector<float>({c.x, c.y, c.z}),
                  std::vector<float>({s.cameraStart.x, s.cameraStart.y, s.cameraStart.z}));
        EXPECT_EQ(Export<PackIntGetter>(pack.get(), kExportGetSoundIDR)(), s.soundId);
        int32_t first = -1, last = -1;
        float timeScale = -1;
        Export<SceneryGetAnimInfo>(pack.get(), kExportGetAnimInfo)(&first, &last, &timeScale);
        EXPECT_EQ(first, s.firstFrame);
        EXPECT_EQ(last, s.lastFrame);
        EXPECT_EQ(timeScale, s.timeScale);
        EXPECT_EQ(Export<PackIntGetter>(pack.get(), kExportGetMoonTex)(), s.moonTex);
        EXPECT_EQ(Export<PackIntGetter>(pack.get(), kExportGetFlags)(), s.flags);
    }
}

// The model has the shipped material count, stays in budget, and every
// material has its bitmap in the texture run: 24-bit, power-of-two sides
// from 8 to 512, as the texture loader takes them. So does the moon.
TEST(ShippedSceneries, ModelsHaveTheirMaterialsAndTexturesWithinBudget) {
    for (const ShippedScenery& s : kSceneries) {
        SCOPED_TRACE(s.file);
        Pack pack(s);
        ASSERT_NE(pack.get(), nullptr);
        Ms3dModel model;
        ASSERT_TRUE(LoadArena(pack.get(), s, model));
        EXPECT_EQ(model.materialCount, s.materials);
        EXPECT_LE(model.triangleCount, kTriangleBudget);
        EXPECT_GT(model.triangleCount, 1000) << "an arena, not a placeholder";
        for (int g = 0; g < model.groupCount; ++g) {
            EXPECT_GE(model.groups[g].materialIndex, 0) << model.groups[g].name;
            EXPECT_LT(model.groups[g].materialIndex, s.materials) << model.groups[g].name;
        }
        std::vector<int> bitmaps;
        for (int k = 0; k < s.materials; ++k) bitmaps.push_back(s.texId + k);
        if (s.moonTex > 0) bitmaps.push_back(s.moonTex);
        for (int id : bitmaps) {
            uint32_t size = 0;
            const uint8_t* bytes = LoadResourceBytes(pack.get(), id, kResourceBitmap, &size);
            ASSERT_NE(bytes, nullptr) << "bitmap " << id;
            DecodedBitmap bitmap;
            ASSERT_TRUE(DecodeBitmap(bytes, size, &bitmap)) << "bitmap " << id;
            EXPECT_EQ(bitmap.bitsPerPixel, 24) << "bitmap " << id;
            EXPECT_TRUE(IsPowerOfTwo(bitmap.width) && bitmap.width >= 8 && bitmap.width <= 512) << "bitmap " << id;
            EXPECT_TRUE(IsPowerOfTwo(bitmap.height) && bitmap.height >= 8 && bitmap.height <= 512) << "bitmap " << id;
        }
        // The bitmap after the run belongs to nothing: a model with one
        // material too many would find it missing.
        EXPECT_EQ(LoadResourceBytes(pack.get(), s.texId + s.materials, kResourceBitmap, nullptr), nullptr);
    }
}

// Lunarium's moon is drawn as an opaque square on the night sky: its
// border must be the sky's black, its middle bright.
TEST(ShippedSceneries, TheMoonPictureSitsOnBlack) {
    const ShippedScenery& s = kSceneries[0];
    Pack pack(s);
    ASSERT_NE(pack.get(), nullptr);
    uint32_t size = 0;
    const uint8_t* bytes = LoadResourceBytes(pack.get(), s.moonTex, kResourceBitmap, &size);
    DecodedBitmap bitmap;
    ASSERT_TRUE(bytes && DecodeBitmap(bytes, size, &bitmap));
    int brightest = 0;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            uint8_t r, g, b;
            BitmapPixel(bitmap, x, y, &r, &g, &b);
            const bool border = x == 0 || y == 0 || x == bitmap.width - 1 || y == bitmap.height - 1;
            if (border) {
                EXPECT_EQ(std::max({r, g, b}), 0) << x << "," << y;
            }
            brightest = std::max<int>(brightest, std::max({r, g, b}));
        }
    EXPECT_GT(brightest, 200);
}

// Fighters stand on y = 0 anywhere inside the boundary: the floor there is
// an upward-facing surface at exactly that height, and no still geometry
// stands in the ring up to head height.
TEST(ShippedSceneries, TheRingIsAClearFloorAtGroundLevel) {
    for (const ShippedScenery& s : kSceneries) {
        SCOPED_TRACE(s.file);
        Pack pack(s);
        ASSERT_NE(pack.get(), nullptr);
        Ms3dModel model;
        ASSERT_TRUE(LoadArena(pack.get(), s, model));
        const float radius = s.boundary.x * s.scale;
        int uncovered = 0, samples = 0;
        for (float r = 0.2f; r < radius - 0.05f; r += radius / 9)
            for (int k = 0; k < 24; ++k) {
                const float a = 6.2831853f * (k + 0.5f) / 24;
                const float x = r * std::sin(a), z = r * std::cos(a);
                bool covered = false;
                for (int t = 0; t < model.triangleCount && !covered; ++t) {
                    const Ms3dTriangle& tri = model.triangles[t];
                    const float* p[3];
                    for (int c = 0; c < 3; ++c) p[c] = model.vertices[tri.vertexIndices[c]].position;
                    if (std::fabs(p[0][1]) > 1e-4f || std::fabs(p[1][1]) > 1e-4f || std::fabs(p[2][1]) > 1e-4f) continue;
                    // Inside the triangle's projection, counter-clockwise from above.
                    float d1 = (p[1][0] - p[0][0]) * (z - p[0][2]) - (p[1][2] - p[0][2]) * (x - p[0][0]);
                    float d2 = (p[2][0] - p[1][0]) * (z - p[1][2]) - (p[2][2] - p[1][2]) * (x - p[1][0]);
                    float d3 = (p[0][0] - p[2][0]) * (z - p[2][2]) - (p[0][2] - p[2][2]) * (x - p[2][0]);
                    covered = d1 <= 0 && d2 <= 0 && d3 <= 0;  // seen from +y, x right and z down
                }
                ++samples;
                if (!covered) ++uncovered;
            }
        EXPECT_EQ(uncovered, 0) << "of " << samples << " points inside the boundary";

        const float clear = radius - s.scale;
        for (int v = 0; v < model.vertexCount; ++v) {
            const float* p = model.vertices[v].position;
            if (model.vertices[v].jointIndex >= 1) continue;  // animated parts are checked by eye
            const bool inRing = std::hypot(p[0], p[2]) < clear - 0.3f;
            EXPECT_FALSE(inRing && p[1] > 0.05f && p[1] < 4.5f)
                << "vertex " << v << " at " << p[0] << ", " << p[1] << ", " << p[2];
        }
    }
}

// The arena draws a group still (in its display list) or animated by its
// first vertex's joint, so every vertex of a group must agree with it; the
// animated parts exist; and their loop ends where it starts, so the
// restart at the clip's end does not jump.
TEST(ShippedSceneries, AnimatedPartsMoveWholeAndLoopSeamlessly) {
    for (const ShippedScenery& s : kSceneries) {
        SCOPED_TRACE(s.file);
        Pack pack(s);
        ASSERT_NE(pack.get(), nullptr);
        Ms3dModel model;
        ASSERT_TRUE(LoadArena(pack.get(), s, model));
        ASSERT_GE(model.totalFrames, s.lastFrame);
        int animatedGroups = 0;
        for (int g = 0; g < model.groupCount; ++g) {
            const bool animated = FirstJointOfGroup(model, g) >= 1;
            animatedGroups += animated;
            const Ms3dGroup& group = model.groups[g];
            for (int i = 0; i < group.triangleCount; ++i)
                for (uint16_t v : model.triangles[group.triangleIndices[i]].vertexIndices)
                    ASSERT_EQ(model.vertices[v].jointIndex >= 1, animated) << group.name << ", vertex " << v;
        }
        EXPECT_GE(animatedGroups, 1);

        // Pose at the clip's start, and just before it restarts.
        auto pose = [&](double seconds) {
            model.RestartClip();
            for (int j = 0; j < model.jointCount; ++j) model.jointStates[j].lastRotationKey = -1;
            model.AdvanceAnimation(0);
            if (seconds > 0) model.AdvanceAnimation(seconds);
            model.UpdateJointMatrices();
            std::vector<Vec3> points;
            for (int j = 0; j < model.jointCount; ++j)
                for (const Vec3& p : {Vec3(0, 0, 0), Vec3(3, 0, 0), Vec3(0, 3, 0), Vec3(0, 0, 3)})
                    points.push_back(TransformPoint(model.jointStates[j].absolute, p));
            return points;
        };
        // Sampled evenly round the loop, no step near the seam (the restart
        // included) may be much larger than the largest step in its body:
        // a motion that does not come back to its start snaps there.
        const double loopSeconds = (model.clipEnd - model.clipStart) / s.timeScale;
        const int samples = 200;
        std::vector<std::vector<Vec3>> poses;
        for (int i = 0; i < samples; ++i) poses.push_back(pose(loopSeconds * i / samples));
        poses.push_back(poses[0]);
        double worstSeam = 0, largestMove = 0;  // per point: seam step beyond twice its body's largest
        for (size_t p = 0; p < poses[0].size(); ++p) {
            double body = 0, seam = 0;
            for (int i = 0; i < samples; ++i) {
                const double step = Length(poses[i + 1][p] - poses[i][p]);
                double& worst = (i < 2 || i >= samples - 3) ? seam : body;
                worst = std::max(worst, step);
                largestMove = std::max(largestMove, Length(poses[i][p] - poses[0][p]));
            }
            worstSeam = std::max(worstSeam, seam - 2 * body);
        }
        EXPECT_LT(worstSeam, 0.01) << "the loop snaps where it restarts";
        EXPECT_GT(largestMove, 0.2) << "nothing moves";
    }
}

// Each ambient loop: a RIFF WAVE of 16-bit PCM, about ten seconds, loud
// enough to hear, never clipped, and its last sample leads into its first
// no more sharply than its own sample-to-sample steps go.
TEST(ShippedSceneries, AmbientLoopsAreSeamlessTenSecondBeds) {
    for (const ShippedScenery& s : kSceneries) {
        SCOPED_TRACE(s.file);
        Pack pack(s);
        ASSERT_NE(pack.get(), nullptr);
        uint32_t size = 0;
        const uint8_t* bytes = LoadResourceBytes(pack.get(), s.soundId, kResourceWave, &size);
        ASSERT_NE(bytes, nullptr);
        ASSERT_GT(size, 44u);
        ASSERT_EQ(std::memcmp(bytes, "RIFF", 4), 0);
        ASSERT_EQ(std::memcmp(bytes + 8, "WAVE", 4), 0);
        uint16_t format, channels, bits;
        uint32_t rate, dataSize;
        std::memcpy(&format, bytes + 20, 2);
        std::memcpy(&channels, bytes + 22, 2);
        std::memcpy(&rate, bytes + 24, 4);
        std::memcpy(&bits, bytes + 34, 2);
        ASSERT_EQ(std::memcmp(bytes + 36, "data", 4), 0);
        std::memcpy(&dataSize, bytes + 40, 4);
        ASSERT_LE(44 + size_t(dataSize), size_t(size));
        EXPECT_EQ(format, 1);
        EXPECT_EQ(bits, 16);
        ASSERT_GE(channels, 1);
        std::vector<int16_t> samples(dataSize / 2);
        std::memcpy(samples.data(), bytes + 44, samples.size() * 2);
        const double seconds = double(samples.size()) / channels / rate;
        EXPECT_GT(seconds, 9.0);
        EXPECT_LT(seconds, 11.0);

        std::vector<int> steps;
        double energy = 0;
        int peak = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            energy += double(samples[i]) * samples[i];
            peak = std::max(peak, std::abs(int(samples[i])));
            if (i + channels < samples.size()) steps.push_back(std::abs(samples[i + channels] - samples[i]));
        }
        std::sort(steps.begin(), steps.end());
        const int typicalLargeStep = steps[steps.size() * 999 / 1000];
        for (int c = 0; c < channels; ++c) {
            const int seam = std::abs(samples[c] - samples[samples.size() - channels + c]);
            EXPECT_LE(seam, typicalLargeStep) << "a click where the loop closes";
        }
        EXPECT_LT(peak, 32767) << "clipped";
        EXPECT_GT(std::sqrt(energy / samples.size()), 800.0) << "too quiet to hear";
    }
}

// The cloud layer: a shallow dome about the eye, radius about 120 and crown
// about 25 high once the sky scales it by 12, facing down at the eye, with
// its texture laid once across it.
TEST(CloudLayer, IsAShallowDomeSeenFromBelow) {
    uint32_t size = 0;
    const uint8_t* bytes = LoadResourceBytes(PlatformProgramModule(), 133, kResourceModel, &size);
    ASSERT_NE(bytes, nullptr);
    Ms3dModel model;
    const char* error = nullptr;
    ASSERT_TRUE(model.LoadFromMemory(bytes, size, &error)) << error;
    model.Scale(12);
    ASSERT_GT(model.triangleCount, 0);
    float radius = 0, crown = -1e9f, rim = 1e9f;
    for (int v = 0; v < model.vertexCount; ++v) {
        const float* p = model.vertices[v].position;
        radius = std::max(radius, std::hypot(p[0], p[2]));
        crown = std::max(crown, p[1]);
        rim = std::min(rim, p[1]);
    }
    EXPECT_NEAR(radius, 120, 10);
    EXPECT_NEAR(crown - rim, 25, 5);
    EXPECT_GE(rim, 0);
    float sMin = 1e9f, sMax = -1e9f;
    for (int t = 0; t < model.triangleCount; ++t) {
        const Ms3dTriangle& tri = model.triangles[t];
        Vec3 p[3];
        for (int c = 0; c < 3; ++c) {
            const float* q = model.vertices[tri.vertexIndices[c]].position;
            p[c] = Vec3(q[0], q[1], q[2]);
            EXPECT_GE(tri.s[c], 0.0f);
            EXPECT_LE(tri.s[c], 1.0f);
            EXPECT_GE(tri.t[c], 0.0f);
            EXPECT_LE(tri.t[c], 1.0f);
            sMin = std::min(sMin, tri.s[c]), sMax = std::max(sMax, tri.s[c]);
        }
        // Front faces (counter-clockwise) look down, towards the eye.
        EXPECT_LT(Cross(p[1] - p[0], p[2] - p[0]).y, 0) << "triangle " << t;
    }
    EXPECT_LT(sMin, 0.05f);
    EXPECT_GT(sMax, 0.95f);
}
