// Whether a point is inside the arena: the fighters are pushed back in by
// it and splats only land inside it. The margin is the arena's scale.
#include "world/scenery.h"
#include "world/world.h"

bool IsInsideScenery(const SceneryInfo& info, float x, float y, float z) {
    const double s = info.scale;
    const Vec3& b = info.boundary;
    switch (info.type) {
    case SceneryRound: {
        const double r = b.x - s;
        return double(x) * x + double(y) * y + double(z) * z <= r * r;
    }
    case SceneryRectangular:
        return s - b.x <= x && x <= b.x - s && s - b.z <= z && z <= b.z - s;
    default:
        return true;
    }
}

bool IsInsideArena(float x, float y, float z) {
    if (sceneries == nullptr || currentScenery < 0 || currentScenery >= sceneryCount) return true;
    return IsInsideScenery(sceneries[currentScenery], x, y, z);
}
