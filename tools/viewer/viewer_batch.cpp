// The review sheets, each picture with its names written on it:
//   contact_sheet.png  every head, top, bottom and weapon in every skin tone;
//   turns.png          each head, top and bottom turning through front,
//                      three-quarter and side;
//   faces.png          the five faces and the two hands close up;
//   clip_strip.png     every clip as a row of frames.
// Fighters stand on a floor with a blob shadow under a key and a rim light.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "characters/character_draw.h"
#include "characters/pose.h"
#include "core/frame_clock.h"
#include "viewer.h"

namespace {

constexpr int kTileWidth = 176, kTileHeight = 272;  // a whole fighter
constexpr int kTurnWidth = 256, kTurnHeight = 384;
constexpr int kCloseSize = 512;                     // a face or a hand
constexpr int kLabelHeight = 20;
constexpr int kSheetColumns = 12;
constexpr int kStripFrames = 10;
constexpr double kSettleSeconds = 0.5;  // stance before the picture, so the hair hangs
constexpr float kBodyDistance = 6.6f, kBodyEyeHeight = 2.5f, kBodyTargetHeight = 2.05f;

const uint8_t kBackground[3] = {56, 61, 77};  // the cleared colour, for tiles left empty

// Eye and target of a camera circling the fighter: 0 degrees from the
// front, 90 from her left side.
struct View {
    Vec3 eye, target;
};

View BodyView(float degrees) {
    const double a = degrees * M_PI / 180;
    return {Vec3(float(kBodyDistance * std::sin(a)), kBodyEyeHeight, float(kBodyDistance * std::cos(a))),
            Vec3(0, kBodyTargetHeight, 0)};
}

// A tile shows its fighter when at least this share of its pixels differs
// from the same picture drawn without her.
constexpr double kFighterShare = 0.02;

double ChangedShare(const RgbImage& with, const RgbImage& without) {
    size_t changed = 0;
    for (size_t p = 0; p + 2 < with.pixels.size() && p + 2 < without.pixels.size(); p += 3)
        if (with.pixels[p] != without.pixels[p] || with.pixels[p + 1] != without.pixels[p + 1] ||
            with.pixels[p + 2] != without.pixels[p + 2])
            ++changed;
    return with.pixels.empty() ? 0 : double(changed) * 3 / with.pixels.size();
}

// Draws the fighter on the floor into a tile and reports the tile when she
// is missing from it (nothing drawn, or drawn outside the camera's view).
bool DrawTile(const CharacterModel& model, int width, int height, const View& view, const std::string& what,
              RgbImage& tile) {
    BeginPicture(width, height, view.eye, view.target);
    DrawFloor(model);
    const RgbImage empty = ReadPicture(width, height);
    BeginPicture(width, height, view.eye, view.target);
    DrawFloor(model);
    DrawCharacter(model);
    tile = ReadPicture(width, height);
    const double share = ChangedShare(tile, empty);
    if (share >= kFighterShare) return true;
    std::fprintf(stderr, "scuffler-viewer: no fighter drawn in the tile of %s (%.1f %% of it changed)\n", what.c_str(),
                 share * 100);
    return false;
}

// A picture of tiles with a name under each.
struct Sheet {
    RgbImage image;
    int tileWidth, tileHeight, columns;
    int count = 0;
    bool lettered = true;

    Sheet(int columns, int rows, int tileWidth, int tileHeight)
        : image(columns * tileWidth, rows * tileHeight), tileWidth(tileWidth), tileHeight(tileHeight), columns(columns) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) image.Set(x, y, kBackground[0], kBackground[1], kBackground[2]);
    }
    void Place(int column, int row, const RgbImage& tile, const std::string& name) {
        const int x = column * tileWidth, y = row * tileHeight;
        Blit(image, tile, x, y);
        if (!name.empty())
            lettered &= WriteLabel(image, x, y + tileHeight - kLabelHeight, tileWidth, kLabelHeight, name);
    }
    void Add(const RgbImage& tile, const std::string& name) {
        Place(count % columns, count / columns, tile, name);
        ++count;
    }
};

bool SaveSheet(const std::string& path, const Sheet& sheet) {
    if (!sheet.lettered) {
        std::fprintf(stderr, "scuffler-viewer: cannot write the names on %s\n", path.c_str());
        return false;
    }
    return SavePng(path, sheet.image);
}

std::string PartName(PartKind kind, const CharacterSpec& spec) {
    char name[96];
    switch (kind) {
        case PartHead:
            std::snprintf(name, sizeof name, "head %d.%d colour %d", spec.headPack + 1, spec.headModel + 1, spec.headTexture + 1);
            break;
        case PartTop:
            std::snprintf(name, sizeof name, "top %d.%d colour %d", spec.topPack + 1, spec.topModel + 1, spec.topTexture + 1);
            break;
        case PartBottom:
            std::snprintf(name, sizeof name, "bottom %d.%d colour %d", spec.bottomPack + 1, spec.bottomModel + 1,
                          spec.bottomTexture + 1);
            break;
        case PartWeapon:
            std::snprintf(name, sizeof name, "weapon %d.%d", spec.weaponPack + 1, spec.weaponModel + 1);
            break;
    }
    return name;
}

std::string SpecText(const CharacterSpec& spec) {
    const int32_t* fields = &spec.skinTone;
    std::string text;
    for (int i = 0; i < 15; ++i) text += (i ? "," : "") + std::to_string(fields[i]);
    return text;
}

// A fighter dressed by the CharacterSpec given, standing settled in the stance.
bool BuildStanding(CharacterModel& model, const CharacterSpec& spec) {
    if (!BuildViewerCharacter(model, spec, 0, true)) return false;
    PlayClipFor(model, kViewerClips[0], kSettleSeconds);
    return true;
}

struct Choice {
    PartKind kind;
    int tone, choice;
};

std::vector<Choice> EveryChoice() {
    std::vector<Choice> choices;
    for (int kind = PartHead; kind <= PartWeapon; ++kind)
        for (int tone = 0; tone < 3; ++tone)
            for (int choice = 0; choice < CountChoices(PartKind(kind), tone); ++choice)
                choices.push_back({PartKind(kind), tone, choice});
    return choices;
}

bool WriteContactSheet(const std::string& folder) {
    const std::vector<Choice> choices = EveryChoice();
    const int rows = (int(choices.size()) + kSheetColumns - 1) / kSheetColumns;
    Sheet sheet(kSheetColumns, rows ? rows : 1, kTileWidth, kTileHeight);
    FILE* index = std::fopen((folder + "/contact_sheet.txt").c_str(), "w");
    for (const Choice& c : choices) {
        const CharacterSpec spec = ChoiceSpec(c.kind, c.tone, c.choice);
        CharacterModel model;
        const std::string name = PartName(c.kind, spec) + ", tone " + std::to_string(c.tone + 1);
        RgbImage tile;
        const bool drawn = BuildStanding(model, spec) && DrawTile(model, kTileWidth, kTileHeight, BodyView(25), name, tile);
        FreeCharacter(model);
        if (!drawn) {
            if (index) std::fclose(index);
            return false;
        }
        if (index)
            std::fprintf(index, "tile %d (row %d, column %d): %s: spec %s\n", sheet.count, sheet.count / kSheetColumns,
                         sheet.count % kSheetColumns, name.c_str(), SpecText(spec).c_str());
        sheet.Add(tile, name);
    }
    if (index) std::fclose(index);
    std::printf("contact sheet: %d tiles\n", sheet.count);
    return SaveSheet(folder + "/contact_sheet.png", sheet);
}

// Each head, top and bottom shape (its first colour, the first skin tone)
// turning: front, three-quarter, side and back.
bool WriteTurns(const std::string& folder) {
    const float kAngles[] = {0, 45, 90, 180};
    const char* kAngleNames[] = {"front", "three-quarter", "side", "back"};
    constexpr int kViews = 4;
    std::vector<CharacterSpec> specs;
    std::vector<std::string> names;
    for (int kind = PartHead; kind <= PartBottom; ++kind)
        for (int choice = 0; choice < CountChoices(PartKind(kind), 0); ++choice) {
            const CharacterSpec spec = ChoiceSpec(PartKind(kind), 0, choice);
            const int32_t texture = kind == PartHead ? spec.headTexture : kind == PartTop ? spec.topTexture : spec.bottomTexture;
            if (texture != 0) continue;
            specs.push_back(spec);
            names.push_back(PartName(PartKind(kind), spec));
        }
    Sheet sheet(kViews, int(specs.size()), kTurnWidth, kTurnHeight);
    for (size_t s = 0; s < specs.size(); ++s) {
        CharacterModel model;
        bool drawn = BuildStanding(model, specs[s]);
        for (int v = 0; drawn && v < kViews; ++v) {
            RgbImage tile;
            const std::string name = names[s] + ", " + kAngleNames[v];
            drawn = DrawTile(model, kTurnWidth, kTurnHeight, BodyView(kAngles[v]), name, tile);
            if (drawn) sheet.Place(v, int(s), tile, name);
        }
        FreeCharacter(model);
        if (!drawn) return false;
    }
    return SaveSheet(folder + "/turns.png", sheet);
}

// The five faces from three-quarter front, then the sword hand and the
// free fist of the stance, each from the front and from a second side.
bool WriteFaces(const std::string& folder) {
    constexpr int kFaces = 5;
    Sheet sheet(kFaces, 2, kCloseSize, kCloseSize);
    int faces = 0;
    CharacterSpec first;
    for (int choice = 0; choice < CountChoices(PartHead, 0) && faces < kFaces; ++choice) {
        const CharacterSpec spec = ChoiceSpec(PartHead, 0, choice);
        if (spec.headTexture != 0) continue;
        if (faces == 0) first = spec;
        CharacterModel model;
        bool drawn = BuildStanding(model, spec);
        RgbImage tile;
        const std::string name = PartName(PartHead, spec);
        if (drawn) {
            const Vec3 head = MatrixTranslation(model.poses[JointHead].absolute);
            const View view = {head + Vec3(0.45f, 0.12f, 1.05f), head + Vec3(0, 0.02f, 0)};
            drawn = DrawTile(model, kCloseSize, kCloseSize, view, name, tile);
        }
        FreeCharacter(model);
        if (!drawn) return false;
        sheet.Place(faces++, 0, tile, name);
    }
    CharacterModel model;
    bool drawn = BuildStanding(model, first);
    const struct {
        int joint;
        Vec3 from;
        const char* name;
    } kHands[] = {{JointGripRight, Vec3(-0.2f, -0.15f, 0.6f), "sword hand"},
                  {JointGripRight, Vec3(-0.6f, 0.1f, 0.1f), "sword hand, outside"},
                  {JointGripLeft, Vec3(0.3f, 0.12f, 0.5f), "free fist"},
                  {JointGripLeft, Vec3(0.45f, 0.4f, 0.15f), "free fist, from above"}};
    for (int h = 0; drawn && h < 4; ++h) {
        const Vec3 at = MatrixTranslation(model.poses[kHands[h].joint].absolute);
        RgbImage tile;
        drawn = DrawTile(model, kCloseSize, kCloseSize, {at + kHands[h].from, at}, kHands[h].name, tile);
        if (drawn) sheet.Place(h, 1, tile, kHands[h].name);
    }
    FreeCharacter(model);
    return drawn && SaveSheet(folder + "/faces.png", sheet);
}

// One row per clip: frames evenly spaced from start to end, played in real
// time so the soft bodies swing as they would in a fight.
bool WriteClipStrip(const std::string& folder) {
    Sheet sheet(kStripFrames, kViewerClipCount, kTileWidth, kTileHeight);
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
        for (int f = 0; f < kStripFrames; ++f) {
            for (const double at = length * f / (kStripFrames - 1); t < at; t += 1.0 / 60) UpdatePose(model, 1.0 / 60);
            RgbImage tile;
            char name[64];
            std::snprintf(name, sizeof name, "%s %d/%d", clip.name, f + 1, kStripFrames);
            if (!DrawTile(model, kTileWidth, kTileHeight, BodyView(25), name, tile)) {
                FreeCharacter(model);
                return false;
            }
            sheet.Place(f, c, tile, name);
        }
        FreeCharacter(model);
    }
    FILE* index = std::fopen((folder + "/clip_strip.txt").c_str(), "w");
    for (int c = 0; index && c < kViewerClipCount; ++c)
        std::fprintf(index, "row %d: %s (skeleton %d, frames %g..%g at %g)\n", c, kViewerClips[c].name,
                     kViewerClips[c].skeleton, kViewerClips[c].firstFrame, kViewerClips[c].lastFrame, kViewerClips[c].rate);
    if (index) std::fclose(index);
    return SaveSheet(folder + "/clip_strip.png", sheet);
}

}  // namespace

int RunBatch(const std::string& folder) {
    mkdir(folder.c_str(), 0755);
    const bool ok = WriteContactSheet(folder) && WriteTurns(folder) && WriteFaces(folder) && WriteClipStrip(folder);
    if (ok) std::printf("wrote the review sheets to %s\n", folder.c_str());
    return ok ? 0 : 1;
}
