// The screensaver's settings dialog: one modal dialog that edits the "SS "
// settings set and ends the program's configuration run.
#pragma once

#include <cstdint>

#include "platform/dialog.h"

// Runs the dialog; 1 when the user pressed OK (the set was written), 2 for
// Cancel, -1 when no dialog could be shown. This platform has no foreign
// owner windows, so ownedByForeground only brings the dialog forward, which
// it always is.
int RunSettingsDialog(bool ownedByForeground);

intptr_t SettingsDialogProc(PlatformDialog* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// videoModeList := 0 for "No Change", then the enumeration index of every
// usable display mode; videoModeCount counts both.
void EnumerateVideoModes();
void FillVideoModeList(PlatformDialog* dialog, int controlId);
