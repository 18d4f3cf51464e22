// Content loading at start-up: the part-pack catalogues over the build's
// data folder (LoadPartPacks, then FreePartPacks) and the two skeleton
// models of the program (Load, Scale(0.02), PrepareSkeleton of models 101
// and 132). Reports the time of each and the heap bytes the result holds.
// The skeletons are read from the program's resources; while the program
// does not carry them yet, from the generated files, which hold the same
// bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/ms3d_model.h"
#include "assets/part_catalogue.h"
#include "core/settings.h"

namespace {

// ---------------------------------------------------------------------------
// Heap bytes held
// ---------------------------------------------------------------------------

size_t BytesOf(const Ms3dModel& m) {
    size_t bytes = sizeof m + m.vertexCount * sizeof(Ms3dVertex) + m.triangleCount * sizeof(Ms3dTriangle) +
                   m.groupCount * sizeof(Ms3dGroup) + m.materialCount * sizeof(Ms3dMaterial) +
                   m.jointCount * sizeof(Ms3dJoint);
    for (int g = 0; g < m.groupCount; ++g) bytes += m.groups[g].triangleCount * sizeof(uint16_t);
    for (int j = 0; j < m.jointCount; ++j)
        bytes += (m.joints[j].rotationKeyCount + m.joints[j].translationKeyCount) * sizeof(Ms3dKeyframe);
    if (m.jointStates != nullptr) {
        bytes += m.jointCount * sizeof(JointState);
        for (int j = 0; j < m.jointCount; ++j)
            bytes += (m.jointStates[j].rotationKeyCount + m.jointStates[j].translationKeyCount) * sizeof(Ms3dKeyframe);
    }
    return bytes;
}

// Records, counted at the length the catalogues hold, and their id arrays.
size_t CatalogueBytes() {
    size_t bytes = 0;
    for (auto [packs, count] : {std::pair{headPacks, headPackCount}, std::pair{topPacks, topPackCount},
                                std::pair{bottomPacks, bottomPackCount}}) {
        for (int i = 0; i < count; ++i) {
            const PartPackInfo& p = packs[i];
            bytes += sizeof p + (p.modelCount + p.texCountLight + p.texCountMedium + p.texCountDark) * sizeof(int32_t);
        }
    }
    for (int i = 0; i < weaponPackCount; ++i)
        bytes += sizeof(WeaponPackInfo) + (weaponPacks[i].modelCount + weaponPacks[i].texCount) * sizeof(int32_t);
    return bytes;
}

// ---------------------------------------------------------------------------
// Skeleton sources
// ---------------------------------------------------------------------------

struct Skeleton {
    int id;
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    std::vector<uint8_t> file;  // used when the program lacks the resource
    const char* source = "missing";
};

Skeleton skeletons[] = {{101, nullptr, 0, {}, "missing"}, {132, nullptr, 0, {}, "missing"}};

bool FindSkeletons() {
    bool all = true;
    for (Skeleton& s : skeletons) {
        s.bytes = LoadResourceBytes(PlatformProgramModule(), s.id, kResourceModel, &s.size);
        if (s.bytes != nullptr) {
            s.source = "program resource";
            continue;
        }
        std::ifstream in(std::string(SCUFFLER_BUILD_DIR) + "/content/program/model_" + std::to_string(s.id) + ".ms3d",
                         std::ios::binary);
        s.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        s.bytes = s.file.empty() ? nullptr : s.file.data();
        s.size = uint32_t(s.file.size());
        s.source = s.bytes != nullptr ? "generated file" : "missing";
        all = all && s.bytes != nullptr;
    }
    return all;
}

// Load, as Ms3dModel::Load does after finding the resource, then the two
// steps every skeleton takes.
bool PrepareSkeletonModel(Ms3dModel& model, const Skeleton& s) {
    if (!model.LoadFromMemory(s.bytes, s.size, nullptr)) return false;
    model.Scale(0.02f);
    model.PrepareSkeleton();
    return true;
}

// The benchmark library runs each function several times while it settles
// the iteration count; the figures are printed once.
bool FirstReport(const char* name) {
    static std::vector<std::string> reported;
    for (const std::string& r : reported)
        if (r == name) return false;
    reported.push_back(name);
    return true;
}

void UseDataFolder() { std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s/", SCUFFLER_DATA_DIR); }

// ---------------------------------------------------------------------------
// Benchmarks
// ---------------------------------------------------------------------------

void BM_LoadPartPacks(benchmark::State& state) {
    UseDataFolder();
    size_t bytes = 0;
    int counts[4] = {0, 0, 0, 0};
    for (auto _ : state) {
        if (!LoadPartPacks()) {
            state.SkipWithError("LoadPartPacks failed; are the packs built?");
            return;
        }
        bytes = CatalogueBytes();
        counts[0] = headPackCount, counts[1] = topPackCount, counts[2] = bottomPackCount, counts[3] = weaponPackCount;
        FreePartPacks();
    }
    state.counters["heap_bytes"] = double(bytes);
    if (FirstReport("packs"))
        std::printf("part packs: %d heads, %d tops, %d bottoms, %d weapons, %zu heap bytes\n", counts[0], counts[1],
                    counts[2], counts[3], bytes);
}
BENCHMARK(BM_LoadPartPacks)->Unit(benchmark::kMillisecond);

void BM_LoadSkeletons(benchmark::State& state) {
    if (!FindSkeletons()) {
        state.SkipWithError("skeleton models 101 and 132 not found");
        return;
    }
    size_t bytes[2] = {0, 0};
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            Ms3dModel model;
            if (!PrepareSkeletonModel(model, skeletons[i])) {
                state.SkipWithError("a skeleton model does not load");
                return;
            }
            bytes[i] = BytesOf(model);
        }
    }
    state.counters["heap_bytes"] = double(bytes[0] + bytes[1]);
    for (int i = 0; i < 2 && FirstReport(i == 0 ? "skeleton 101" : "skeleton 132"); ++i)
        std::printf("skeleton %d (%s): %u file bytes, %zu heap bytes prepared\n", skeletons[i].id, skeletons[i].source,
                    skeletons[i].size, bytes[i]);
}
BENCHMARK(BM_LoadSkeletons)->Unit(benchmark::kMicrosecond);

// Both together, as Initialize does them.
void BM_ContentLoad(benchmark::State& state) {
    UseDataFolder();
    if (!FindSkeletons()) {
        state.SkipWithError("skeleton models 101 and 132 not found");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        if (!LoadPartPacks()) {
            state.SkipWithError("LoadPartPacks failed; are the packs built?");
            return;
        }
        Ms3dModel body, animations;
        PrepareSkeletonModel(body, skeletons[0]);
        PrepareSkeletonModel(animations, skeletons[1]);
        bytes = CatalogueBytes() + BytesOf(body) + BytesOf(animations);
        FreePartPacks();
    }
    state.counters["heap_bytes"] = double(bytes);
    if (FirstReport("content"))
        std::printf("content load: %zu heap bytes held\n", bytes);
}
BENCHMARK(BM_ContentLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
