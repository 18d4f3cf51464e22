// The preview skeleton (model 132): how a fighter stands on the
// customisation pages. Frame 1 is the still pose; three idles loop, each
// ending on the pose it starts with so the loop has no seam.
#include "skeleton/clips.h"
#include "skeleton/grip.h"

namespace {

// Relaxed, weight on the left leg, the sword held low at her side with the
// point forward and down, the free hand ready in front of the hip.
const Pose kRest = WithHands({0, -0.03f, 0}, {
    {JPelvis, 0, 0, 3}, {JLegUpperR, -10, 0, -3}, {JLegLowerR, 12, 0, 0}, {JFootR, -2, 0, 0},
    {JLegUpperL, 3, 0, 3}, {JLegLowerL, 3, 0, 0}, {JFootL, -6, 0, 0},
    {JSpine1, 0, 0, -3}, {JSpine3, 0, 0, 0}, {JNeck, 0, 0, 0},
    /*blade -0.75 2.3 0.35 > -0.6 0.9 1.6*/ {JArmUpperR, -25, 18, -11}, {JArmLowerR, 13, -13, 28}, {JHandR, 37, -36, 13},
    /*fist 0.6 2.45 0.7*/ {JArmUpperL, -13, -4, -1}, {JArmLowerL, -33, -30, -20}, {JHandL, -4, -2, 0},
});

const Clip kStill = {"still", {
    {1, &kRest, {}, {}},
}};

// Slow breathing, a glance round and back.
const Clip kBreathe = {"breathe", {
    {2, &kRest, {}, {}},
    {8, &kRest, {0, 0.02f, 0}, {{JSpine3, -3, 0, 0}, {JNeck, -3, 20, 0}, {JHead, 0, 10, 0}}},
    {14, &kRest, {}, {{JNeck, 0, 0, 0}}},
    {20, &kRest, {0, 0.02f, 0}, {{JSpine3, -3, 0, 0}, {JNeck, 2, -18, 0}, {JHead, 0, -8, 0}}},
    {26, &kRest, {}, {}},
}};

// On her toes, bouncing, sword up on guard.
const Pose kBounceLow = WithHands({0, -0.12f, 0}, {
    {JLegUpperR, -22, 0, 0}, {JLegLowerR, 35, 0, 0}, {JFootR, -13, 0, 0},
    {JLegUpperL, 4, 0, 0}, {JLegLowerL, 22, 0, 0}, {JFootL, -26, 0, 0},
    {JSpine1, 6, 0, 0}, {JNeck, -6, 0, 0},
    /*blade -0.25 2.5 0.5 > -0.1 3.4 2.15*/ {JArmUpperR, -5, 10, 1}, {JArmLowerR, -34, 45, 55}, {JHandR, 6, -20, 18},
    /*fist 0.5 3.1 1.0*/ {JArmUpperL, -51, -2, 3}, {JArmLowerL, -58, -43, -24}, {JHandL, -6, -3, 0},
});
const Clip kBounce = {"bounce", {
    {28, &kRest, {}, {}},
    {31, &kBounceLow, {}, {}},
    {34, &kBounceLow, {0, 0.1f, 0}, {{JLegLowerR, 20, 0, 0}, {JLegLowerL, 10, 0, 0}, {JFootR, 10, 0, 0},
                                     {JFootL, 0, 0, 0}}},
    {37, &kBounceLow, {}, {}},
    {40, &kRest, {}, {}},
}};

// Sword practice: a slow figure of eight in front of her.
const Clip kPractice = {"practice", {
    {42, &kRest, {}, {}},
    {46, &kRest, {}, {{JSpine2, 0, -10, 0},
        /*blade -0.6 3.4 0.3 > -1.2 4.9 -0.6*/ {JArmUpperR, -39, -20, -13}, {JArmLowerR, -67, 67, 57}, {JHandR, -8, -6, 16}}},
    {50, &kRest, {}, {{JSpine2, 0, 8, 0},
        /*blade 0.0 2.8 0.7 > 1.2 1.6 1.4*/ {JArmUpperR, -67, 13, 15}, {JArmLowerR, 10, -44, 52}, {JHandR, 25, -80, 22}}},
    {54, &kRest, {}, {{JSpine2, 0, 6, 0},
        /*blade 0.1 3.4 0.4 > 1.0 4.8 -0.4*/ {JArmUpperR, -72, 35, -2}, {JArmLowerR, -40, 61, 47}, {JHandR, 38, -42, 17}}},
    {57, &kRest, {}, {{JSpine2, 0, -8, 0},
        /*blade -0.6 2.8 0.6 > -1.6 1.6 1.3*/ {JArmUpperR, -18, -12, 27}, {JArmLowerR, -56, 31, 80}, {JHandR, -18, -52, 6}}},
    {60, &kRest, {}, {}},
}};

}  // namespace

const std::vector<const Clip*>& PreviewClips() {
    static const std::vector<const Clip*> clips = {&kStill, &kBreathe, &kBounce, &kPractice};
    return clips;
}
