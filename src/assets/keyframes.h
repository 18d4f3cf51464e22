// Keyframe search shared by model playback and character playback: both
// walk a joint's keys with a cursor that only moves forward within a clip.
#pragma once

#include "assets/ms3d_model.h"

Vec3 KeyValue(const Ms3dKeyframe& key);
// Moves the cursor to the first key whose time is not before `time`; count
// when every key is before it. In steady playback this is one or two
// comparisons.
int AdvanceKeyCursor(const Ms3dKeyframe* keys, int count, int cursor, float time);
// Position of `time` between key i-1 and key i: 0 at the first, 1 at the second.
double KeyFraction(const Ms3dKeyframe* keys, int i, float time);
