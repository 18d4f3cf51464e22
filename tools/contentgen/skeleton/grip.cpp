#include "skeleton/grip.h"

const std::vector<JointTurn>& GripHands() {
    // Finger joints curl about z: the right fingers towards +x round the
    // grip, the left ones the mirror way. Base segment, then tip segment.
    static const std::vector<JointTurn> hands = {
        {JFingersR + 0, 0, 0, 20},  {JFingersR + 1, 0, 0, 30},  // thumb
        {JFingersR + 2, 0, 0, 55},  {JFingersR + 3, 0, 0, 70},  {JFingersR + 4, 0, 0, 55},
        {JFingersR + 5, 0, 0, 70},  {JFingersR + 6, 0, 0, 55},  {JFingersR + 7, 0, 0, 70},
        {JFingersR + 8, 0, 0, 55},  {JFingersR + 9, 0, 0, 70},
        {JFingersL + 0, 0, 0, -15}, {JFingersL + 1, 0, 0, -20},
        {JFingersL + 2, 0, 0, -45}, {JFingersL + 3, 0, 0, -55}, {JFingersL + 4, 0, 0, -45},
        {JFingersL + 5, 0, 0, -55}, {JFingersL + 6, 0, 0, -45}, {JFingersL + 7, 0, 0, -55},
        {JFingersL + 8, 0, 0, -45}, {JFingersL + 9, 0, 0, -55},
    };
    return hands;
}

Pose WithHands(Vec3 root, std::vector<JointTurn> turns) {
    Pose pose{root, GripHands()};
    pose.turns.insert(pose.turns.end(), turns.begin(), turns.end());
    return pose;
}
