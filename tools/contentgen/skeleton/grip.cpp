#include "skeleton/grip.h"

const std::vector<JointTurn>& GripHands() {
    // Finger joints curl about z: the right fingers towards +x round the
    // grip, the left ones the mirror way. Base segment, then tip segment.
    static const std::vector<JointTurn> hands = {
        // Sword hand: the fingers wrapped round the grip, the thumb along it.
        {JFingersR + 0, 0, 0, 20},  {JFingersR + 1, 0, 0, 30},  // thumb
        {JFingersR + 2, 0, 0, 75},  {JFingersR + 3, 0, 0, 90},  {JFingersR + 4, 0, 0, 75},
        {JFingersR + 5, 0, 0, 90},  {JFingersR + 6, 0, 0, 75},  {JFingersR + 7, 0, 0, 90},
        {JFingersR + 8, 0, 0, 75},  {JFingersR + 9, 0, 0, 90},
        // Free hand: a fist, the thumb turned in and folded down over the
        // fingers instead of standing out.
        {JFingersL + 0, -50, -100, -40}, {JFingersL + 1, 0, 0, -45},
        {JFingersL + 2, 0, 0, -85}, {JFingersL + 3, 0, 0, -100}, {JFingersL + 4, 0, 0, -85},
        {JFingersL + 5, 0, 0, -100}, {JFingersL + 6, 0, 0, -85}, {JFingersL + 7, 0, 0, -100},
        {JFingersL + 8, 0, 0, -85}, {JFingersL + 9, 0, 0, -100},
    };
    return hands;
}

Pose WithHands(Vec3 root, std::vector<JointTurn> turns) {
    Pose pose{root, GripHands()};
    pose.turns.insert(pose.turns.end(), turns.begin(), turns.end());
    return pose;
}
