// The viewer's shared pieces: the GL context, the camera and lights of a
// review picture, reading a frame back, the move and preview clip tables,
// and posing a character at a moment of a clip.
#pragma once

#include <string>

#include "characters/character.h"
#include "formats/bmp_writer.h"

struct ViewerClip {
    const char* name;
    int skeleton;
    double firstFrame, lastFrame, rate;
    bool loops;
};
// Moves 1..26 of the fight on skeleton 0, then the three preview clips on 1.
extern const ViewerClip kViewerClips[];
extern const int kViewerClipCount;
constexpr int kFirstPreviewClip = 26;

// The context has stencil bits (the shadow volumes need them).
extern bool viewerHasStencil;

// Opens the GL context (a visible window when `visible`), the catalogues
// of the data folder and the character resources. False with a message.
bool StartViewer(const char* dataFolder, bool visible, int width, int height);
void StopViewer();

// Sets up a frame: viewport, clear, perspective camera at `eye` looking at
// `target`, a key light, texturing and sphere mapping as the game sets them.
void BeginPicture(int width, int height, Vec3 eye, Vec3 target);
// The review floor under a fighter: a lit disc and a blob shadow under her
// pelvis. Draw it after BeginPicture, before the fighter.
void DrawFloor(const CharacterModel& model);
RgbImage ReadPicture(int width, int height);
void Blit(RgbImage& sheet, const RgbImage& tile, int x, int y);
bool SavePng(const std::string& path, const RgbImage& image);
// Writes a name in white on a darkened bar of the picture. False when the
// font cannot be read.
bool WriteLabel(RgbImage& image, int x, int y, int width, int height, const std::string& text);
void PresentWindow();  // swaps when a window is shown

// Builds a character for a spec on a skeleton, posed once and with its
// soft bodies (as the fight does). False after an error was shown.
bool BuildViewerCharacter(CharacterModel& model, const CharacterSpec& spec, int skeleton, bool physics);
// Starts a clip and runs it forward in real-time steps of 1/60 s up to
// `seconds` of game time (so the soft bodies move as they would in play).
void PlayClipFor(CharacterModel& model, const ViewerClip& clip, double seconds);
// Seconds the clip takes at its rate.
double ClipSeconds(const ViewerClip& clip);

// Every spec the catalogues allow for one part kind in one skin tone: the
// other parts stay at their first choice.
enum PartKind { PartHead, PartTop, PartBottom, PartWeapon };
int CountChoices(PartKind kind, int skinTone);
CharacterSpec ChoiceSpec(PartKind kind, int skinTone, int choice);
const char* PartKindName(PartKind kind);

// Commands.
int RunModelCommand(int argc, char** argv);
int RunPartCommand(int argc, char** argv);
int RunClipCommand(int argc, char** argv);
int RunBatch(const std::string& outFolder);
int RunChecks(const std::string& outFolder);
int RunInteractive(const std::string& outFolder);
int RunSceneCommand(int argc, char** argv);
int RunArenaSheet(int argc, char** argv);
int RunFightStrip(int argc, char** argv);
