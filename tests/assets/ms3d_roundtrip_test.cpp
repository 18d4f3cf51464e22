// Every generated model, read by our loader and by Assimp's MS3D importer,
// must describe the same thing.
//
// How Assimp expresses an MS3D file, and so what is compared:
// - groups: one mesh per group, in file order, with the group's material;
// - triangles: a mesh's faces are its group's triangles, in order;
// - vertices: Assimp gives every face its own three corners, so instead of
//   the shared vertex count we compare each corner's position with the
//   position of the vertex our triangle names, and the number of distinct
//   positions the groups use;
// - vertex joints: a mesh's bones are the joints its vertices are bound to;
// - materials: one each, with name and diffuse colour, and one default
//   material after them when a group has none, which that group's mesh uses;
// - joints: the nodes below "<MS3DJointRoot>", one per joint;
// - keys: one animation channel per joint that has keys; a channel has the
//   joint's rotation and translation key counts, where a kind the joint has
//   no key of is given a single key by Assimp.
// Assimp refuses files without any group (the skeleton models); for those
// only our reading is checked.
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "assets/ms3d_model.h"
#include "ms3d_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> GeneratedModels() {
    std::vector<fs::path> models;
    const fs::path content = fs::path(SCUFFLER_BUILD_DIR) / "content";
    if (!fs::exists(content)) return models;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(content))
        if (e.is_regular_file() && e.path().extension() == ".ms3d") models.push_back(e.path());
    std::sort(models.begin(), models.end());
    return models;
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int CountDescendants(const aiNode* node) {
    int count = 0;
    for (unsigned i = 0; i < node->mNumChildren; ++i) count += 1 + CountDescendants(node->mChildren[i]);
    return count;
}

const aiNode* FindNode(const aiNode* node, const char* name) {
    if (std::string(node->mName.C_Str()) == name) return node;
    for (unsigned i = 0; i < node->mNumChildren; ++i)
        if (const aiNode* found = FindNode(node->mChildren[i], name)) return found;
    return nullptr;
}

using Position = std::array<float, 3>;

void CompareWithAssimp(const std::vector<uint8_t>& bytes, Ms3dModel& ours, const aiScene*& scene,
                       Assimp::Importer& importer) {
    const char* error = nullptr;
    ASSERT_TRUE(ours.LoadFromMemory(bytes.data(), uint32_t(bytes.size()), &error)) << error;
    scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, "ms3d");
}

void CompareGroups(const Ms3dModel& m, const aiScene* scene) {
    ASSERT_EQ(scene->mNumMeshes, m.groupCount);
    std::set<Position> ours, theirs;
    for (int g = 0; g < m.groupCount; ++g) {
        SCOPED_TRACE("group " + std::to_string(g));
        const Ms3dGroup& group = m.groups[g];
        const aiMesh* mesh = scene->mMeshes[g];
        ASSERT_EQ(mesh->mNumFaces, group.triangleCount);
        ASSERT_EQ(mesh->mNumVertices, 3u * group.triangleCount);
        EXPECT_EQ(mesh->mMaterialIndex, group.materialIndex >= 0 ? unsigned(group.materialIndex) : m.materialCount);
        std::set<int> joints;
        for (int i = 0; i < group.triangleCount; ++i) {
            const Ms3dTriangle& triangle = m.triangles[group.triangleIndices[i]];
            const aiFace& face = mesh->mFaces[i];
            ASSERT_EQ(face.mNumIndices, 3u);
            for (int c = 0; c < 3; ++c) {
                const Ms3dVertex& vertex = m.vertices[triangle.vertexIndices[c]];
                const aiVector3D& corner = mesh->mVertices[face.mIndices[c]];
                EXPECT_FLOAT_EQ(corner.x, vertex.position[0]);
                EXPECT_FLOAT_EQ(corner.y, vertex.position[1]);
                EXPECT_FLOAT_EQ(corner.z, vertex.position[2]);
                ours.insert({vertex.position[0], vertex.position[1], vertex.position[2]});
                theirs.insert({corner.x, corner.y, corner.z});
                if (vertex.jointIndex >= 0) joints.insert(vertex.jointIndex);
            }
        }
        EXPECT_EQ(mesh->mNumBones, joints.size());
    }
    EXPECT_EQ(ours, theirs);
}

void CompareMaterials(const Ms3dModel& m, const aiScene* scene) {
    bool anyUnmaterialed = false;
    for (int g = 0; g < m.groupCount; ++g) anyUnmaterialed |= m.groups[g].materialIndex < 0;
    ASSERT_EQ(scene->mNumMaterials, m.materialCount + (anyUnmaterialed ? 1u : 0u));
    for (int i = 0; i < m.materialCount; ++i) {
        SCOPED_TRACE("material " + std::to_string(i));
        aiString name;
        scene->mMaterials[i]->Get(AI_MATKEY_NAME, name);
        EXPECT_STREQ(name.C_Str(), m.materials[i].name);
        aiColor4D diffuse;
        ASSERT_EQ(scene->mMaterials[i]->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse), AI_SUCCESS);
        EXPECT_FLOAT_EQ(diffuse.r, m.materials[i].diffuse[0]);
        EXPECT_FLOAT_EQ(diffuse.g, m.materials[i].diffuse[1]);
        EXPECT_FLOAT_EQ(diffuse.b, m.materials[i].diffuse[2]);
    }
}

void CompareJoints(const Ms3dModel& m, const aiScene* scene) {
    const aiNode* jointRoot = FindNode(scene->mRootNode, "<MS3DJointRoot>");
    if (m.jointCount == 0) return;
    ASSERT_NE(jointRoot, nullptr);
    EXPECT_EQ(CountDescendants(jointRoot), m.jointCount);

    int keyed = 0;
    for (int j = 0; j < m.jointCount; ++j) keyed += m.joints[j].rotationKeyCount + m.joints[j].translationKeyCount > 0;
    if (keyed == 0) return;
    ASSERT_EQ(scene->mNumAnimations, 1u);
    const aiAnimation* animation = scene->mAnimations[0];
    EXPECT_EQ(int(animation->mNumChannels), keyed);
    for (unsigned c = 0; c < animation->mNumChannels; ++c) {
        const aiNodeAnim* channel = animation->mChannels[c];
        const Ms3dJoint* joint = nullptr;
        for (int j = 0; j < m.jointCount; ++j)
            if (std::string(m.joints[j].name) == channel->mNodeName.C_Str()) joint = &m.joints[j];
        ASSERT_NE(joint, nullptr) << channel->mNodeName.C_Str();
        SCOPED_TRACE(joint->name);
        EXPECT_EQ(channel->mNumRotationKeys, std::max<unsigned>(joint->rotationKeyCount, 1));
        EXPECT_EQ(channel->mNumPositionKeys, std::max<unsigned>(joint->translationKeyCount, 1));
    }
}

void CompareAll(const Ms3dModel& ours, const aiScene* scene) {
    CompareGroups(ours, scene);
    CompareMaterials(ours, scene);
    CompareJoints(ours, scene);
}

}  // namespace

// The comparison itself, on a model with every kind of record. Assimp
// leaves out a joint whose parent does not exist, so here every parent does.
TEST(Ms3dRoundTrip, FixtureReadsAlikeInAssimp) {
    Ms3dFile file = SmallModel();
    file.joints[2].parent = "arm";
    std::vector<uint8_t> bytes = Encode(file);
    Ms3dModel ours;
    Assimp::Importer importer;
    const aiScene* scene = nullptr;
    CompareWithAssimp(bytes, ours, scene, importer);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    CompareAll(ours, scene);
}

TEST(Ms3dRoundTrip, GeneratedModelsReadAlikeInAssimp) {
    const std::vector<fs::path> models = GeneratedModels();
    if (models.empty()) GTEST_SKIP() << "no generated models";
    bool sawSkeletons = false;
    for (const fs::path& path : models) {
        SCOPED_TRACE(path.string());
        std::vector<uint8_t> bytes = ReadFile(path);
        Ms3dModel ours;
        Assimp::Importer importer;
        const aiScene* scene = nullptr;
        CompareWithAssimp(bytes, ours, scene, importer);
        if (HasFatalFailure()) return;
        if (ours.groupCount == 0) {
            // A skeleton: joints and keys only.
            EXPECT_EQ(scene, nullptr);
            EXPECT_GT(ours.jointCount, 0);
            sawSkeletons = true;
            continue;
        }
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        CompareAll(ours, scene);
    }
    EXPECT_TRUE(sawSkeletons) << "the program's skeleton models 101 and 132 are generated";
}
