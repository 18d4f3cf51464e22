// The hands of a fighter holding her sword: the right hand closed round
// the grip, the left in a loose fist. Every pose of both skeletons starts
// from these.
#pragma once

#include "skeleton/key_pose.h"

const std::vector<JointTurn>& GripHands();
// A pose with the gripping hands and the given turns.
Pose WithHands(Vec3 root, std::vector<JointTurn> turns);
