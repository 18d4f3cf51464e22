// The two shared fighter skeletons: joints of the rig, keys of the clips,
// no mesh. Also makes the weapon pack's models, which are drawn on the same
// grip joint.
#include <cstdio>

#include "formats/bmp_writer.h"
#include "generators.h"
#include "skeleton/clips.h"
#include "formats/ms3d_writer.h"
#include "weapons/weapons.h"

namespace {

constexpr int kBodyFrames = 480;
constexpr int kPreviewFrames = 130;

bool WriteSkeleton(const std::string& path, const std::vector<const Clip*>& clips, int totalFrames) {
    Ms3dFile file;
    file.framesPerSecond = 24;
    file.totalFrames = totalFrames;
    if (!BuildJointKeys(clips, file.joints)) return false;
    if (!WriteFileBytes(path, EncodeMs3d(file))) {
        std::fprintf(stderr, "skeleton: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool GenerateSkeletons(const std::string& outDir) {
    return WriteSkeleton(outDir + "/program/model_101.ms3d", BodyClips(), kBodyFrames) &&
           WriteSkeleton(outDir + "/program/model_132.ms3d", PreviewClips(), kPreviewFrames) &&
           GenerateWeapons(outDir);
}
