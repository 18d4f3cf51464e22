/*
 * Draws lit, textured triangles in software into an image with a depth buffer, and arranges
 * finished images on a sheet. A model is first posed and flattened into a PreviewMesh, which can
 * be joined with others; RenderPreview then projects and fills its triangles one by one. The depth
 * buffer lives in the canvas and is not cleared between renders, so several meshes can share one
 * picture and hide each other correctly, while a new picture needs a new canvas. Meshes hold
 * pointers to their images, which must stay alive until rendering is done.
 */
#include "preview/preview.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/png_writer.h"
#include "math/matrix4.h"
#include "math/quaternion.h"

namespace {

// Corners nearer than this, or behind the eye, are rejected, which also keeps the division by
// depth bounded.
constexpr float kNearPlane = 0.05f;
const uint8_t kDefaultTop[3] = {70, 78, 96};
const uint8_t kDefaultBottom[3] = {30, 32, 40};

// The three axes are perpendicular unit vectors. Since `back` points at the viewer, things in
// front of the camera have a negative component along it.
struct CameraFrame {
    Vec3 eye, right, up, back;  // back: from the target towards the eye
    float focal;                // pixels per unit at distance 1
    float cx, cy;
};

// Eye and target must differ, or there is no viewing direction.
CameraFrame MakeFrame(const PreviewCamera& camera, int width, int height) {
    CameraFrame f;
    f.eye = camera.eye;
    f.back = Normalise(camera.eye - camera.target);
    Vec3 worldUp{0, 1, 0};
    // Within about 8 degrees of straight up or down the cross product with the y axis nearly
    // vanishes, so z takes over as the reference for up.
    if (std::fabs(Dot(worldUp, f.back)) > 0.99) worldUp = Vec3{0, 0, 1};
    f.right = Normalise(Cross(worldUp, f.back));
    f.up = Cross(f.back, f.right);
    // The field of view is vertical and in degrees. At height 480 and 90 degrees the focal length
    // is 240, so a point one unit up at distance 1 lands on the top edge.
    f.focal = float(height * 0.5 / std::tan(camera.fieldOfView * 0.5 * kDegreesToRadians));
    f.cx = width * 0.5f, f.cy = height * 0.5f;
    return f;
}

// invW is 1 / depth, kept because it changes linearly across the screen, while depth itself does
// not. When valid is false the other fields mean nothing.
struct ScreenPoint {
    float x, y, invW;
    bool valid;
};

ScreenPoint Project(const CameraFrame& f, const Vec3& p) {
    Vec3 d = p - f.eye;
    float depth = float(-Dot(d, f.back));
    if (depth < kNearPlane) return {0, 0, 0, false};
    float x = float(Dot(d, f.right)), y = float(Dot(d, f.up));
    // y is subtracted because image rows run downwards.
    return {f.cx + x * f.focal / depth, f.cy - y * f.focal / depth, 1.0f / depth, true};
}

// Nearest-pixel lookup with the picture repeating in both directions. The image must not be empty,
// since its size is the divisor.
void Sample(const RgbImage& image, float s, float t, float out[3]) {
    int x = int(std::floor(s * image.width)) % image.width;
    int y = int(std::floor(t * image.height)) % image.height;
    // The remainder keeps the sign of its left side: s = -0.25 at width 64 gives -16, which
    // becomes column 48.
    if (x < 0) x += image.width;
    if (y < 0) y += image.height;
    const uint8_t* p = image.At(x, y);
    out[0] = p[0], out[1] = p[1], out[2] = p[2];
}

// Tests the pixel centres in the triangle's bounding box by barycentric weights. Both windings are
// drawn; the depth test alone decides what is hidden.
void DrawTriangle(const PreviewMesh& mesh, const PreviewTriangle& tri, const CameraFrame& frame,
                  const Vec3& light, const PreviewLight& lighting, PreviewCanvas& canvas) {
    ScreenPoint p[3];
    for (int c = 0; c < 3; ++c) {
        p[c] = Project(frame, mesh.positions[tri.v[c]]);
        // There is no clipping: one corner too near drops the whole triangle.
        if (!p[c].valid) return;  // previews keep the camera well away from the model
    }
    // Twice the signed area. Its sign is kept, so dividing by it makes the weights positive inside
    // for either winding. Triangles seen edge-on are skipped before that division.
    float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (std::fabs(area) < 1e-8f) return;

    const Vec3& a = mesh.positions[tri.v[0]];
    Vec3 faceNormal = Cross(mesh.positions[tri.v[1]] - a, mesh.positions[tri.v[2]] - a);
    // A face seen from behind has its normals turned towards the viewer, so thin sheets are lit
    // sensibly on both sides. This relies on the winding agreeing with the stored normals.
    float facing = Dot(faceNormal, frame.eye - a) >= 0 ? 1.0f : -1.0f;

    // Without a usable image the triangle falls back to its plain colour.
    const RgbImage* image = tri.image >= 0 && tri.image < int(mesh.images.size()) ? mesh.images[tri.image] : nullptr;
    if (image && (image->width == 0 || image->height == 0)) image = nullptr;

    int w = canvas.image.width, h = canvas.image.height;
    // The box is cut to the canvas; for a triangle wholly outside, the start passes the end and
    // nothing is drawn.
    int x0 = std::max(0, int(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    int x1 = std::min(w - 1, int(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    int y0 = std::max(0, int(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    int y1 = std::min(h - 1, int(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float b[3];
            // Each weight is the share of the area opposite its corner. For corners (0,0), (4,0),
            // (0,4) and the pixel centre (1.5, 1.5) the weights are 0.25, 0.375 and 0.375.
            b[0] = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) / area;
            b[1] = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) / area;
            b[2] = 1 - b[0] - b[1];
            if (b[0] < 0 || b[1] < 0 || b[2] < 0) continue;
            float invW = b[0] * p[0].invW + b[1] * p[1].invW + b[2] * p[2].invW;
            float& stored = canvas.depth[size_t(y) * w + x];
            // Larger means nearer, and the cleared value 0 stands for infinitely far. On a tie the
            // pixel drawn first stays, which also settles pixels on an edge shared by two
            // triangles.
            if (invW <= stored) continue;
            stored = invW;
            // Perspective-correct weights.
            float pc[3];
            // Plain screen weights would make textures swim on slanted faces. Halfway between
            // corners at depths 1 and 3, invW is 2/3 and the weights become 0.75 and 0.25,
            // favouring the nearer corner.
            for (int c = 0; c < 3; ++c) pc[c] = b[c] * p[c].invW / invW;

            // The blended normal is not of unit length, so its length is divided out below; a zero
            // normal gets ambient light alone.
            Vec3 n = mesh.normals[tri.v[0]] * pc[0] + mesh.normals[tri.v[1]] * pc[1] + mesh.normals[tri.v[2]] * pc[2];
            double len = Length(n);
            float lit = lighting.ambient;
            if (len > 0) lit += lighting.diffuse * float(std::max(0.0, facing * Dot(n, light) / len));

            float colour[3] = {float(tri.colour[0]), float(tri.colour[1]), float(tri.colour[2])};
            if (image) {
                float s = pc[0] * tri.s[0] + pc[1] * tri.s[1] + pc[2] * tri.s[2];
                float t = pc[0] * tri.t[0] + pc[1] * tri.t[1] + pc[2] * tri.t[2];
                // The texture replaces the triangle's colour; it is not tinted by it.
                Sample(*image, s, t, colour);
            }
            // Just the upper end is limited, so ambient and diffuse must not be negative.
            canvas.image.Set(x, y, uint8_t(std::min(255.0f, colour[0] * lit)),
                             uint8_t(std::min(255.0f, colour[1] * lit)),
                             uint8_t(std::min(255.0f, colour[2] * lit)));
        }
}

// Angles are in degrees, which is why the joints' radians are converted before the call.
Matrix4 JointRotation(float rx, float ry, float rz) {
    return MatrixFromQuaternion(QuaternionFromEuler(rx, ry, rz));
}

// Absolute joint matrices of the model, under the pose or in the bind pose.
std::vector<Matrix4> JointMatrices(const Ms3dFile& model, const PreviewPose* pose, float scale) {
    std::vector<Matrix4> absolute(model.joints.size());
    for (size_t j = 0; j < model.joints.size(); ++j) {
        const Ms3dFileJoint& joint = model.joints[j];
        Matrix4 relative = JointRotation(float(joint.rotation[0] * kRadiansToDegrees),
                                         float(joint.rotation[1] * kRadiansToDegrees),
                                         float(joint.rotation[2] * kRadiansToDegrees));
        // Scale applies to the translation alone; the vertices are scaled by the same factor, so
        // joints and skin stay together.
        SetTranslation(relative, joint.position[0] * scale, joint.position[1] * scale, joint.position[2] * scale);
        // The pose turn is applied inside the joint's own frame, on top of its bind rotation.
        // Joints beyond the end of the pose keep their bind rotation.
        if (pose && j < pose->size()) {
            const Vec3& r = (*pose)[j];
            relative = Multiply(relative, JointRotation(r.x, r.y, r.z));
        }
        // Parents are found by name, the first match winning; an empty name marks a root.
        int parent = -1;
        for (size_t k = 0; k < model.joints.size() && !joint.parent.empty(); ++k)
            if (model.joints[k].name == joint.parent) {
                parent = int(k);
                break;
            }
        // A parent must stand before its children in the list, because its absolute matrix has to
        // be finished here. A joint whose parent is missing or comes later is treated as a root.
        absolute[j] = parent >= 0 && parent < int(j) ? Multiply(absolute[parent], relative) : relative;
    }
    return absolute;
}

}  // namespace

// A null colour selects the default for that end of the background gradient.
PreviewCanvas NewPreviewCanvas(int width, int height, const uint8_t top[3], const uint8_t bottom[3]) {
    if (!top) top = kDefaultTop;
    if (!bottom) bottom = kDefaultBottom;
    PreviewCanvas canvas;
    canvas.image = RgbImage(width, height);
    canvas.depth.assign(size_t(width) * height, 0.0f);
    for (int y = 0; y < height; ++y) {
        // Runs from 0 in the top row to 1 in the bottom row, with single-row images guarded
        // against dividing by zero. In row 2 of 5 the default red is 70 - 40 * 0.5 = 50.
        float u = height > 1 ? float(y) / (height - 1) : 0;
        for (int x = 0; x < width; ++x)
            canvas.image.Set(x, y, uint8_t(top[0] + (bottom[0] - top[0]) * u), uint8_t(top[1] + (bottom[1] - top[1]) * u),
                             uint8_t(top[2] + (bottom[2] - top[2]) * u));
    }
    return canvas;
}

void RenderPreview(const PreviewMesh& mesh, const PreviewCamera& camera, const PreviewLight& light,
                   PreviewCanvas& canvas) {
    // The depth buffer must match the image, since both are addressed by the same pixel position.
    if (canvas.image.width == 0 || canvas.depth.size() != size_t(canvas.image.width) * canvas.image.height) return;
    CameraFrame frame = MakeFrame(camera, canvas.image.width, canvas.image.height);
    Vec3 towards = Normalise(light.towardsLight);
    for (const PreviewTriangle& tri : mesh.triangles) {
        bool inRange = true;
        // Triangles with a bad index are skipped. The test looks at positions, so normals must be
        // just as many, as PreviewFromModel makes them.
        for (int c = 0; c < 3; ++c) inRange = inRange && tri.v[c] >= 0 && tri.v[c] < int(mesh.positions.size());
        if (inRange) DrawTriangle(mesh, tri, frame, towards, light, canvas);
    }
}

// A null pose gives the bind pose. `images` runs parallel to the model's materials and may hold
// null entries.
PreviewMesh PreviewFromModel(const Ms3dFile& model, const std::vector<const RgbImage*>& images,
                             const PreviewPose* pose, float scale) {
    PreviewMesh mesh;
    mesh.images = images;
    std::vector<Matrix4> bind = JointMatrices(model, nullptr, scale);
    std::vector<Matrix4> posed = JointMatrices(model, pose, scale);

    // Vertices: into the joint's bind space, then out through its posed matrix.
    mesh.positions.resize(model.vertices.size());
    // -1 marks vertices without a valid joint; they keep their scaled position and unturned
    // normal.
    std::vector<int> jointOf(model.vertices.size(), -1);
    for (size_t i = 0; i < model.vertices.size(); ++i) {
        const Ms3dFileVertex& v = model.vertices[i];
        Vec3 p{v.position[0] * scale, v.position[1] * scale, v.position[2] * scale};
        int j = v.joint;
        if (j >= 0 && j < int(bind.size())) {
            jointOf[i] = j;
            // For an unrotated joint at (1,0,0), a vertex at (3,0,0) becomes (2,0,0) in bind
            // space; a quarter turn from x to y makes that (0,2,0), and the result is (1,2,0).
            p = AddTranslation(posed[j], RotateVector(posed[j], InverseRotateVector(bind[j], SubtractTranslation(bind[j], p))));
        }
        mesh.positions[i] = p;
    }
    // Normals: the corner normals of each vertex averaged, turned like the vertex.
    mesh.normals.assign(model.vertices.size(), Vec3{});
    // The sums are left unnormalised because DrawTriangle divides by the length. Corners sharing a
    // vertex share one normal, so hard edges look smooth here.
    for (const Ms3dFileTriangle& t : model.triangles)
        for (int c = 0; c < 3; ++c)
            if (t.vertices[c] < mesh.normals.size())
                mesh.normals[t.vertices[c]] = mesh.normals[t.vertices[c]] + Vec3{t.normals[c][0], t.normals[c][1], t.normals[c][2]};
    // Normals are directions, so they take the rotations without the translations.
    for (size_t i = 0; i < mesh.normals.size(); ++i)
        if (jointOf[i] >= 0) mesh.normals[i] = RotateVector(posed[jointOf[i]], InverseRotateVector(bind[jointOf[i]], mesh.normals[i]));

    // Every group but the last, which the engine never draws.
    for (size_t g = 0; g + 1 < model.groups.size(); ++g) {
        // With three groups, g takes 0 and 1. Writing the bound as g + 1 keeps an empty list from
        // wrapping around to a huge count.
        const Ms3dFileGroup& group = model.groups[g];
        int m = group.material;
        uint8_t colour[3] = {200, 200, 200};
        // Groups without a valid material keep the light grey.
        if (m >= 0 && m < int(model.materials.size()))
            for (int k = 0; k < 3; ++k) colour[k] = uint8_t(std::clamp(model.materials[m].diffuse[k], 0.0f, 1.0f) * 255);
        for (uint16_t index : group.triangles) {
            if (index >= model.triangles.size()) continue;
            const Ms3dFileTriangle& t = model.triangles[index];
            PreviewTriangle pt;
            for (int c = 0; c < 3; ++c) {
                // A bad vertex index is replaced by 0, which distorts the triangle but keeps it
                // drawable.
                pt.v[c] = t.vertices[c] < model.vertices.size() ? t.vertices[c] : 0;
                pt.s[c] = t.s[c], pt.t[c] = t.t[c];
            }
            // Images are numbered by material; -1 makes the renderer use the diffuse colour.
            pt.image = m >= 0 && m < int(images.size()) && images[m] ? m : -1;
            std::memcpy(pt.colour, colour, 3);
            mesh.triangles.push_back(pt);
        }
    }
    return mesh;
}

void AppendPreview(PreviewMesh& a, const PreviewMesh& b) {
    // Taken before anything is inserted, as they are the offsets for b's indices. If a has 100
    // vertices and 2 images, b's vertex 5 becomes 105 and its image 0 becomes 2. b must not be a
    // itself, since a vector cannot insert its own range.
    int vertexBase = int(a.positions.size()), imageBase = int(a.images.size());
    a.positions.insert(a.positions.end(), b.positions.begin(), b.positions.end());
    a.normals.insert(a.normals.end(), b.normals.begin(), b.normals.end());
    a.images.insert(a.images.end(), b.images.begin(), b.images.end());
    for (PreviewTriangle t : b.triangles) {
        for (int& v : t.v) v += vertexBase;
        if (t.image >= 0) t.image += imageBase;
        a.triangles.push_back(t);
    }
}

// Averages blocks of 2 x 2 pixels; an odd last row or column is dropped.
RgbImage HalveImage(const RgbImage& image) {
    RgbImage out(image.width / 2, image.height / 2);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = image.At(2 * x, 2 * y)[c] + image.At(2 * x + 1, 2 * y)[c] + image.At(2 * x, 2 * y + 1)[c] +
                          image.At(2 * x + 1, 2 * y + 1)[c];
                // Adding 2 rounds to nearest: a sum of 7 gives 2, where plain division would give
                // 1.
                out.At(x, y)[c] = uint8_t((sum + 2) / 4);
            }
    return out;
}

RgbImage ContactSheet(const std::vector<RgbImage>& tiles, int columns) {
    constexpr int kGap = 4;
    // The empty image has no width, which SaveContactSheet takes as failure.
    if (tiles.empty() || columns < 1) return RgbImage();
    int cellW = 0, cellH = 0;
    for (const RgbImage& t : tiles) cellW = std::max(cellW, t.width), cellH = std::max(cellH, t.height);
    // Fewer tiles than columns would otherwise leave blank cells on the right.
    columns = std::min(columns, int(tiles.size()));
    // Rounds up, so a partly filled last row still gets its space: 7 tiles in 3 columns need 3
    // rows.
    int rows = (int(tiles.size()) + columns - 1) / columns;
    RgbImage sheet(kGap + columns * (cellW + kGap), kGap + rows * (cellH + kGap));
    for (size_t i = 0; i < sheet.pixels.size(); ++i) sheet.pixels[i] = 16;
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Cells are as large as the largest tile, and smaller tiles sit in their top left corner.
        // With cells 100 wide and 3 columns, tile 4 goes to column 1 of row 1, at x = 4 + 104 =
        // 108.
        int ox = kGap + int(i % columns) * (cellW + kGap), oy = kGap + int(i / columns) * (cellH + kGap);
        const RgbImage& t = tiles[i];
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                const uint8_t* p = t.At(x, y);
                sheet.Set(ox + x, oy + y, p[0], p[1], p[2]);
            }
    }
    return sheet;
}

// Returns false when there is nothing to lay out, without touching the path, or when writing
// fails.
bool SaveContactSheet(const std::string& path, const std::vector<RgbImage>& tiles, int columns) {
    RgbImage sheet = ContactSheet(tiles, columns);
    return sheet.width > 0 && WritePng(path, sheet);
}
