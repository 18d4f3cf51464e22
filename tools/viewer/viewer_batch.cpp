// The review sheets: every head, top, bottom and weapon in every skin tone
// on a contact sheet, and every clip as a strip of frames.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "characters/character_draw.h"
#include "characters/pose.h"
#include "core/frame_clock.h"
#include "viewer.h"

namespace {

constexpr int kTileWidth = 128, kTileHeight = 192;
constexpr int kSheetColumns = 12;
constexpr int kStripFrames = 10;
constexpr double kSettleSeconds = 0.5;  // stance before the picture, so the hair hangs

const Vec3 kBodyEye(2.2f, 2.6f, 6.5f), kBodyTarget(0, 2.0f, 0);
const Vec3 kHeadEye(0.6f, 3.8f, 1.6f), kHeadTarget(0, 3.6f, 0);

// A sheet shows something when more than one pixel in a hundred is
// neither the cleared background nor the black of an empty tile.
bool ShowsSomething(const RgbImage& image) {
    const uint8_t* background = image.At(0, 0);
    size_t drawn = 0;
    for (size_t p = 0; p < image.pixels.size(); p += 3) {
        const uint8_t* c = &image.pixels[p];
        const bool empty = (c[0] == 0 && c[1] == 0 && c[2] == 0) ||
                           (c[0] == background[0] && c[1] == background[1] && c[2] == background[2]);
        if (!empty) ++drawn;
    }
    return drawn * 100 > image.pixels.size() / 3;
}

bool SaveSheet(const std::string& path, const RgbImage& image) {
    if (!ShowsSomething(image)) {
        std::fprintf(stderr, "scuffler-viewer: %s would be blank: nothing was drawn\n", path.c_str());
        return false;
    }
    return SavePng(path, image);
}

// A tile shows its fighter when at least this share of its pixels differs
// from the same picture drawn without her: a full figure covers about a tenth.
constexpr double kFighterShare = 0.02;

double ChangedShare(const RgbImage& with, const RgbImage& without) {
    size_t changed = 0;
    for (size_t p = 0; p + 2 < with.pixels.size() && p + 2 < without.pixels.size(); p += 3)
        if (with.pixels[p] != without.pixels[p] || with.pixels[p + 1] != without.pixels[p + 1] ||
            with.pixels[p + 2] != without.pixels[p + 2])
            ++changed;
    return with.pixels.empty() ? 0 : double(changed) * 3 / with.pixels.size();
}

// Draws the fighter into a tile and reports the tile when she is missing
// from it (nothing drawn, or drawn outside the camera's view).
bool DrawTile(const CharacterModel& model, Vec3 eye, Vec3 target, const std::string& what, RgbImage& tile) {
    BeginPicture(kTileWidth, kTileHeight, eye, target);
    const RgbImage empty = ReadPicture(kTileWidth, kTileHeight);
    BeginPicture(kTileWidth, kTileHeight, eye, target);
    DrawCharacter(model);
    tile = ReadPicture(kTileWidth, kTileHeight);
    const double share = ChangedShare(tile, empty);
    if (share >= kFighterShare) return true;
    std::fprintf(stderr, "scuffler-viewer: no fighter drawn in the tile of %s (%.1f %% of it changed)\n", what.c_str(),
                 share * 100);
    return false;
}

bool WriteContactSheet(const std::string& folder) {
    struct Tile {
        RgbImage image;
        std::string label;
    };
    std::vector<Tile> tiles;
    for (int kind = PartHead; kind <= PartWeapon; ++kind)
        for (int tone = 0; tone < 3; ++tone)
            for (int choice = 0; choice < CountChoices(PartKind(kind), tone); ++choice) {
                const CharacterSpec spec = ChoiceSpec(PartKind(kind), tone, choice);
                CharacterModel model;
                if (!BuildViewerCharacter(model, spec, 0, true)) {
                    FreeCharacter(model);
                    return false;
                }
                PlayClipFor(model, kViewerClips[0], kSettleSeconds);
                char what[64];
                std::snprintf(what, sizeof what, "%s tone %d choice %d", PartKindName(PartKind(kind)), tone, choice);
                // Heads twice: the whole fighter and a close-up of the face.
                tiles.push_back({RgbImage(), ""});
                bool drawn = DrawTile(model, kBodyEye, kBodyTarget, what, tiles.back().image);
                if (drawn && kind == PartHead) {
                    tiles.push_back({RgbImage(), ""});
                    drawn = DrawTile(model, kHeadEye, kHeadTarget, std::string(what) + " (face)", tiles.back().image);
                }
                if (!drawn) {
                    FreeCharacter(model);
                    return false;
                }
                char label[160];
                std::snprintf(label, sizeof label, "%s tone %d choice %d: spec %d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d",
                              PartKindName(PartKind(kind)), tone, choice, spec.skinTone, spec.eyeColour, spec.lipColour,
                              spec.headPack, spec.headModel, spec.headTexture, spec.topPack, spec.topModel,
                              spec.topTexture, spec.bottomPack, spec.bottomModel, spec.bottomTexture, spec.weaponPack,
                              spec.weaponModel, spec.weaponTexture);
                tiles.back().label = label;
                FreeCharacter(model);
            }
    const int rows = (static_cast<int>(tiles.size()) + kSheetColumns - 1) / kSheetColumns;
    RgbImage sheet(kTileWidth * kSheetColumns, kTileHeight * (rows ? rows : 1));
    FILE* index = std::fopen((folder + "/contact_sheet.txt").c_str(), "w");
    for (size_t t = 0; t < tiles.size(); ++t) {
        const int x = static_cast<int>(t % kSheetColumns) * kTileWidth, y = static_cast<int>(t / kSheetColumns) * kTileHeight;
        Blit(sheet, tiles[t].image, x, y);
        if (index && !tiles[t].label.empty()) std::fprintf(index, "tile %zu (row %d, column %d): %s\n", t, y / kTileHeight, x / kTileWidth, tiles[t].label.c_str());
    }
    if (index) std::fclose(index);
    std::printf("contact sheet: %zu tiles\n", tiles.size());
    return SaveSheet(folder + "/contact_sheet.png", sheet);
}

// One row per clip: frames evenly spaced from start to end, played in real
// time so the soft bodies swing as they would in a fight.
bool WriteClipStrip(const std::string& folder) {
    RgbImage strip(kTileWidth * kStripFrames, kTileHeight * kViewerClipCount);
    for (int c = 0; c < kViewerClipCount; ++c) {
        const ViewerClip& clip = kViewerClips[c];
        CharacterModel model;
        if (!BuildViewerCharacter(model, CharacterSpec(), clip.skeleton, true)) {
            FreeCharacter(model);
            return false;
        }
        PlayClipFor(model, kViewerClips[0], kSettleSeconds);
        SetAnimation(model, clip.firstFrame, clip.lastFrame, clip.rate, false, false);
        const double length = ClipSeconds(clip);
        double t = 0;
        scaledDelta = 1.0 / 60;
        for (int f = 0; f < kStripFrames; ++f) {
            for (const double at = length * f / (kStripFrames - 1); t < at; t += scaledDelta) UpdatePose(model);
            RgbImage tile;
            char what[64];
            std::snprintf(what, sizeof what, "clip %s frame %d", clip.name, f);
            if (!DrawTile(model, kBodyEye, kBodyTarget, what, tile)) {
                FreeCharacter(model);
                return false;
            }
            Blit(strip, tile, f * kTileWidth, c * kTileHeight);
        }
        FreeCharacter(model);
    }
    FILE* index = std::fopen((folder + "/clip_strip.txt").c_str(), "w");
    for (int c = 0; index && c < kViewerClipCount; ++c)
        std::fprintf(index, "row %d: %s (skeleton %d, frames %g..%g at %g)\n", c, kViewerClips[c].name,
                     kViewerClips[c].skeleton, kViewerClips[c].firstFrame, kViewerClips[c].lastFrame, kViewerClips[c].rate);
    if (index) std::fclose(index);
    return SaveSheet(folder + "/clip_strip.png", strip);
}

}  // namespace

int RunBatch(const std::string& folder) {
    mkdir(folder.c_str(), 0755);
    const bool ok = WriteContactSheet(folder) && WriteClipStrip(folder);
    if (ok) std::printf("wrote %s/contact_sheet.png and %s/clip_strip.png\n", folder.c_str(), folder.c_str());
    return ok ? 0 : 1;
}
