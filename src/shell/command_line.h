// The command line of the screensaver program: which of its four ways of
// running (settings dialog, screensaver, preview, game) was asked for.
#pragma once

#include <cstdint>

// Returns the settings dialog's result (>= 0) when the program is finished
// (0 after printing the help or the version), or -1 when start-up is to
// continue; sets screensaverMode, previewMode and
// previewParent.
int ParseCommandLine(const char* commandLine);
// What ParseCommandLine returns when the settings dialog could not be shown
// (no display): apart from the dialog's own end codes, 1 (OK) and 2 (Cancel).
constexpr int kDialogNotShown = 3;

// Decimal digits from the start of text, up to the first non-digit; 0 when
// the text does not start with a digit. Wraps silently on overflow.
uint32_t ParseDecimal(const char* text);

struct Settings;
// A screensaver host passes the choices of its own settings after the
// window ("--no-sound", "--gore", "--shadows high", "--slow-motion never",
// ...); they replace the screensaver settings' values for this run.
void ApplyHostChoices(Settings* settings);
