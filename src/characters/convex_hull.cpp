// Incremental convex hull: a first tetrahedron of far-apart points, then
// each further point replaces the faces it sees by a fan from the edges
// round them (the horizon). Quadratic, for the few dozen points a hull of
// a shadow proxy has.
#include "characters/convex_hull.h"

#include <cmath>

namespace {

struct Point {
    double x, y, z;
};

Point Minus(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point Cross(const Point& a, const Point& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const Point& a) { return std::sqrt(Dot(a, a)); }

// Faces under construction; plenty of room for the fans of one step.
constexpr int kWorkFaces = 4 * kMostHullPoints;

struct Hull {
    const Point* p = nullptr;
    int a[kWorkFaces], b[kWorkFaces], c[kWorkFaces];
    bool visible[kWorkFaces];
    int count = 0;

    // How far q lies in front of face f, in lengths of the points' spread.
    double Height(int f, const Point& q) const {
        const Point n = Cross(Minus(p[b[f]], p[a[f]]), Minus(p[c[f]], p[a[f]]));
        const double length = Length(n);
        return length > 0 ? Dot(n, Minus(q, p[a[f]])) / length : 0;
    }
    void Add(int i, int j, int k) {
        a[count] = i, b[count] = j, c[count] = k, visible[count] = false;
        ++count;
    }
    // Whether a face that q cannot see runs the edge from j to i.
    bool HiddenFaceRuns(int i, int j) const {
        for (int f = 0; f < count; ++f) {
            if (visible[f]) continue;
            if ((a[f] == j && b[f] == i) || (b[f] == j && c[f] == i) || (c[f] == j && a[f] == i)) return true;
        }
        return false;
    }
};

int Farthest(const Point* p, int n, double (*distance)(const Point*, const Point&, const int*), const int* from) {
    int best = -1;
    double far = -1;
    for (int i = 0; i < n; ++i) {
        const double d = distance(p, p[i], from);
        if (d > far) far = d, best = i;
    }
    return best;
}

double FromPoint(const Point* p, const Point& q, const int* s) { return Length(Minus(q, p[s[0]])); }
double FromLine(const Point* p, const Point& q, const int* s) {
    const Point d = Minus(p[s[1]], p[s[0]]);
    return Length(Cross(d, Minus(q, p[s[0]]))) / Length(d);
}
double FromPlane(const Point* p, const Point& q, const int* s) {
    const Point n = Cross(Minus(p[s[1]], p[s[0]]), Minus(p[s[2]], p[s[0]]));
    return std::fabs(Dot(n, Minus(q, p[s[0]]))) / Length(n);
}

}  // namespace

int ConvexHull(const Vec3* points, int n, HullFace faces[kMostHullFaces]) {
    if (n < 4 || n > kMostHullPoints) return 0;
    Point p[kMostHullPoints];
    for (int i = 0; i < n; ++i) p[i] = {points[i].x, points[i].y, points[i].z};
    // The tolerance follows the points' spread, so that the hull of a
    // finger and the hull of a torso are judged alike.
    int seed[4] = {0, 0, 0, 0};
    seed[1] = Farthest(p, n, FromPoint, seed);
    const double spread = FromPoint(p, p[seed[1]], seed);
    if (!(spread > 0)) return 0;
    const double tolerance = spread * 1e-4;
    seed[0] = Farthest(p, n, FromPoint, seed + 1);
    seed[2] = Farthest(p, n, FromLine, seed);
    if (FromLine(p, p[seed[2]], seed) <= tolerance) return 0;
    seed[3] = Farthest(p, n, FromPlane, seed);
    if (FromPlane(p, p[seed[3]], seed) <= tolerance) return 0;

    Hull hull;
    hull.p = p;
    hull.Add(seed[0], seed[1], seed[2]);
    if (hull.Height(0, p[seed[3]]) > 0) hull.a[0] = seed[1], hull.b[0] = seed[0];  // the fourth point behind
    const int s0 = hull.a[0], s1 = hull.b[0], s2 = hull.c[0], s3 = seed[3];
    hull.Add(s0, s3, s1);
    hull.Add(s1, s3, s2);
    hull.Add(s2, s3, s0);

    for (int q = 0; q < n; ++q) {
        if (q == s0 || q == s1 || q == s2 || q == s3) continue;
        bool any = false;
        for (int f = 0; f < hull.count; ++f) {
            hull.visible[f] = hull.Height(f, p[q]) > tolerance;
            any = any || hull.visible[f];
        }
        if (!any) continue;  // inside, or on the hull within the tolerance
        // The horizon: edges of seen faces whose other side is not seen.
        int horizon[2 * kWorkFaces][2];
        int edges = 0;
        for (int f = 0; f < hull.count; ++f) {
            if (!hull.visible[f]) continue;
            const int corner[3] = {hull.a[f], hull.b[f], hull.c[f]};
            for (int e = 0; e < 3; ++e) {
                const int i = corner[e], j = corner[(e + 1) % 3];
                if (hull.HiddenFaceRuns(i, j) && edges < 2 * kWorkFaces) horizon[edges][0] = i, horizon[edges][1] = j, ++edges;
            }
        }
        int kept = 0;
        for (int f = 0; f < hull.count; ++f) {
            if (hull.visible[f]) continue;
            hull.a[kept] = hull.a[f], hull.b[kept] = hull.b[f], hull.c[kept] = hull.c[f], hull.visible[kept] = false;
            ++kept;
        }
        hull.count = kept;
        for (int e = 0; e < edges; ++e) {
            if (hull.count >= kWorkFaces) return 0;
            hull.Add(horizon[e][0], horizon[e][1], q);
        }
    }
    if (hull.count > kMostHullFaces) return 0;
    for (int f = 0; f < hull.count; ++f) {
        faces[f].corner[0] = static_cast<uint8_t>(hull.a[f]);
        faces[f].corner[1] = static_cast<uint8_t>(hull.b[f]);
        faces[f].corner[2] = static_cast<uint8_t>(hull.c[f]);
    }
    return hull.count;
}
