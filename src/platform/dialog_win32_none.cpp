// dialog.h on Windows, until the Win32 dialogs exist: running a dialog says
// there are no settings to show here and returns as if cancelled, so the
// stored settings stay as they are. The other calls act on no dialog.
#include "platform/dialog.h"
#include "platform/platform_win32_local.h"

namespace {
// Shared by the text getters below, so a caller gets a terminated string that lasts as long as the
// program and never a null pointer.
const char* const kEmpty = "";
}  // namespace

// Accepts a null template or a null caption, and the box then has an empty caption. The dialog
// procedure is never called and no PlatformDialog is created, so code that relies on the
// procedure's messages does not run.
int PlatformRunDialog(const DialogTemplate* dialogTemplate, DialogProc, PlatformDialog*, intptr_t) {
    const char* caption = dialogTemplate != nullptr && dialogTemplate->caption != nullptr ? dialogTemplate->caption : "";
    Win32MessageBox(nullptr, "This version has no settings to show.", caption, MessageBoxInformation);
    // Returned whatever the message box reports, so callers take their cancel path.
    return DialogIdCancel;
}

void PlatformEndDialog(PlatformDialog*, int) {}
// Unlike its neighbours this one has a visible effect: the box appears without an owner, whatever
// dialog is passed.
void PlatformDialogMessageBox(PlatformDialog*, const char* text, const char* caption, MessageBoxIcon icon) {
    Win32MessageBox(nullptr, text, caption, icon);
}
void PlatformDialogCheck(PlatformDialog*, int, bool) {}
// Stays false even after PlatformDialogCheck with true, because no state is kept.
bool PlatformDialogIsChecked(PlatformDialog*, int) { return false; }
void PlatformDialogEnable(PlatformDialog*, int, bool) {}
bool PlatformDialogIsEnabled(PlatformDialog*, int) { return false; }
void PlatformDialogSetText(PlatformDialog*, int, const char*) {}
const char* PlatformDialogText(PlatformDialog*, int) { return kEmpty; }
void PlatformDialogAddListEntry(PlatformDialog*, int, const char*) {}
void PlatformDialogClearList(PlatformDialog*, int) {}
void PlatformDialogSelectListEntry(PlatformDialog*, int, int) {}
// With a count of 0 no index is valid, so -1 stands for no selection where 0 would name a first
// entry.
int PlatformDialogListSelection(PlatformDialog*, int) { return -1; }
int PlatformDialogListCount(PlatformDialog*, int) { return 0; }
const char* PlatformDialogListEntry(PlatformDialog*, int, int) { return kEmpty; }
void PlatformDialogSetPicture(PlatformDialog*, const uint8_t*, int, int) {}
void PlatformDialogSetIcon(PlatformDialog*, const uint8_t*, int, int) {}
void PlatformSetDialogShownHook(DialogShownHook, void*) {}
bool PlatformDialogPress(PlatformDialog*, int) { return false; }
bool PlatformDialogChoose(PlatformDialog*, int, int) { return false; }
const char* PlatformDialogCaption(PlatformDialog*) { return kEmpty; }
bool PlatformDialogHasPicture(PlatformDialog*, int*, int*) { return false; }
bool PlatformDialogHasIcon(PlatformDialog*) { return false; }
// Writes through all four pointers, so none may be null.
void PlatformDialogScreenRect(PlatformDialog*, int* x, int* y, int* width, int* height) { *x = *y = *width = *height = 0; }
void PlatformDialogPump(double) {}
void PlatformSetChooseFolderHook(ChooseFolderHook) {}
