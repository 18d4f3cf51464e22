// Dialogs: a small runner for fixed dialog templates.
//
// A dialog is described by a template (caption, size in dialog units, font,
// and a table of controls) and driven by a dialog procedure that receives an
// init message and then one command per control id, as on Windows. The
// procedure talks back to the running dialog through the functions below
// (check marks, enabling, texts, drop-down lists, the picture, the icon,
// ending). Dialog units are converted with the base units of the dialog's
// font: a quarter of the average character width horizontally, an eighth of
// the character height vertically.
//
// The last section is for tests: a hook called once a dialog is on screen,
// pressing a control through its real widget, reading states back and
// driving the event loop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

enum DialogControlKind {
    DialogPicture,        // shows the image given by PlatformDialogSetPicture
    DialogGroupBox,       // framed box with its label on the frame
    DialogLabel,          // left-aligned static text
    DialogCheckBox,       // toggles its own mark, then sends its command
    DialogPushButton,
    DialogDefaultPushButton,  // also pressed by Enter
    DialogDropDownList,   // the height is the open list's; the closed box is one line
    DialogErrorIcon,      // the message box icons
    DialogExclamationIcon,
    DialogInformationIcon,
};

constexpr int kDialogStatic = -1;  // id of controls that send no commands

struct DialogControl {
    int id;
    DialogControlKind kind;
    const char* text;
    int x, y, width, height;  // dialog units
};

struct DialogTemplate {
    const char* caption;
    int width, height;  // dialog units, the client area
    const char* fontName;
    int fontPoints;
    const DialogControl* controls;
    int controlCount;
    // Where the system keeps dialog templates among a program's resources,
    // the template of the same layout under this id; 0 when there is none.
    // Without one the table above is laid out as it stands.
    int resourceId = 0;
};

// Messages to a dialog procedure, numbered as on Windows.
enum : uint32_t {
    DialogMsgInit = 0x0110,     // lParam: the initParam of PlatformRunDialog
    DialogMsgCommand = 0x0111,  // wParam: control id | notification << 16
};
// Notifications in the high half of a command's wParam.
enum : uint32_t { DialogClicked = 0, DialogSelectionChanged = 1 };

inline int DialogCommandId(uintptr_t wParam) { return static_cast<int>(wParam & 0xFFFF); }
inline int DialogCommandNotification(uintptr_t wParam) { return static_cast<int>((wParam >> 16) & 0xFFFF); }

// Id 2 is the cancel command: the window's close button and Escape send it.
enum : int { DialogIdOk = 1, DialogIdCancel = 2 };

struct PlatformDialog;

typedef intptr_t (*DialogProc)(PlatformDialog* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Runs the dialog modally (centred on the screen, or on the owner when one
// is given) and returns the code given to PlatformEndDialog. Returns -1 when
// no display can be opened; the caption then goes to standard error.
int PlatformRunDialog(const DialogTemplate* dialogTemplate, DialogProc proc, PlatformDialog* owner,
                      intptr_t initParam);
// The same, modal to another program's window and centred on it (the
// system's screensaver settings pass theirs); 0 names the window in the
// foreground. Where other programs' windows cannot own a dialog, it runs
// as an unowned one.
int PlatformRunDialogForWindow(const DialogTemplate* dialogTemplate, DialogProc proc, uint64_t ownerWindowId,
                               intptr_t initParam);
void PlatformEndDialog(PlatformDialog* dialog, int code);

// A message box owned by a running dialog (or by nothing when owner is
// null): the text (lines split at '\n'), an OK button, the icon. The text
// is the label with id kMessageBoxTextId.
constexpr int kMessageBoxTextId = 0xFFFF;
void PlatformDialogMessageBox(PlatformDialog* owner, const char* text, const char* caption, MessageBoxIcon icon);

// Controls, by id. Unknown ids are ignored (reads give false, -1 or "").
void PlatformDialogCheck(PlatformDialog* dialog, int id, bool checked);
bool PlatformDialogIsChecked(PlatformDialog* dialog, int id);
void PlatformDialogEnable(PlatformDialog* dialog, int id, bool enabled);
bool PlatformDialogIsEnabled(PlatformDialog* dialog, int id);
void PlatformDialogSetText(PlatformDialog* dialog, int id, const char* text);  // the text is copied
const char* PlatformDialogText(PlatformDialog* dialog, int id);

// Drop-down lists.
void PlatformDialogAddListEntry(PlatformDialog* dialog, int id, const char* text);
void PlatformDialogClearList(PlatformDialog* dialog, int id);
void PlatformDialogSelectListEntry(PlatformDialog* dialog, int id, int position);
int PlatformDialogListSelection(PlatformDialog* dialog, int id);  // -1 when nothing is selected
int PlatformDialogListCount(PlatformDialog* dialog, int id);
const char* PlatformDialogListEntry(PlatformDialog* dialog, int id, int position);

// The picture control's image (the template's first picture), from rows of
// R, G, B bytes, top row first; copied, and scaled to the control when its
// size differs. The window's icon, from R, G, B, A rows.
void PlatformDialogSetPicture(PlatformDialog* dialog, const uint8_t* rgb, int width, int height);
void PlatformDialogSetIcon(PlatformDialog* dialog, const uint8_t* rgba, int width, int height);

// ---------------------------------------------------------------------------
// For tests
// ---------------------------------------------------------------------------

// Called once each dialog (message boxes too) is shown and its init message
// has been handled; the hook may press controls, pump the loop, and end it.
typedef void (*DialogShownHook)(PlatformDialog* dialog, void* user);
void PlatformSetDialogShownHook(DialogShownHook hook, void* user);

// Presses a control as a click would: a check box toggles its mark, then
// the widget's own callback runs. False when the control is missing,
// hidden or greyed (a click would do nothing).
bool PlatformDialogPress(PlatformDialog* dialog, int id);
// Picks a list entry as the user would (selection, then the widget's
// callback). False when the control is greyed or the position is invalid.
bool PlatformDialogChoose(PlatformDialog* dialog, int id, int position);

const char* PlatformDialogCaption(PlatformDialog* dialog);
bool PlatformDialogHasPicture(PlatformDialog* dialog, int* width, int* height);
bool PlatformDialogHasIcon(PlatformDialog* dialog);
// The window's outer rectangle on screen.
void PlatformDialogScreenRect(PlatformDialog* dialog, int* x, int* y, int* width, int* height);
// Runs the event loop for about this long (drawing, pending events).
void PlatformDialogPump(double seconds);

// Replaces the folder chooser: the hook fills out and returns true for a
// choice, false for a cancel. Null restores the real chooser.
typedef bool (*ChooseFolderHook)(const char* title, char* out, size_t size);
void PlatformSetChooseFolderHook(ChooseFolderHook hook);
