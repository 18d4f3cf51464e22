/*
 * Steps a cursor forward to the keys around a time, then weighs between them.
 */
#include "assets/keyframes.h"

Vec3 KeyValue(const Ms3dKeyframe& key) { return Vec3(key.value[0], key.value[1], key.value[2]); }

int AdvanceKeyCursor(const Ms3dKeyframe* keys, int count, int cursor, float time) {
    int i = cursor;
    while (i < count && keys[i].time < time) ++i;
    return i;
}

// Requires 0 < i < count; keys at 100 and 300 give 0.25 at time 150.
double KeyFraction(const Ms3dKeyframe* keys, int i, float time) {
    return (double(time) - keys[i - 1].time) / (double(keys[i].time) - keys[i - 1].time);
}
