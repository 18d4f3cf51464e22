// What the screensaver's settings dialog and the launcher's dialog fill
// their controls with the same way: the video-mode list, the pictures from
// the program's resources and the fixed drop-down lists. It needs only the
// platform layer and the BMP reader, so the launcher links it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dialog.h"
#include "platform/platform.h"

// A mode the dialogs offer: more than 256 colours and at least 640 wide.
bool IsUsableDisplayMode(const DisplayMode& mode);

// *list := 0 for "keep the desktop's mode", then the enumeration index of
// every usable mode; *count counts both. An earlier list is released first.
// Out of memory leaves no list and a count of 0.
void EnumerateDisplayModes(int** list, int* count);
void ReleaseDisplayModes(int** list, int* count);

// The position holding the mode index; the last match wins, none gives 0.
int DisplayModePosition(const int* list, int count, int32_t modeIndex);

// The drop-down: `keepLabel` at position 0, then "WxH Nbits NHz" for every
// other position, with `selected` chosen.
void FillDisplayModeList(PlatformDialog* dialog, int controlId, const char* keepLabel, const int* list, int count,
                         int selected);

// The dialog's picture from BITMAP resource `id` of the running program,
// and its window icon from ICON resource `id`; nothing is shown when the
// resource is missing or does not decode.
void ShowResourcePicture(PlatformDialog* dialog, int id);
void ShowResourceIcon(PlatformDialog* dialog, int id);
// ICON resource `id` as rows of RGBA pixels, top row first; false when it
// is missing or does not decode.
bool LoadResourceIcon(int id, std::vector<uint8_t>* rgba, int* width, int* height);

// A drop-down of fixed entries whose position is the stored value.
void FillFixedList(PlatformDialog* dialog, int controlId, const char* const* entries, int count, int selected);

template <size_t N>
void FillFixedList(PlatformDialog* dialog, int controlId, const char* const (&entries)[N], int selected)
{
    FillFixedList(dialog, controlId, entries, static_cast<int>(N), selected);
}

// A drop-down without a selection keeps the value it had.
void TakeListSelection(PlatformDialog* dialog, int controlId, int32_t* value);

// Opens readme.htm of the install folder (which ends in a separator) in the
// desktop's browser; when that fails, a box owned by the dialog says so.
void OpenReadme(PlatformDialog* owner, const char* installPath);
