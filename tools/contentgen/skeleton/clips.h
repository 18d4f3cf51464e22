// The clips of the two fighter skeletons, in timeline order.
#pragma once

#include <vector>

#include "skeleton/key_pose.h"

// Body skeleton (model 101, 480 frames): every move of the fight.
const std::vector<const Clip*>& BodyClips();
// Preview skeleton (model 132, 130 frames): the still pose and the idles
// of the customisation pages.
const std::vector<const Clip*>& PreviewClips();
