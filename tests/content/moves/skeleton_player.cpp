/*
 * Loads the joints and keyframes of an MS3D file and plays clips of its timeline as poses.
 * ReadWholeFile supplies the bytes, ReadSkeletonFile turns them into joints with times in
 * milliseconds and scaled positions, and a SkeletonPlayer walks those keys. SetClip must come
 * before Advance: the first picks the time range, the second moves the time, samples the keys and
 * has UpdateMatrices chain the joints. Joint and World then read the latest pose. SegmentsTouch
 * stands apart from the player and works on bare points.
 */
#include "skeleton_player.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

struct Reader {
    const std::vector<uint8_t>& b;
    size_t at = 0;
    bool ok = true;
    // A failure sticks: once ok is false every later read yields zero or empty text and at stops
    // moving, so the parser can check ok late.
    bool Need(size_t n) {
        if (at + n > b.size()) ok = false;
        return ok;
    }
    uint32_t U8() { return Need(1) ? b[at++] : 0; }
    uint32_t U16() {
        // The low byte is read in its own statement because the operands of | have no fixed order
        // of evaluation. Bytes 34 12 give 0x1234.
        uint32_t lo = U8();
        return lo | (U8() << 8);
    }
    uint32_t U32() {
        uint32_t lo = U16();
        return lo | (U16() << 16);
    }
    float F32() {
        uint32_t v = U32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    std::string Text(size_t n) {
        if (!Need(n)) return "";
        // The text ends at the first NUL, but the position moves past the whole fixed-width field.
        std::string s(reinterpret_cast<const char*>(&b[at]), strnlen(reinterpret_cast<const char*>(&b[at]), n));
        at += n;
        return s;
    }
    void Skip(size_t n) {
        if (Need(n)) at += n;
    }
};

}  // namespace

// A file that cannot be opened gives an empty vector, which ReadSkeletonFile then rejects at its
// signature check.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Pass a fresh SkeletonFile, since keys are appended to whatever its joints already hold. On
// false, out may be partly filled and must not be used.
bool ReadSkeletonFile(const std::vector<uint8_t>& bytes, float scale, SkeletonFile& out) {
    Reader r{bytes};
    if (r.Text(10) != "MS3D000000") return false;
    uint32_t version = r.U32();
    if (version != 3 && version != 4) return false;
    out.vertexCount = int(r.U16());
    // The mesh is not kept; its records are stepped over by their fixed sizes only to reach the
    // joints. A wrong size here would misalign everything after it.
    r.Skip(size_t(out.vertexCount) * 15);
    r.Skip(size_t(r.U16()) * 70);
    for (uint32_t g = 0, n = r.U16(); g < n && r.ok; ++g) {
        r.Skip(33);
        r.Skip(size_t(r.U16()) * 2 + 1);
    }
    r.Skip(size_t(r.U16()) * 361);
    out.framesPerSecond = r.F32();
    r.F32();
    out.totalFrames = int(r.U32());
    out.joints.resize(r.U16());
    for (PlayerJoint& j : out.joints) {
        r.U8();
        j.name = r.Text(32);
        j.parentName = r.Text(32);
        float rot[3], pos[3];
        for (float& f : rot) f = r.F32();
        for (float& f : pos) f = r.F32() * scale;
        // Both counts stand before either key list, and the rotation keys come first.
        uint32_t rotations = r.U16(), translations = r.U16();
        auto readKeys = [&](std::vector<PlayerKey>& keys, uint32_t n, float valueScale) {
            for (uint32_t k = 0; k < n && r.ok; ++k) {
                PlayerKey key;
                // Seconds become milliseconds to match the player's currentTime: a key at 0.5 s is
                // stored as 500, which is frame 12 at 24 frames per second.
                key.time = float(r.F32() * 1000.0);
                key.value.x = r.F32() * valueScale;
                key.value.y = r.F32() * valueScale;
                key.value.z = r.F32() * valueScale;
                keys.push_back(key);
            }
        };
        readKeys(j.rotationKeys, rotations, 1);
        readKeys(j.translationKeys, translations, scale);
        // Kept parallel to rotationKeys, because Advance indexes both lists with the same cursor.
        // The file's angles are radians and are converted to degrees here.
        for (const PlayerKey& k : j.rotationKeys)
            j.keyQuaternions.push_back(QuaternionFromEuler(float(k.value.x * 57.29578), float(k.value.y * 57.29578),
                                                           float(k.value.z * 57.29578)));
        j.bind = MatrixFromQuaternion(
            QuaternionFromEuler(float(rot[0] * 57.29577951308232), float(rot[1] * 57.29577951308232),
                                float(rot[2] * 57.29577951308232)));
        SetTranslation(j.bind, pos[0], pos[1], pos[2]);
    }
    // Parents are resolved after all joints are read, when every name is known. The first joint
    // with a matching name wins.
    for (PlayerJoint& j : out.joints)
        for (size_t p = 0; p < out.joints.size() && !j.parentName.empty(); ++p)
            if (out.joints[p].name == j.parentName) {
                j.parent = int(p);
                break;
            }
    return r.ok;
}

SkeletonPlayer::SkeletonPlayer(const SkeletonFile& file) : file_(file), joints_(file.joints.size()) {
    UpdateMatrices();
}

// Frames become milliseconds: frame 16 at 24 frames per second is 666.67. The rate is timeline
// milliseconds per second of dt, so 650 plays at 0.65 speed. The old pose stays until the next
// Advance.
void SkeletonPlayer::SetClip(double first, double last, double rate, bool loopClip) {
    clipStart = float(first * 1000 / file_.framesPerSecond);
    clipEnd = float(last * 1000 / file_.framesPerSecond);
    timeScale = float(rate);
    loop = loopClip;
    currentTime = clipStart;
    // Advance only moves cursors forward, so a clip that starts earlier on the timeline needs them
    // back at zero.
    for (JointPlay& j : joints_) j.translationCursor = j.rotationCursor = 0;
}

// The step that reaches the end of a clip that does not loop still poses it and returns true; only
// the next call returns false. A while loop on Advance therefore sees the last frame.
bool SkeletonPlayer::Advance(double dt) {
    if (currentTime >= clipEnd) return false;
    currentTime += float(timeScale * dt);
    if (currentTime >= clipEnd) {
        if (loop) {
            // The overshoot past the end is dropped, so each cycle begins exactly at clipStart.
            currentTime = clipStart;
            for (JointPlay& j : joints_) j.translationCursor = j.rotationCursor = 0;
        } else {
            currentTime = clipEnd;
        }
    }
    for (size_t n = 0; n < joints_.size(); ++n) {
        const PlayerJoint& s = file_.joints[n];
        JointPlay& j = joints_[n];
        int count = int(s.translationKeys.size());
        if (count > 0) {
            int i = j.translationCursor;
            while (i < count && s.translationKeys[i].time < currentTime) ++i;
            // The cursor is now the first key at or after currentTime: 0 means hold the first key,
            // count means hold the last.
            j.translationCursor = i;
            if (i == 0) {
                j.animTranslation = s.translationKeys[0].value;
            } else if (i < count) {
                const PlayerKey &a = s.translationKeys[i - 1], &b = s.translationKeys[i];
                // The key before is strictly earlier than currentTime and this one is not, so the
                // divisor is positive even if keys share a time. Between keys at 500 and 1000,
                // time 750 gives u = 0.5.
                double u = (currentTime - a.time) / (b.time - a.time);
                j.animTranslation = a.value + (b.value - a.value) * u;
            } else {
                j.animTranslation = s.translationKeys[count - 1].value;
            }
        }
        count = int(s.rotationKeys.size());
        if (count > 0) {
            int i = j.rotationCursor;
            while (i < count && s.rotationKeys[i].time < currentTime) ++i;
            j.rotationCursor = i;
            if (i > 0 && i < count) {
                const PlayerKey &a = s.rotationKeys[i - 1], &b = s.rotationKeys[i];
                double u = (currentTime - a.time) / (b.time - a.time);
                j.animQuaternion = Slerp(s.keyQuaternions[i - 1], s.keyQuaternions[i], u);
                j.animMatrix = MatrixFromQuaternion(j.animQuaternion);
            } else if (i == 0 && j.lastRotationKey != 0) {
                // Outside the keyed range the rotation is constant, so it is rebuilt only when the
                // cursor has just arrived there.
                j.animQuaternion = s.keyQuaternions[0];
                j.animMatrix = MatrixFromQuaternion(j.animQuaternion);
            } else if (i == count && j.lastRotationKey != count) {
                j.animQuaternion = s.keyQuaternions[count - 1];
                j.animMatrix = MatrixFromQuaternion(j.animQuaternion);
            }
            j.lastRotationKey = i;
        }
    }
    UpdateMatrices();
    return true;
}

void SkeletonPlayer::UpdateMatrices() {
    // Parents must come before their children in the file, as each joint uses its parent's
    // absolute matrix from this same pass.
    for (size_t n = 0; n < joints_.size(); ++n) {
        const PlayerJoint& s = file_.joints[n];
        JointPlay& j = joints_[n];
        // Working on a copy leaves animMatrix a pure rotation that later steps can reuse.
        Matrix4 animated = j.animMatrix;
        SetTranslation(animated, j.animTranslation.x, j.animTranslation.y, j.animTranslation.z);
        // Keys are offsets from the bind pose, not replacements for it.
        Matrix4 relative = Multiply(s.bind, animated);
        j.absolute = s.parent >= 0 ? Multiply(joints_[s.parent].absolute, relative) : relative;
    }
}

Vec3 SkeletonPlayer::Joint(int j) const { return MatrixTranslation(joints_[j].absolute); }

Vec3 SkeletonPlayer::World(int j, const Vec3& ground, float yaw) const {
    // The turn is about the model's origin and comes before the shift; the other way round, the
    // figure would swing around the world origin.
    return TransformPoint(MatrixFromEuler(0, yaw, 0), Joint(j)) + ground;
}

bool SegmentsTouch(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1, Vec3* meet) {
    Vec3 u = q1 - q0, v = p1 - p0;
    // A segment under 0.5 on all three axes never touches anything. This also keeps c, a divisor
    // below, at 0.25 or more.
    auto tooShort = [](const Vec3& d) { return std::fabs(d.x) < 0.5 && std::fabs(d.y) < 0.5 && std::fabs(d.z) < 0.5; };
    if (tooShort(u) || tooShort(v)) return false;
    Vec3 w = p0 - q0;
    double a = Dot(u, w), b = Dot(v, u), c = Dot(u, u), e = Dot(v, v);
    double den = e * c - b * b;
    // The value is both squared lengths times the squared sine of the angle, so near-parallel
    // pairs are dropped. Two segments of length 1 must cross at 45 degrees or more.
    if (std::fabs(den) < 0.5) return false;
    // These give the closest points of the two endless lines, s along p and t along q; the box
    // test below then demands that both lie within their segments.
    double s = (b * a - Dot(v, w) * c) / den;
    double t = (s * b + a) / c;
    Vec3 P = p0 + v * s, Q = q0 + u * t;
    auto inside = [](const Vec3& x, const Vec3& e0, const Vec3& e1) {
        return x.x >= std::fmin(e0.x, e1.x) && x.x <= std::fmax(e0.x, e1.x) && x.y >= std::fmin(e0.y, e1.y) &&
               x.y <= std::fmax(e0.y, e1.y) && x.z >= std::fmin(e0.z, e1.z) && x.z <= std::fmax(e0.z, e1.z);
    };
    if (!inside(P, p0, p1) || !inside(Q, q0, q1)) return false;
    // The limit is squared: the closest points may be at most 0.2 apart.
    if (SquaredDistance(P, Q) > 0.04) return false;
    if (meet) *meet = (P + Q) * 0.5;
    return true;
}
