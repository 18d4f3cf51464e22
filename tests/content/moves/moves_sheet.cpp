// moves_sheet <skeleton.ms3d> <out.bmp> [preview]: a contact sheet of stick
// figures, one row per clip, side view (facing right) above front view, so
// the moves can be looked at without the game.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "formats/bmp_writer.h"
#include "move_table.h"
#include "skeleton_player.h"

namespace {

constexpr int kCell = 150, kCells = 10;

void Line(RgbImage& img, float x0, float y0, float x1, float y1, const uint8_t* c) {
    // One step per pixel of the longer axis, plus one, leaves no gaps in the line and keeps the
    // divisor at least 1 when both ends coincide.
    int n = int(std::fmax(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= n; ++i) {
        int x = int(x0 + (x1 - x0) * i / n), y = int(y0 + (y1 - y0) * i / n);
        for (int dy = 0; dy < 2; ++dy)
            if (x >= 0 && y + dy >= 0 && x < img.width && y + dy < img.height) img.Set(x, y + dy, c[0], c[1], c[2]);
    }
}

// The colour belongs to the bone that ends at joint j, so Figure passes the child joint and not
// the parent.
const uint8_t* BoneColour(int j) {
    static const uint8_t left[3] = {80, 140, 255}, right[3] = {60, 200, 80}, body[3] = {230, 230, 230},
                         blade[3] = {255, 60, 60};
    if (j == 55) return blade;
    static const int lefts[] = {2, 4, 6, 8, 17, 19, 21}, rights[] = {3, 5, 7, 9, 18, 20, 22, 54};
    for (int l : lefts) if (l == j) return left;
    for (int r : rights) if (r == j) return right;
    return body;
}

// Draws the figure with its ground point at (ox, oy) in a view: 0 side, 1 front.
void Figure(RgbImage& img, const SkeletonPlayer& p, const SkeletonFile& f, int view, float ox, float oy, float scale) {
    // Image rows grow downwards, hence the minus on y. The side view puts +z to the right; the
    // front view drops z and mirrors x.
    auto project = [&](Vec3 v, float& x, float& y) {
        x = ox + (view == 0 ? v.z : -v.x) * scale;
        y = oy - v.y * scale;
    };
    static const uint8_t ground[3] = {90, 70, 50};
    // At scale 30 the line spans 5 * 30 = 150 pixels, exactly one cell, so neighbouring cells join
    // into a continuous floor.
    Line(img, ox - 2.5f * scale, oy, ox + 2.5f * scale, oy, ground);
    for (size_t j = 1; j < f.joints.size(); ++j) {
        if ((j >= 23 && j <= 42) || (j >= 43 && j <= 50)) continue;
        int par = f.joints[j].parent;
        if (par < 0) continue;
        float x0, y0, x1, y1;
        project(p.Joint(par), x0, y0);
        project(p.Joint(int(j)), x1, y1);
        Line(img, x0, y0, x1, y1, BoneColour(int(j)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    SkeletonFile file;
    if (!ReadSkeletonFile(ReadWholeFile(argv[1]), 0.02f, file)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    bool preview = argc > 3 && !std::strcmp(argv[3], "preview");
    struct Row { int first, last; double rate; };
    std::vector<Row> rows;
    if (preview) {
        rows.push_back({1, 1, 0});
        for (const PreviewClip& c : kPreviewIdles) rows.push_back({c.first, c.last, c.rate});
    } else {
        for (int m = 1; m < 27; ++m) rows.push_back({kMoves[m].first, kMoves[m].last, kMoves[m].rate});
    }
    RgbImage img(kCell * kCells, int(rows.size()) * kCell * 2);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < kCells; ++c) {
            // A fresh player for each cell keeps any pose from leaking over from the cell before.
            SkeletonPlayer p(file);
            // Dividing by kCells - 1 puts the clip's two ends in the first and last cells: for
            // frames 2 to 16, cell 3 shows 2 + 14 * 3 / 9, about frame 6.67.
            double frame = rows[r].first + (rows[r].last - rows[r].first) * c / double(kCells - 1);
            p.SetClip(rows[r].first, rows[r].last, 1000, false);
            // SetClip's rate of 1000 makes dt plain timeline seconds, so frames divide by 24.
            // SetClip itself poses nothing, which is why even the first frame needs a tiny
            // Advance.
            if (frame > rows[r].first) p.Advance((frame - rows[r].first) / 24.0 - 1e-6);
            else p.Advance(1e-7);
            // Each clip takes two bands of cells, with the ground 8 pixels above the cell's
            // bottom: row 1, front view, stands at y = 3 * 150 + 150 - 8 = 592.
            for (int view = 0; view < 2; ++view)
                Figure(img, p, file, view, c * kCell + kCell * 0.5f, (r * 2 + view) * kCell + kCell - 8.0f, 30);
        }
    }
    return WriteFileBytes(argv[2], EncodeBmp24(img)) ? 0 : 1;
}
