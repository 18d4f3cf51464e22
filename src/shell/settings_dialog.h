// The screensaver's settings dialog: one modal dialog that edits the "SS "
// settings set and ends the program's configuration run.
#pragma once

#include <cstdint>

#include "platform/dialog.h"

// Runs the dialog; 1 when the user pressed OK (the set was written), 2 for
// Cancel, -1 when no dialog could be shown. An owned dialog is modal to
// ownerWindow (the system's screensaver settings, which pass theirs), or to
// the window in the foreground when that is 0; where other programs'
// windows cannot own a dialog it is only brought forward, which it always is.
int RunSettingsDialog(bool owned, uint64_t ownerWindow);

// The dialog's layout (the tests hold the system's template against it).
const DialogTemplate& SettingsDialogTemplate();

intptr_t SettingsDialogProc(PlatformDialog* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// videoModeList := 0 for "No Change", then the enumeration index of every
// usable display mode; videoModeCount counts both.
void EnumerateVideoModes();
void FillVideoModeList(PlatformDialog* dialog, int controlId);
