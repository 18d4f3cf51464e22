// Key poses to file keys.
#include "skeleton/key_pose.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr float kSecondsPerFrame = 1.0f / 24.0f;
constexpr float kAgreeDegrees = 0.01f;  // shared boundary frames must match this closely

void ApplyTurns(PoseValues& pose, const std::vector<JointTurn>& turns) {
    for (const JointTurn& t : turns) pose.turn[t.joint] = Vec3(t.x, t.y, t.z);
}

bool SamePose(const PoseValues& a, const PoseValues& b) {
    auto near = [](const Vec3& p, const Vec3& q, float eps) {
        return std::fabs(p.x - q.x) < eps && std::fabs(p.y - q.y) < eps && std::fabs(p.z - q.z) < eps;
    };
    if (!near(a.root, b.root, 0.001f)) return false;
    for (int j = 0; j < kRigJointCount; ++j)
        if (!near(a.turn[j], b.turn[j], kAgreeDegrees)) return false;
    return true;
}

Ms3dFileKey RotationKey(int frame, const Vec3& degrees) {
    return {frame * kSecondsPerFrame,
            {float(degrees.x * kDegToRad), float(degrees.y * kDegToRad), float(degrees.z * kDegToRad)}};
}

// Monotone cubic easing between key poses (Fritsch and Carlson): the
// in-between frames follow a curve whose speed changes smoothly through each
// key instead of jumping there, so the hair and chest bodies, which lag a
// body that changes speed at once, stay with her. A value that holds or
// turns back at a key comes to rest there, so holds stay still and nothing
// overshoots its keys.
float KeyTangent(float before, float here, float after, float dtBefore, float dtAfter) {
    const float s0 = (here - before) / dtBefore, s1 = (after - here) / dtAfter;
    if (s0 * s1 <= 0) return 0;
    const float m = (s0 * dtAfter + s1 * dtBefore) / (dtBefore + dtAfter);
    const float limit = 3 * std::fmin(std::fabs(s0), std::fabs(s1));
    return std::fabs(m) > limit ? std::copysign(limit, m) : m;
}

float Hermite(float p0, float p1, float m0, float m1, float span, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * span * m0 + (-2 * u3 + 3 * u2) * p1 +
           (u3 - u2) * span * m1;
}

// One component of the clip's poses, read and written through `at`.
template <typename Component>
void EaseComponent(const std::vector<int>& frames, std::vector<PoseValues>& poses, int key, int frame,
                   PoseValues& out, Component at) {
    const int last = int(frames.size()) - 1;
    auto tangent = [&](int k) {
        if (k == 0 || k == last) return 0.0f;  // clips start and end at rest
        return KeyTangent(at(poses[k - 1]), at(poses[k]), at(poses[k + 1]), float(frames[k] - frames[k - 1]),
                          float(frames[k + 1] - frames[k]));
    };
    const float span = float(frames[key + 1] - frames[key]);
    at(out) = Hermite(at(poses[key]), at(poses[key + 1]), tangent(key), tangent(key + 1), span,
                      (frame - frames[key]) / span);
}

// Adds a pose at every whole frame between the keys of a clip.
void AddInBetweens(const Clip& clip, std::map<int, PoseValues>& timeline) {
    std::vector<int> frames;
    std::vector<PoseValues> poses;
    for (const KeyPose& key : clip.keys) frames.push_back(key.frame), poses.push_back(Resolve(key));
    for (size_t k = 0; k + 1 < frames.size(); ++k)
        for (int f = frames[k] + 1; f < frames[k + 1]; ++f) {
            PoseValues pose;
            for (int axis = 0; axis < 3; ++axis) {
                auto pick = [axis](Vec3& v) -> float& { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
                EaseComponent(frames, poses, int(k), f, pose, [&](PoseValues& p) -> float& { return pick(p.root); });
                for (int j = 0; j < kRigJointCount; ++j)
                    EaseComponent(frames, poses, int(k), f, pose,
                                  [&](PoseValues& p) -> float& { return pick(p.turn[j]); });
            }
            timeline.emplace(f, pose);
        }
}

// The joints that carry the head, and with it the hair: the root, the
// pelvis, the spine, the neck and the head itself.
bool CarriesHead(int joint) { return joint == JRoot || joint == JPelvis || (joint >= JSpine1 && joint <= JHead); }

// Low-passes the frames inside a clip for the joints that carry the head,
// with a Gaussian of `sigma` frames. The clip's first and last frames, which
// it shares with the stance, and its held frames stay as keyed, and no frame
// is smoothed across one, so a loop still meets itself at its seam.
void SteadyHead(const Clip& clip, float sigma, std::map<int, PoseValues>& timeline) {
    std::vector<int> bounds = clip.heldFrames;
    bounds.push_back(clip.keys.front().frame);
    bounds.push_back(clip.keys.back().frame);
    std::sort(bounds.begin(), bounds.end());
    const int reach = int(std::ceil(3 * sigma));
    std::map<int, PoseValues> smoothed;
    for (size_t s = 0; s + 1 < bounds.size(); ++s) {
        const int first = bounds[s], last = bounds[s + 1];
        for (int f = first + 1; f < last; ++f) {
            PoseValues pose = timeline[f];
            Vec3 root, turn[kRigJointCount];
            double total = 0;
            for (int d = -reach; d <= reach; ++d) {
                const PoseValues& at = timeline[std::clamp(f + d, first, last)];
                const double w = std::exp(-0.5 * d * d / (sigma * sigma));
                total += w;
                root = root + at.root * w;
                for (int j = 0; j < kRigJointCount; ++j)
                    if (CarriesHead(j)) turn[j] = turn[j] + at.turn[j] * w;
            }
            pose.root = root * (1.0 / total);
            for (int j = 0; j < kRigJointCount; ++j)
                if (CarriesHead(j)) pose.turn[j] = turn[j] * (1.0 / total);
            smoothed[f] = pose;
        }
    }
    for (const auto& [f, pose] : smoothed) timeline[f] = pose;
}

}  // namespace

PoseValues Resolve(const KeyPose& key) {
    PoseValues pose;
    if (key.base) {
        pose.root = key.base->root;
        ApplyTurns(pose, key.base->turns);
    }
    pose.root = pose.root + key.rootShift;
    ApplyTurns(pose, key.turns);
    return pose;
}

Pose Amend(const Pose& base, Vec3 rootShift, std::initializer_list<JointTurn> turns) {
    Pose pose = base;
    pose.root = pose.root + rootShift;
    for (const JointTurn& t : turns) {
        bool replaced = false;
        for (JointTurn& old : pose.turns)
            if (old.joint == t.joint) old = t, replaced = true;
        if (!replaced) pose.turns.push_back(t);
    }
    return pose;
}

Pose Between(const Pose& a, const Pose& b, float u) {
    PoseValues from, to;
    ApplyTurns(from, a.turns);
    ApplyTurns(to, b.turns);
    Pose pose;
    pose.root = a.root + (b.root - a.root) * u;
    for (int j = 0; j < kRigJointCount; ++j) {
        const Vec3 turn = from.turn[j] + (to.turn[j] - from.turn[j]) * u;
        if (!(turn == Vec3())) pose.turns.push_back({j, turn.x, turn.y, turn.z});
    }
    return pose;
}

bool BuildJointKeys(const std::vector<const Clip*>& clips, std::vector<Ms3dFileJoint>& joints) {
    // Every key frame of the timeline with its pose; boundary frames shared
    // by two clips are checked for agreement.
    std::map<int, PoseValues> timeline;
    for (const Clip* clip : clips) {
        for (const KeyPose& key : clip->keys) {
            PoseValues pose = Resolve(key);
            auto found = timeline.find(key.frame);
            if (found != timeline.end()) {
                if (!SamePose(found->second, pose)) {
                    std::fprintf(stderr, "skeleton: clip %s disagrees with its neighbour at frame %d\n", clip->name,
                                 key.frame);
                    return false;
                }
                continue;
            }
            timeline[key.frame] = pose;
        }
    }

    for (const Clip* clip : clips) AddInBetweens(*clip, timeline);
    for (const Clip* clip : clips)
        if (clip->steadyHead > 0) SteadyHead(*clip, clip->steadyHead, timeline);

    joints.assign(kRigJointCount, Ms3dFileJoint());
    if (timeline.empty()) {
        std::fprintf(stderr, "skeleton: no key poses\n");
        return false;
    }
    for (int j = 0; j < kRigJointCount; ++j) {
        Ms3dFileJoint& joint = joints[j];
        joint.name = kRig[j].name;
        joint.parent = kRig[j].parent >= 0 ? kRig[kRig[j].parent].name : "";
        Vec3 offset = RigLocalOffset(j) * (1.0 / kBuildScale);
        joint.position[0] = offset.x, joint.position[1] = offset.y, joint.position[2] = offset.z;

        bool moves = false;
        const Vec3 firstTurn = timeline.begin()->second.turn[j];
        for (const auto& [frame, pose] : timeline)
            if (!(pose.turn[j] == firstTurn)) moves = true;
        if (moves) {
            for (const auto& [frame, pose] : timeline) joint.rotationKeys.push_back(RotationKey(frame, pose.turn[j]));
        } else if (!(firstTurn == Vec3())) {
            joint.rotationKeys.push_back(RotationKey(timeline.begin()->first, firstTurn));
        }
    }
    Ms3dFileJoint& root = joints[JRoot];
    for (const auto& [frame, pose] : timeline) {
        Vec3 offset = pose.root * (1.0 / kBuildScale);
        root.translationKeys.push_back({frame * kSecondsPerFrame, {offset.x, offset.y, offset.z}});
    }
    return true;
}
