// Reading MS3D images: every field of versions 3 and 4, and refusal of
// damaged images without reading past their end. Each image is handed to
// the loader in a buffer of exactly its size, so an address sanitizer or
// valgrind run catches any read beyond it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "assets/ms3d_model.h"
#include "ms3d_fixture.h"
#include "core/error_report.h"

namespace {

// Loads bytes[0, size) from a heap block of exactly that size.
bool LoadExact(Ms3dModel& model, const std::vector<uint8_t>& bytes, size_t size, const char** error) {
    // The block is freed on return, so a model that kept pointers into the image would be caught
    // by the later field checks under a sanitizer. Size 0 still allocates one byte, which gives
    // memcpy a valid target.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size == 0 ? 1 : size]);
    std::memcpy(exact.get(), bytes.data(), size);
    // An empty image is passed as a null pointer, so the loader has to cope with null and size 0
    // together.
    return model.LoadFromMemory(size == 0 ? nullptr : exact.get(), uint32_t(size), error);
}

bool LoadExact(Ms3dModel& model, const std::vector<uint8_t>& bytes, const char** error) {
    return LoadExact(model, bytes, bytes.size(), error);
}

// Counts and pointers are checked together, because a failed load must leave neither a count
// without its array nor an array without its count.
void ExpectEmpty(const Ms3dModel& m) {
    EXPECT_EQ(m.vertexCount, 0);
    EXPECT_EQ(m.triangleCount, 0);
    EXPECT_EQ(m.groupCount, 0);
    EXPECT_EQ(m.materialCount, 0);
    EXPECT_EQ(m.jointCount, 0);
    EXPECT_EQ(m.vertices, nullptr);
    EXPECT_EQ(m.triangles, nullptr);
    EXPECT_EQ(m.groups, nullptr);
    EXPECT_EQ(m.materials, nullptr);
    EXPECT_EQ(m.joints, nullptr);
    EXPECT_EQ(m.jointStates, nullptr);
}

void ExpectArray(const float* actual, const float* expected, int n, const char* what) {
    // Exact comparison is right here: the floats are expected to come through the file unchanged,
    // with no arithmetic on the way.
    for (int i = 0; i < n; ++i) EXPECT_EQ(actual[i], expected[i]) << what << "[" << i << "]";
}

// Every field the loader keeps, against the file it was written from.
void ExpectMatchesFile(const Ms3dModel& m, const Ms3dFile& f) {
    // Counts are asserted before each loop because the loops run to the file's length and index
    // the model's arrays. The file must have been through Encode first, since that fills in the
    // reference counts and group indices compared below.
    ASSERT_EQ(m.vertexCount, f.vertices.size());
    for (size_t v = 0; v < f.vertices.size(); ++v) {
        EXPECT_EQ(m.vertices[v].flags, f.vertices[v].flags);
        EXPECT_EQ(m.vertices[v].jointIndex, f.vertices[v].joint);
        EXPECT_EQ(m.vertices[v].referenceCount, f.vertices[v].referenceCount);
        ExpectArray(m.vertices[v].position, f.vertices[v].position, 3, "position");
    }
    ASSERT_EQ(m.triangleCount, f.triangles.size());
    for (size_t t = 0; t < f.triangles.size(); ++t) {
        const Ms3dTriangle& a = m.triangles[t];
        const Ms3dFileTriangle& b = f.triangles[t];
        EXPECT_EQ(a.flags, b.flags);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(a.vertexIndices[c], b.vertices[c]);
            ExpectArray(a.normals[c], b.normals[c], 3, "normal");
        }
        ExpectArray(a.s, b.s, 3, "s");
        ExpectArray(a.t, b.t, 3, "t");
        EXPECT_EQ(a.smoothingGroup, b.smoothingGroup);
        EXPECT_EQ(a.groupIndex, b.group);
    }
    ASSERT_EQ(m.groupCount, f.groups.size());
    for (size_t g = 0; g < f.groups.size(); ++g) {
        EXPECT_EQ(m.groups[g].flags, f.groups[g].flags);
        EXPECT_STREQ(m.groups[g].name, f.groups[g].name.c_str());
        EXPECT_EQ(m.groups[g].materialIndex, f.groups[g].material);
        ASSERT_EQ(m.groups[g].triangleCount, f.groups[g].triangles.size());
        for (size_t i = 0; i < f.groups[g].triangles.size(); ++i)
            EXPECT_EQ(m.groups[g].triangleIndices[i], f.groups[g].triangles[i]);
    }
    ASSERT_EQ(m.materialCount, f.materials.size());
    for (size_t i = 0; i < f.materials.size(); ++i) {
        const Ms3dMaterial& a = m.materials[i];
        const Ms3dFileMaterial& b = f.materials[i];
        EXPECT_STREQ(a.name, b.name.c_str());
        ExpectArray(a.ambient, b.ambient, 4, "ambient");
        ExpectArray(a.diffuse, b.diffuse, 4, "diffuse");
        ExpectArray(a.specular, b.specular, 4, "specular");
        ExpectArray(a.emissive, b.emissive, 4, "emissive");
        EXPECT_EQ(a.shininess, b.shininess);
        EXPECT_EQ(a.transparency, b.transparency);
        EXPECT_EQ(a.mode, b.mode);
        EXPECT_STREQ(a.texture, b.texture.c_str());
        EXPECT_STREQ(a.alphaMap, b.alphaMap.c_str());
    }
    EXPECT_EQ(m.framesPerSecond, f.framesPerSecond);
    EXPECT_EQ(m.totalFrames, f.totalFrames);
    // Total time is in milliseconds: 48 frames at 24 per second give 48 * 1000 / 24 = 2000.
    EXPECT_EQ(m.totalTime, float(f.totalFrames * 1000.0 / f.framesPerSecond));
    ASSERT_EQ(m.jointCount, f.joints.size());
    for (size_t j = 0; j < f.joints.size(); ++j) {
        const Ms3dJoint& a = m.joints[j];
        const Ms3dFileJoint& b = f.joints[j];
        EXPECT_EQ(a.flags, b.flags);
        EXPECT_STREQ(a.name, b.name.c_str());
        EXPECT_STREQ(a.parentName, b.parent.c_str());
        ExpectArray(a.rotation, b.rotation, 3, "rotation");
        ExpectArray(a.position, b.position, 3, "joint position");
        // Both key counts are checked before either key array is read.
        ASSERT_EQ(a.rotationKeyCount, b.rotationKeys.size());
        ASSERT_EQ(a.translationKeyCount, b.translationKeys.size());
        for (size_t k = 0; k < b.rotationKeys.size(); ++k) {
            EXPECT_EQ(a.rotationKeys[k].time, b.rotationKeys[k].time);
            ExpectArray(a.rotationKeys[k].value, b.rotationKeys[k].value, 3, "rotation key");
        }
        for (size_t k = 0; k < b.translationKeys.size(); ++k) {
            EXPECT_EQ(a.translationKeys[k].time, b.translationKeys[k].time);
            ExpectArray(a.translationKeys[k].value, b.translationKeys[k].value, 3, "translation key");
        }
    }
}

}  // namespace

TEST(Ms3dLoader, NewModelIsEmptyWithItsStartValues) {
    Ms3dModel m;
    ExpectEmpty(m);
    EXPECT_EQ(m.currentTime, 0);
    EXPECT_TRUE(m.loop);
    EXPECT_EQ(m.timeScale, 1000);
}

TEST(Ms3dLoader, VersionsThreeAndFourReadEveryFieldAlike) {
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        Ms3dFile file = SmallModel(version);
        std::vector<uint8_t> bytes = Encode(file);
        Ms3dModel m;
        // A non-null start value shows that success writes null to the error, and doesn't merely
        // leave it alone.
        const char* error = "unset";
        ASSERT_TRUE(LoadExact(m, bytes, &error));
        EXPECT_EQ(error, nullptr);
        ExpectMatchesFile(m, file);
        EXPECT_EQ(m.jointStates, nullptr);  // until SetupJoints
    }
}

TEST(Ms3dLoader, OtherVersionsAreRefused) {
    // 0x00000400 puts the 4 in the second byte, so the version has to be compared as a whole
    // 32-bit value. The numbers next to the accepted 3 and 4 test both edges of the range.
    for (int version : {0, 1, 2, 5, 0x00000400, -1}) {
        SCOPED_TRACE(version);
        Ms3dFile file = SmallModel(version);
        Ms3dModel m;
        const char* error = nullptr;
        EXPECT_FALSE(LoadExact(m, Encode(file), &error));
        EXPECT_STREQ(error, "Wrong Version!");
        ExpectEmpty(m);
    }
}

TEST(Ms3dLoader, DataAfterTheJointsIsIgnored) {
    Ms3dFile file = SmallModel();
    std::vector<uint8_t> bytes = Encode(file);
    // These bytes follow the last joint, so the loader can't demand that the image end exactly
    // there.
    bytes.insert(bytes.end(), {1, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9});  // a later revision's comment section
    Ms3dModel m;
    ASSERT_TRUE(LoadExact(m, bytes, nullptr));
    ExpectMatchesFile(m, file);
}

// Every prefix of a valid image is refused: no length short of the whole
// file is read as a model.
TEST(Ms3dLoader, EveryTruncationIsRefused) {
    Ms3dFile file = SmallModel();
    std::vector<uint8_t> bytes = Encode(file);
    for (size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        Ms3dModel m;
        const char* error = nullptr;
        ASSERT_FALSE(LoadExact(m, bytes, size, &error));
        // Under 10 bytes the identifier can't be complete. From 10 on it is, and a cut inside the
        // version field, such as size 12, must be reported as damage and not as a wrong version.
        EXPECT_STREQ(error, size < 10 ? "Not a valid MS3D file!" : "Damaged MS3D file!");
        ExpectEmpty(m);
    }
}

// One way to damage a good image, with the message the loader must give. The spoil functions are
// lambdas without captures, which is what lets them convert to plain function pointers.
struct Spoilt {
    const char* what;
    void (*spoil)(std::vector<uint8_t>& bytes, const Ms3dOffsets& at);
    const char* message;
};

// Added numbers are field positions inside a record. In a group the triangle count is at 33, after
// one flag byte and a 32-byte name, and the indices start at 35; with one triangle the material is
// at 37. In a joint the key counts are at 89 and 91, and a vertex's joint is at 13. Bad indices
// are mostly the first invalid one: vertex 4 of four, triangle 2 of two, joint 3 of three. Since
// -1 means none, the low cases start at -2. One rotation key is enough to overrun, as the last
// joint ends the file.
const Spoilt kSpoilt[] = {
    {"identifier", [](auto& b, auto&) { b[3] = 'X'; }, "Not a valid MS3D file!"},
    {"vertex count past the end", [](auto& b, auto& at) { PatchU16(b, at.vertexCount, 0xFFFF); }, "Damaged MS3D file!"},
    {"triangle count past the end", [](auto& b, auto& at) { PatchU16(b, at.triangleCount, 0xFFFF); },
     "Damaged MS3D file!"},
    {"group count past the end", [](auto& b, auto& at) { PatchU16(b, at.groupCount, 0xFFFF); }, "Damaged MS3D file!"},
    {"group triangle count past the end", [](auto& b, auto& at) { PatchU16(b, at.group[1] + 33, 0xFFFF); },
     "Damaged MS3D file!"},
    {"material count past the end", [](auto& b, auto& at) { PatchU16(b, at.materialCount, 0xFFFF); },
     "Damaged MS3D file!"},
    {"joint count past the end", [](auto& b, auto& at) { PatchU16(b, at.jointCount, 0xFFFF); }, "Damaged MS3D file!"},
    {"rotation key count past the end", [](auto& b, auto& at) { PatchU16(b, at.joint[2] + 89, 1); },
     "Damaged MS3D file!"},
    {"translation key count past the end", [](auto& b, auto& at) { PatchU16(b, at.joint[0] + 91, 0xFFFF); },
     "Damaged MS3D file!"},
    {"triangle names a missing vertex", [](auto& b, auto& at) { PatchU16(b, at.triangle[1] + 6, 4); },
     "Damaged MS3D file!"},
    {"group names a missing triangle", [](auto& b, auto& at) { PatchU16(b, at.group[1] + 35, 2); },
     "Damaged MS3D file!"},
    {"group names a missing material", [](auto& b, auto& at) { b[at.group[1] + 37] = 2; }, "Damaged MS3D file!"},
    {"group material below -1", [](auto& b, auto& at) { b[at.group[0] + 37] = uint8_t(-2); }, "Damaged MS3D file!"},
    {"vertex names a missing joint", [](auto& b, auto& at) { b[at.vertex[3] + 13] = 3; }, "Damaged MS3D file!"},
    {"vertex joint below -1", [](auto& b, auto& at) { b[at.vertex[0] + 13] = uint8_t(-7); }, "Damaged MS3D file!"},
};

TEST(Ms3dLoader, BadCountsAndIndicesAreRefused) {
    Ms3dFile file = SmallModel();
    const std::vector<uint8_t> good = Encode(file);
    const Ms3dOffsets at = OffsetsOf(file);
    // The last joint has no keys, so its record is just the 93 fixed bytes and must end where the
    // image ends. If the fixture or the record sizes change, this stops the test before it patches
    // the wrong bytes.
    ASSERT_EQ(at.joint[2] + 93, good.size());  // the offsets describe this image
    for (const Spoilt& c : kSpoilt) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one kind of damage from hiding the next.
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes, at);
        // A model that held something before is emptied by the failed load.
        Ms3dModel m;
        // Loading the good image first gives the failed load something to clear; a new model would
        // pass ExpectEmpty without any clearing.
        ASSERT_TRUE(LoadExact(m, good, nullptr));
        const char* error = nullptr;
        EXPECT_FALSE(LoadExact(m, bytes, &error));
        EXPECT_STREQ(error, c.message);
        ExpectEmpty(m);
    }
}

// Names that fill their whole field still read as C strings.
TEST(Ms3dLoader, FullLengthNamesAreTerminated) {
    Ms3dFile file = SmallModel();
    // Forty characters are more than the 32-byte name field holds, so the writer has to cut them.
    file.groups[0].name = std::string(40, 'g');
    file.joints[0].name = std::string(40, 'j');
    std::vector<uint8_t> bytes = Encode(file);
    const Ms3dOffsets at = OffsetsOf(file);
    // The name occupies bytes 1 to 32 of the record, so offset 32 is its last byte.
    bytes[at.group[0] + 32] = 'g';  // the writer ends every name with a NUL; make it run to the edge
    bytes[at.joint[0] + 32] = 'j';
    Ms3dModel m;
    ASSERT_TRUE(LoadExact(m, bytes, nullptr));
    // The last of the 32 bytes has to give way to the terminator, which leaves 31 characters.
    EXPECT_EQ(std::strlen(m.groups[0].name), 31u);
    EXPECT_EQ(std::strlen(m.joints[0].name), 31u);
}

TEST(Ms3dLoader, LoadReportsAMissingResourceThroughTheErrorBox) {
    Ms3dModel m;
    // Cleared before each attempt, so the text found afterwards was written by that call and isn't
    // left over from an earlier one.
    lastErrorText[0] = '\0';
    EXPECT_FALSE(m.Load(PlatformProgramModule(), 4242));
    EXPECT_STREQ(lastErrorText, "Failed to load resource!");
    lastErrorText[0] = '\0';
    // A null module must fail with the same message as a missing id.
    EXPECT_FALSE(m.Load(nullptr, 101));
    EXPECT_STREQ(lastErrorText, "Failed to load resource!");
    ExpectEmpty(m);
}
