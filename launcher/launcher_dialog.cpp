// The launcher dialog: its template, the video-mode list, the picture and
// icon, and the dialog procedure.
#include "launcher_dialog.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "assets/bitmap_reader.h"
#include "launcher_settings.h"
#include "platform/platform.h"

char programPath[kProgramPathSize] = "";

// ---------------------------------------------------------------------------
// The template
// ---------------------------------------------------------------------------

namespace {

enum LauncherControlId {
    IdFullscreen = 1000,
    IdVideoMode = 1001,
    IdSoundEffects = 1002,
    IdShadowDetail = 1003,
    IdPlayMusic = 1004,
    IdMusicFolder = 1005,
    IdGore = 1006,
    IdSlowMotion = 1007,
    IdWobbles = 1008,
    IdHelp = 1009,
};

constexpr int kPictureResource = 103;
constexpr int kIconResource = 102;
constexpr const char* kProgramName = "scuffler";
constexpr const char* kGameModeSwitch = "/R";

constexpr DialogControl kLauncherControls[] = {
    {kDialogStatic, DialogPicture, nullptr, 18, 7, 236, 95},
    {kDialogStatic, DialogGroupBox, "Sound Options", 13, 104, 245, 74},
    {IdSoundEffects, DialogCheckBox, "Play Sound FX", 21, 116, 63, 10},
    {IdPlayMusic, DialogCheckBox, "Play MP3s As Background Music", 21, 131, 121, 10},
    {kDialogStatic, DialogLabel, "Path to folder containing MP3 files: (Click to change)", 21, 145, 166, 8},
    {IdMusicFolder, DialogPushButton, "", 21, 156, 228, 14},
    {kDialogStatic, DialogGroupBox, "Game Options", 13, 181, 119, 95},
    {IdGore, DialogCheckBox, "Blood n Guts Allowed", 21, 193, 83, 10},
    {IdWobbles, DialogCheckBox, "Hair and body physics", 21, 207, 85, 10},
    {kDialogStatic, DialogLabel, "Shadow Detail:", 21, 220, 49, 8},
    {IdShadowDetail, DialogDropDownList, nullptr, 21, 230, 102, 63},
    {kDialogStatic, DialogLabel, "Stop Time On Kill:", 21, 246, 57, 8},
    {IdSlowMotion, DialogDropDownList, nullptr, 21, 256, 102, 74},
    {kDialogStatic, DialogGroupBox, "Video Options", 139, 181, 119, 61},
    {IdFullscreen, DialogCheckBox, "Run Fullscreen", 147, 194, 63, 10},
    {kDialogStatic, DialogLabel, "Video Mode:", 147, 210, 41, 8},
    {IdVideoMode, DialogDropDownList, nullptr, 148, 221, 101, 84},
    {DialogIdOk, DialogDefaultPushButton, "Play Game", 149, 245, 100, 14},
    {DialogIdCancel, DialogPushButton, "Quit", 149, 260, 50, 14},
    {IdHelp, DialogPushButton, "Help", 199, 260, 50, 14},
};

// The controls end 276 units down; the window closes 7 units below them,
// the margin the picture keeps at the top, instead of leaving a blank band
// to 358.
constexpr int kDialogHeight = 283;

constexpr DialogTemplate kLauncherDialog = {
    "Scuffler 3D Game Launcher", 271, kDialogHeight, "MS Sans Serif", 8,
    kLauncherControls, static_cast<int>(sizeof kLauncherControls / sizeof kLauncherControls[0]),
};

constexpr const char* kShadowEntries[] = {"Low", "Medium (Recommended)", "High"};
constexpr const char* kSlowMotionEntries[] = {"Never", "Always", "Random"};

}  // namespace

// ---------------------------------------------------------------------------
// Video modes: position 0 keeps the desktop's mode, then every usable mode
// ---------------------------------------------------------------------------

namespace {

int* modeList = nullptr;
int modeCount = 0;

bool IsUsableMode(const DisplayMode& mode) { return mode.bitsPerPixel > 8 && mode.width >= 640; }

void ReleaseModeList()
{
    delete[] modeList;
    modeList = nullptr;
    modeCount = 0;
}

void EnumerateModes()
{
    ReleaseModeList();
    int usable = 0;
    DisplayMode mode;
    for (int index = 0; PlatformGetDisplayMode(index, &mode); ++index)
        if (IsUsableMode(mode)) ++usable;
    modeList = new (std::nothrow) int[usable + 1];
    if (!modeList) return;
    modeList[0] = 0;
    modeCount = 1;
    for (int index = 0; modeCount <= usable && PlatformGetDisplayMode(index, &mode); ++index)
        if (IsUsableMode(mode)) modeList[modeCount++] = index;
}

// The position holding the mode index; the last match wins, none gives 0.
int ModePosition(int32_t videoModeIndex)
{
    int position = 0;
    for (int i = 0; i < modeCount; ++i)
        if (modeList[i] == videoModeIndex) position = i;
    return position;
}

void FillModeList(PlatformDialog* dialog, int selected)
{
    PlatformDialogAddListEntry(dialog, IdVideoMode, "Use Current Resolution");
    for (int position = 1; position < modeCount; ++position) {
        DisplayMode mode = {0, 0, 0, 0};
        PlatformGetDisplayMode(modeList[position], &mode);
        char text[64];
        snprintf(text, sizeof text, "%dx%d %dbits %dHz", mode.width, mode.height, mode.bitsPerPixel,
                 mode.refreshRate);
        PlatformDialogAddListEntry(dialog, IdVideoMode, text);
    }
    PlatformDialogSelectListEntry(dialog, IdVideoMode, selected);
}

}  // namespace

// ---------------------------------------------------------------------------
// Picture and icon
// ---------------------------------------------------------------------------

namespace {

bool DecodeResource(const char* type, int id, DecodedBitmap* bitmap)
{
    uint32_t size = 0;
    const void* bytes = PlatformFindResource(PlatformProgramModule(), type, id, &size);
    return bytes && DecodeBitmap(static_cast<const uint8_t*>(bytes), size, bitmap);
}

void ShowPicture(PlatformDialog* dialog)
{
    DecodedBitmap bitmap;
    if (!DecodeResource("BITMAP", kPictureResource, &bitmap)) return;
    std::vector<uint8_t> rgb(static_cast<size_t>(bitmap.width) * bitmap.height * 3);
    uint8_t* out = rgb.data();
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x, out += 3) BitmapPixel(bitmap, x, y, &out[0], &out[1], &out[2]);
    PlatformDialogSetPicture(dialog, rgb.data(), bitmap.width, bitmap.height);
}

// The icon is a 32-bit BMP whose fourth byte is alpha; an icon stored
// without any alpha is shown opaque.
void ShowIcon(PlatformDialog* dialog)
{
    DecodedBitmap bitmap;
    if (!DecodeResource("ICON", kIconResource, &bitmap)) return;
    std::vector<uint8_t> rgba(static_cast<size_t>(bitmap.width) * bitmap.height * 4);
    bool anyAlpha = false;
    uint8_t* out = rgba.data();
    for (int y = 0; y < bitmap.height; ++y) {
        int row = bitmap.bottomUp ? bitmap.height - 1 - y : y;
        const uint8_t* stored = bitmap.bits + static_cast<size_t>(row) * bitmap.stride;
        for (int x = 0; x < bitmap.width; ++x, out += 4) {
            BitmapPixel(bitmap, x, y, &out[0], &out[1], &out[2]);
            out[3] = bitmap.bitsPerPixel == 32 ? stored[x * 4 + 3] : 255;
            anyAlpha = anyAlpha || out[3] != 0;
        }
    }
    if (!anyAlpha)
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    PlatformDialogSetIcon(dialog, rgba.data(), bitmap.width, bitmap.height);
}

}  // namespace

// ---------------------------------------------------------------------------
// The dialog procedure
// ---------------------------------------------------------------------------

namespace {

template <size_t N>
void FillList(PlatformDialog* dialog, int id, const char* const (&entries)[N], int selected)
{
    for (const char* entry : entries) PlatformDialogAddListEntry(dialog, id, entry);
    PlatformDialogSelectListEntry(dialog, id, selected);
}

// programPath := exePath + the program's file name.
void SetProgramPath(const char* folder)
{
    size_t folderLength = strnlen(folder, kLauncherPathLength + 1);
    size_t nameLength = strlen(kProgramName);
    memcpy(programPath, folder, folderLength);
    memcpy(programPath + folderLength, kProgramName, nameLength + 1);
}

void InitDialog(PlatformDialog* dialog)
{
    LauncherSettings& s = launcherSettings;
    ShowIcon(dialog);
    EnumerateModes();
    ReadLauncherSettings();
    int modePosition = ModePosition(s.videoModeIndex);
    SetProgramPath(s.exePath);

    FillModeList(dialog, modePosition);
    PlatformDialogSetText(dialog, IdMusicFolder, s.musicPath);
    PlatformDialogCheck(dialog, IdFullscreen, s.fullscreen);
    PlatformDialogCheck(dialog, IdSoundEffects, s.soundEffects);
    PlatformDialogCheck(dialog, IdPlayMusic, s.playMusic);
    PlatformDialogCheck(dialog, IdGore, s.gore);
    PlatformDialogCheck(dialog, IdWobbles, s.wobbles);
    PlatformDialogEnable(dialog, IdVideoMode, s.fullscreen);
    PlatformDialogEnable(dialog, IdMusicFolder, s.playMusic);
    FillList(dialog, IdShadowDetail, kShadowEntries, s.shadowDetail);
    FillList(dialog, IdSlowMotion, kSlowMotionEntries, s.slowMotion);
    ShowPicture(dialog);
}

void TakeSelection(PlatformDialog* dialog, int id, int32_t* value)
{
    int selection = PlatformDialogListSelection(dialog, id);
    if (selection >= 0) *value = selection;
}

void ReportStartFailure(PlatformDialog* dialog)
{
    char text[256];
    snprintf(text, sizeof text,
             "Unable to launch the game! You may need to re-install!\nVisit %s for more info or to ask for help!",
             kLauncherMakerWebAddress);
    PlatformDialogMessageBox(dialog, text, "Error!", MessageBoxError);
}

void PlayGame(PlatformDialog* dialog)
{
    LauncherSettings& s = launcherSettings;
    int position = PlatformDialogListSelection(dialog, IdVideoMode);
    if (modeList && position >= 0 && position < modeCount) s.videoModeIndex = modeList[position];
    TakeSelection(dialog, IdShadowDetail, &s.shadowDetail);
    TakeSelection(dialog, IdSlowMotion, &s.slowMotion);
    WriteLauncherSettings();

    const char* const argv[] = {kProgramName, kGameModeSwitch, nullptr};
    if (!PlatformStartProcess(programPath, argv)) ReportStartFailure(dialog);
    ReleaseModeList();
    PlatformEndDialog(dialog, DialogIdOk);
}

void ChooseMusicFolder(PlatformDialog* dialog)
{
    LauncherSettings& s = launcherSettings;
    char folder[sizeof s.musicPath - 1];  // room for the separator
    if (!PlatformChooseFolder(nullptr, folder, sizeof folder)) return;
    memcpy(s.musicPath, folder, strlen(folder) + 1);
    EnsureLauncherSeparator(s.musicPath, sizeof s.musicPath);
    PlatformDialogSetText(dialog, IdMusicFolder, s.musicPath);
}

void OpenHelp()
{
    char path[sizeof launcherSettings.installPath + 16];
    snprintf(path, sizeof path, "%sreadme.htm", launcherSettings.installPath);
    PlatformOpenDocument(path);
}

}  // namespace

intptr_t LauncherDialogProc(PlatformDialog* dialog, uint32_t message, uintptr_t wParam, intptr_t)
{
    LauncherSettings& s = launcherSettings;
    if (message == DialogMsgInit) {
        InitDialog(dialog);
        return 1;  // let the dialog set the focus
    }
    if (message != DialogMsgCommand) return 0;
    switch (DialogCommandId(wParam)) {
    case DialogIdOk: PlayGame(dialog); break;
    case DialogIdCancel:
        ReleaseModeList();
        PlatformEndDialog(dialog, DialogIdCancel);
        break;
    case IdFullscreen:
        s.fullscreen = !s.fullscreen;
        PlatformDialogEnable(dialog, IdVideoMode, s.fullscreen);
        break;
    case IdSoundEffects: s.soundEffects = !s.soundEffects; break;
    case IdPlayMusic:
        s.playMusic = !s.playMusic;
        PlatformDialogEnable(dialog, IdMusicFolder, s.playMusic);
        break;
    case IdGore: s.gore = !s.gore; break;
    case IdWobbles: s.wobbles = !s.wobbles; break;
    case IdMusicFolder: ChooseMusicFolder(dialog); break;
    case IdHelp: OpenHelp(); break;
    }
    return 0;
}

int RunLauncherDialog()
{
    int code = PlatformRunDialog(&kLauncherDialog, LauncherDialogProc, nullptr, 0);
    ReleaseModeList();
    return code;
}
