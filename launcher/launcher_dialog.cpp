// The launcher dialog: its template and the dialog procedure.
#include "launcher_dialog.h"

#include <cstdio>
#include <cstring>

#include "launcher_settings.h"
#include "platform/platform.h"
#include "shell/dialog_kit.h"

// Empty until InitDialog fills it. The folder takes at most 260 characters, which leaves 39 for
// the program name and one for the terminator.
char programPath[kProgramPathSize] = "";

// ---------------------------------------------------------------------------
// The template
// ---------------------------------------------------------------------------

namespace {

// These ids tie the rows of kLauncherControls to the calls in InitDialog and the cases in
// LauncherDialogProc.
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

constexpr int kDialogResource = 101;
constexpr int kPictureResource = 103;
constexpr int kIconResource = 102;
constexpr const char* kGameModeSwitch = "/R";

// Each row is id, kind, text, x, y, width and height. As in Windows dialog templates, a
// drop-down's height includes its open list, so Shadow Detail may reach 230 + 63 = 293, past the
// dialog's own 283.
constexpr DialogControl kLauncherControls[] = {
    {kDialogStatic, DialogPicture, nullptr, 18, 7, 236, 95},
    {kDialogStatic, DialogGroupBox, "Sound Options", 13, 104, 245, 74},
    {IdSoundEffects, DialogCheckBox, "Play Sound FX", 21, 116, 63, 10},
    {IdPlayMusic, DialogCheckBox, "Play MP3s As Background Music", 21, 131, 121, 10},
    {kDialogStatic, DialogLabel, "Path to folder containing MP3 files: (Click to change)", 21, 145, 228, 8},
    {IdMusicFolder, DialogPushButton, "", 21, 156, 228, 14},
    {kDialogStatic, DialogGroupBox, "Game Options", 13, 181, 119, 95},
    {IdGore, DialogCheckBox, "Blood n Guts Allowed", 21, 193, 83, 10},
    {IdWobbles, DialogCheckBox, "Hair and body physics", 21, 207, 85, 10},
    {kDialogStatic, DialogLabel, "Shadow Detail:", 21, 220, 49, 8},
    {IdShadowDetail, DialogDropDownList, nullptr, 21, 230, 102, 63},
    {kDialogStatic, DialogLabel, "Stop Time On Kill:", 21, 246, 102, 8},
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
// to 358. The two long labels reach as far as the controls below them, so
// their texts fit in the system's dialog font as well as in ours.
constexpr int kDialogHeight = 283;

constexpr DialogTemplate kLauncherDialog = {
    "Scuffler 3D Game Launcher", 271, kDialogHeight, "MS Sans Serif", 8,
    kLauncherControls, static_cast<int>(sizeof kLauncherControls / sizeof kLauncherControls[0]), kDialogResource,
};

// An entry's position is the number stored in the settings: the default shadowDetail of 1 is
// Medium, the default slowMotion of 2 is Random. ReadLauncherSettings accepts three positions for
// each list, so a new entry needs the count there raised too.
constexpr const char* kShadowEntries[] = {"Low", "Medium (Recommended)", "High"};
constexpr const char* kSlowMotionEntries[] = {"Never", "Always", "Random"};

}  // namespace

// ---------------------------------------------------------------------------
// The dialog procedure
// ---------------------------------------------------------------------------

namespace {

// Position 0 keeps the desktop's mode, then every usable mode.
int* modeList = nullptr;
int modeCount = 0;

// Runs when the dialog ends and again in RunLauncherDialog, so releasing a list already released
// has to stay harmless.
void ReleaseModeList() { ReleaseDisplayModes(&modeList, &modeCount); }

// programPath := exePath + the program's file name.
// No folder (one too long to keep) gives no program, so Play Game reports
// the failure instead of starting whatever a search would find.
void SetProgramPath(const char* folder)
{
    programPath[0] = '\0';
    if (folder[0] == '\0') return;
    // The folder already ends in a separator, added by EnsureLauncherSeparator when the settings
    // were read, so the name can follow it directly.
    size_t folderLength = strnlen(folder, kLauncherPathLength + 1);
    const char* name = PlatformGameProgramName();
    size_t nameLength = strlen(name);
    memcpy(programPath, folder, folderLength);
    memcpy(programPath + folderLength, name, nameLength + 1);
}

// Fills every control from launcherSettings. The modes and the settings must both be loaded before
// the mode's list position can be looked up, and exePath is known only after the settings are
// read.
void InitDialog(PlatformDialog* dialog)
{
    LauncherSettings& s = launcherSettings;
    ShowResourceIcon(dialog, kIconResource);
    EnumerateDisplayModes(&modeList, &modeCount);
    ReadLauncherSettings();
    int modePosition = DisplayModePosition(modeList, modeCount, s.videoModeIndex);
    SetProgramPath(s.exePath);

    FillDisplayModeList(dialog, IdVideoMode, "Use Current Resolution", modeList, modeCount, modePosition);
    PlatformDialogSetText(dialog, IdMusicFolder, s.musicPath);
    PlatformDialogCheck(dialog, IdFullscreen, s.fullscreen);
    PlatformDialogCheck(dialog, IdSoundEffects, s.soundEffects);
    PlatformDialogCheck(dialog, IdPlayMusic, s.playMusic);
    PlatformDialogCheck(dialog, IdGore, s.gore);
    PlatformDialogCheck(dialog, IdWobbles, s.wobbles);
    // The mode list works only with fullscreen on, and the folder button only with music on; the
    // check box commands keep both in step later.
    PlatformDialogEnable(dialog, IdVideoMode, s.fullscreen);
    PlatformDialogEnable(dialog, IdMusicFolder, s.playMusic);
    FillFixedList(dialog, IdShadowDetail, kShadowEntries, s.shadowDetail);
    FillFixedList(dialog, IdSlowMotion, kSlowMotionEntries, s.slowMotion);
    ShowResourcePicture(dialog, kPictureResource);
}

void ReportStartFailure(PlatformDialog* dialog)
{
    char text[256];
    snprintf(text, sizeof text,
             "Unable to launch the game! You may need to re-install!\nVisit %s for more info or to ask for help!",
             kLauncherMakerWebAddress);
    PlatformDialogMessageBox(dialog, text, "Error!", MessageBoxError);
}

// Check boxes and the music folder are already in launcherSettings from their own commands; only
// the three lists are read here. Quit never comes this way, so it saves nothing.
void PlayGame(PlatformDialog* dialog)
{
    LauncherSettings& s = launcherSettings;
    int position = PlatformDialogListSelection(dialog, IdVideoMode);
    // The setting holds the mode's number, not its list position: with modeList {-1, 4, 9},
    // position 2 stores 9. Without a valid selection the earlier value stays.
    if (modeList && position >= 0 && position < modeCount) s.videoModeIndex = modeList[position];
    TakeListSelection(dialog, IdShadowDetail, &s.shadowDetail);
    TakeListSelection(dialog, IdSlowMotion, &s.slowMotion);
    // Saved before the start, because the game reads the same settings key.
    WriteLauncherSettings();

    const char* const argv[] = {PlatformGameProgramName(), kGameModeSwitch, nullptr};
    // A failed start is reported while the dialog is still open to own the message box; the dialog
    // then closes with the same code as after a successful start.
    if (!PlatformStartProcess(programPath, argv)) ReportStartFailure(dialog);
    ReleaseModeList();
    PlatformEndDialog(dialog, DialogIdOk);
}

void ChooseMusicFolder(PlatformDialog* dialog)
{
    LauncherSettings& s = launcherSettings;
    // musicPath has 261 bytes, so folder gets 260: at most 259 characters, which with separator
    // and terminator fill musicPath exactly. A chosen folder is therefore never dropped for want
    // of a separator.
    char folder[sizeof s.musicPath - 1];  // room for the separator
    // Cancelling leaves the earlier folder and the button text as they were.
    if (!PlatformChooseFolder(nullptr, folder, sizeof folder)) return;
    memcpy(s.musicPath, folder, strlen(folder) + 1);
    EnsureLauncherSeparator(s.musicPath, sizeof s.musicPath);
    PlatformDialogSetText(dialog, IdMusicFolder, s.musicPath);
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
        // The setting is flipped, not read back from the box. The two agree because InitDialog
        // checked the box from this same field and each click sends one command; the other check
        // boxes work the same way.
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
    case IdHelp: OpenReadme(dialog, launcherSettings.installPath); break;
    }
    return 0;
}

const DialogTemplate& LauncherDialogTemplate() { return kLauncherDialog; }

int RunLauncherDialog()
{
    int code = PlatformRunDialog(&kLauncherDialog, LauncherDialogProc, nullptr, 0);
    // Covers a dialog that ended without passing through Play Game or Quit.
    ReleaseModeList();
    return code;
}
