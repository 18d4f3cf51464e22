// The launcher's one dialog: edits the game settings, and "Play Game" saves
// them and starts the game program in game mode.
#pragma once

#include <cstdint>

#include "platform/dialog.h"

// Runs the dialog and returns its end code: 1 after "Play Game" (whether or
// not the game started), 2 after "Quit", -1 when no dialog could be shown.
int RunLauncherDialog();

// The dialog's layout (the tests hold the system's template against it).
const DialogTemplate& LauncherDialogTemplate();

intptr_t LauncherDialogProc(PlatformDialog* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The full path of the game program, set when the dialog opens.
constexpr int kProgramPathSize = 300;
extern char programPath[kProgramPathSize];

constexpr const char* kLauncherMakerWebAddress = "www.quernwick.example";
