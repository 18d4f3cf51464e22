// The screensaver's settings dialog: the template, the video-mode list and
// the dialog procedure. Everything it edits goes through ReadSettings and
// WriteSettings in screensaver mode; Cancel writes nothing.
#include "shell/settings_dialog.h"

#include <cstring>

#include "core/settings.h"
#include "shell/dialog_kit.h"

// ---------------------------------------------------------------------------
// The template
// ---------------------------------------------------------------------------

namespace {

// These ids tie the rows of kSettingsControls to the code that fills, reads and answers them, so a
// control must carry the same id in all of those places. Rows nobody addresses, such as labels and
// group boxes, use kDialogStatic instead.
enum SettingsControlId {
    IdVideoMode = 1001,
    IdSoundEffects = 1002,
    IdShadowDetail = 1003,
    IdPlayMusic = 1004,
    IdMusicFolder = 1005,
    IdGore = 1006,
    IdSlowMotion = 1007,
    IdWobbles = 1008,
    IdHelp = 1009,
    IdCpuPriority = 1010,
};

constexpr int kDialogResource = 7001;
constexpr int kPictureResource = 199;
constexpr int kProgramIconResource = 100;

// The four numbers are x, y, width and height in dialog units. A drop-down's height also covers
// its opened list: Shadow Detail starts at 230 and is 63 high, which reaches past the label at
// 246, so only the closed box has to clear the rows below.
constexpr DialogControl kSettingsControls[] = {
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
    {kDialogStatic, DialogGroupBox, "Video Mode", 139, 181, 119, 29},
    {IdVideoMode, DialogDropDownList, nullptr, 148, 192, 101, 84},
    {kDialogStatic, DialogGroupBox, "CPU Priority", 139, 213, 119, 29},
    {IdCpuPriority, DialogDropDownList, nullptr, 148, 224, 101, 84},
    {DialogIdOk, DialogDefaultPushButton, "OK", 149, 245, 100, 14},
    {DialogIdCancel, DialogPushButton, "Cancel", 149, 260, 50, 14},
    {IdHelp, DialogPushButton, "Help", 199, 260, 50, 14},
};

// The controls end 276 units down; the window closes 7 units below them,
// the margin the picture keeps at the top, instead of leaving a blank band
// to 358. The two long labels reach as far as the controls below them, so
// their texts fit in the system's dialog font as well as in ours.
constexpr int kDialogHeight = 283;

// The width of 271 leaves 13 units on both sides, as the right-hand group boxes end at 139 + 119 =
// 258. The control count comes from the array, so a new row needs no change here.
constexpr DialogTemplate kSettingsDialog = {
    "Scuffler 3D Screensaver Settings", 271, kDialogHeight, "MS Sans Serif", 8,
    kSettingsControls, static_cast<int>(sizeof kSettingsControls / sizeof kSettingsControls[0]), kDialogResource,
};

// The list position is the stored value.
constexpr const char* kShadowEntries[] = {"Low", "Medium (Recommended)", "High"};
// New entries belong at the end, since moving one would change the meaning of settings already
// stored: 1 would no longer be "Always".
constexpr const char* kSlowMotionEntries[] = {"Never", "Always", "Random"};
// The order must also match SetThreadPriorityFromSettings, which takes 0 as the lowest priority, 1
// as below normal and anything else as normal.
constexpr const char* kCpuPriorityEntries[] = {"Low", "Below Normal", "Normal"};

}  // namespace

// ---------------------------------------------------------------------------
// Video modes
// ---------------------------------------------------------------------------

namespace {

// Pointer and count are passed by address so that both can be reset together. After OK or Cancel
// this runs a second time from RunSettingsDialog, so an already released list has to be
// acceptable.
void ReleaseVideoModeList() { ReleaseDisplayModes(&videoModeList, &videoModeCount); }

}  // namespace

void EnumerateVideoModes()
{
    EnumerateDisplayModes(&videoModeList, &videoModeCount);
    // Position 0 is the "No Change" entry. The reset has to come before anything picks a position,
    // or it would undo that choice.
    videoModeListPosition = 0;
}

void FillVideoModeList(PlatformDialog* dialog, int controlId)
{
    FillDisplayModeList(dialog, controlId, "No Change", videoModeList, videoModeCount, videoModeListPosition);
}

// ---------------------------------------------------------------------------
// The dialog procedure
// ---------------------------------------------------------------------------

namespace {

// The order matters: the mode list must exist before it is shown, and the settings must be read
// before the controls copy them.
void InitDialog(PlatformDialog* dialog)
{
    EnumerateVideoModes();
    ReadSettings(true);
    FillVideoModeList(dialog, IdVideoMode);
    PlatformDialogSetText(dialog, IdMusicFolder, settings.musicPath);
    PlatformDialogCheck(dialog, IdSoundEffects, settings.soundEffects);
    PlatformDialogCheck(dialog, IdPlayMusic, settings.playMusic);
    PlatformDialogCheck(dialog, IdGore, settings.gore);
    PlatformDialogCheck(dialog, IdWobbles, settings.wobbles);
    // The folder button can be pressed only while music is on; the IdPlayMusic command applies the
    // same rule after each click.
    PlatformDialogEnable(dialog, IdMusicFolder, settings.playMusic);
    FillFixedList(dialog, IdShadowDetail, kShadowEntries, settings.shadowDetail);
    FillFixedList(dialog, IdSlowMotion, kSlowMotionEntries, settings.slowMotion);
    FillFixedList(dialog, IdCpuPriority, kCpuPriorityEntries, settings.cpuPriority);
    ShowResourcePicture(dialog, kPictureResource);  // the product picture
    ShowResourceIcon(dialog, kProgramIconResource);  // for window lists and taskbars
}

// Only the drop-down lists are read here. The check boxes and the music folder reached the
// settings when they were clicked.
void AcceptSettings(PlatformDialog* dialog)
{
    int position = PlatformDialogListSelection(dialog, IdVideoMode);
    // A position outside the list, such as a negative one, keeps the earlier choice.
    if (position >= 0 && position < videoModeCount) videoModeListPosition = position;
    // Turns the list position into the display's own mode index, as unusable modes leave gaps.
    // With a list of 0, 3, 7, position 2 stores 7; without a list it stores 0, "No Change". This
    // must happen before the list is released.
    settings.videoModeIndex = videoModeList && videoModeListPosition < videoModeCount
                                  ? videoModeList[videoModeListPosition]
                                  : 0;
    TakeListSelection(dialog, IdShadowDetail, &settings.shadowDetail);
    TakeListSelection(dialog, IdSlowMotion, &settings.slowMotion);
    TakeListSelection(dialog, IdCpuPriority, &settings.cpuPriority);
    WriteSettings(true);
    ReleaseVideoModeList();
    PlatformEndDialog(dialog, DialogIdOk);
}

void ChooseMusicFolder(PlatformDialog* dialog)
{
    // Room for the separator EnsureBackslash may add.
    char folder[sizeof settings.musicPath - 1];
    // When no folder is chosen, the old path and the button's text stay as they are.
    if (!PlatformChooseFolder(nullptr, folder, sizeof folder)) return;
    // The copy takes the terminator along and fits, because folder is one byte smaller than
    // musicPath.
    memcpy(settings.musicPath, folder, strlen(folder) + 1);
    EnsureBackslash(settings.musicPath, sizeof settings.musicPath);
    PlatformDialogSetText(dialog, IdMusicFolder, settings.musicPath);
}

}  // namespace

// Check box commands flip the setting instead of asking the control, which stays in step because
// InitDialog gave both the same starting value. Cancel therefore leaves such changes in memory but
// skips WriteSettings.
intptr_t SettingsDialogProc(PlatformDialog* dialog, uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == DialogMsgInit) {
        InitDialog(dialog);
        return 0;
    }
    if (message != DialogMsgCommand) return 0;
    switch (DialogCommandId(wParam)) {
    case DialogIdOk: AcceptSettings(dialog); break;
    case DialogIdCancel:
        ReleaseVideoModeList();
        PlatformEndDialog(dialog, DialogIdCancel);
        break;
    case IdSoundEffects: settings.soundEffects = !settings.soundEffects; break;
    case IdPlayMusic:
        settings.playMusic = !settings.playMusic;
        PlatformDialogEnable(dialog, IdMusicFolder, settings.playMusic);
        break;
    case IdGore: settings.gore = !settings.gore; break;
    case IdWobbles: settings.wobbles = !settings.wobbles; break;
    case IdMusicFolder: ChooseMusicFolder(dialog); break;
    case IdHelp: OpenReadme(dialog, settings.installPath); break;
    }
    return 0;
}

const DialogTemplate& SettingsDialogTemplate() { return kSettingsDialog; }

int RunSettingsDialog(bool owned, uint64_t ownerWindow)
{
    // Both ways run the same template and procedure; ownerWindow counts only when owned is true.
    int code = owned ? PlatformRunDialogForWindow(&kSettingsDialog, SettingsDialogProc, ownerWindow, 0)
                     : PlatformRunDialog(&kSettingsDialog, SettingsDialogProc, nullptr, 0);
    ReleaseVideoModeList();  // when the dialog could not run
    return code;
}
