/*
 * Fills the controls of a dialog from three sources: the display's video modes, the program's own
 * resources and fixed string tables. The mode list is an array the caller holds:
 * EnumerateDisplayModes builds it, DisplayModePosition turns a mode index into a position in it,
 * FillDisplayModeList shows it in the same order, and ReleaseDisplayModes frees it. Pictures and
 * icons share one decoding step and are repacked as rows without padding before they reach the
 * dialog. Nothing is kept here between calls.
 */
#include "shell/dialog_kit.h"

#include <cstdio>
#include <new>
#include <vector>

#include "assets/bitmap_reader.h"

bool IsUsableDisplayMode(const DisplayMode& mode) { return mode.bitsPerPixel > 8 && mode.width >= 640; }

// *list must be null or come from EnumerateDisplayModes, since it goes to delete[]; a second call
// is harmless because the pointer is cleared.
void ReleaseDisplayModes(int** list, int* count)
{
    delete[] *list;
    *list = nullptr;
    *count = 0;
}

void EnumerateDisplayModes(int** list, int* count)
{
    ReleaseDisplayModes(list, count);
    // The first pass only counts, so the array can be allocated once at its exact size.
    int usable = 0;
    DisplayMode mode;
    for (int index = 0; PlatformGetDisplayMode(index, &mode); ++index)
        if (IsUsableDisplayMode(mode)) ++usable;

    // The extra element is position 0, so a display with no usable mode still gets a list of one
    // entry.
    int* modes = new (std::nothrow) int[usable + 1];
    if (!modes) return;  // the list then offers the desktop's mode only
    modes[0] = 0;
    int filled = 1;
    // The bound holds should the display report more modes the second time.
    for (int index = 0; filled <= usable && PlatformGetDisplayMode(index, &mode); ++index)
        if (IsUsableDisplayMode(mode)) modes[filled++] = index;
    *list = modes;
    *count = filled;
}

int DisplayModePosition(const int* list, int count, int32_t modeIndex)
{
    // With the list {0, 3, 5}, mode index 5 gives position 2, and an index of 4 stays at 0.
    int position = 0;
    for (int i = 0; list && i < count; ++i)
        if (list[i] == modeIndex) position = i;
    return position;
}

void FillDisplayModeList(PlatformDialog* dialog, int controlId, const char* keepLabel, const int* list, int count,
                         int selected)
{
    PlatformDialogAddListEntry(dialog, controlId, keepLabel);
    // Position 0 already has its label, so the modes start at 1 and list positions match array
    // positions.
    for (int position = 1; list && position < count; ++position) {
        DisplayMode mode = {0, 0, 0, 0};
        PlatformGetDisplayMode(list[position], &mode);
        char text[64];
        snprintf(text, sizeof text, "%dx%d %dbits %dHz", mode.width, mode.height, mode.bitsPerPixel,
                 mode.refreshRate);
        PlatformDialogAddListEntry(dialog, controlId, text);
    }
    PlatformDialogSelectListEntry(dialog, controlId, selected);
}

namespace {

bool DecodeResource(const char* type, int id, DecodedBitmap* bitmap)
{
    uint32_t size = 0;
    const void* bytes = PlatformFindResource(PlatformProgramModule(), type, id, &size);
    return bytes && DecodeBitmap(static_cast<const uint8_t*>(bytes), size, bitmap);
}

}  // namespace

void ShowResourcePicture(PlatformDialog* dialog, int id)
{
    DecodedBitmap bitmap;
    if (!DecodeResource("BITMAP", id, &bitmap)) return;
    // Widening before the multiplication keeps the product out of int; 100 by 50 pixels take 15000
    // bytes.
    std::vector<uint8_t> rgb(static_cast<size_t>(bitmap.width) * bitmap.height * 3);
    uint8_t* out = rgb.data();
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x, out += 3) BitmapPixel(bitmap, x, y, &out[0], &out[1], &out[2]);
    PlatformDialogSetPicture(dialog, rgb.data(), bitmap.width, bitmap.height);
}

// The icon is a 32-bit BMP whose fourth byte is alpha; an icon stored
// without any alpha is shown opaque.
bool LoadResourceIcon(int id, std::vector<uint8_t>* rgba, int* width, int* height)
{
    DecodedBitmap bitmap;
    if (!DecodeResource("ICON", id, &bitmap)) return false;
    rgba->assign(static_cast<size_t>(bitmap.width) * bitmap.height * 4, 0);
    bool anyAlpha = false;
    uint8_t* out = rgba->data();
    for (int y = 0; y < bitmap.height; ++y) {
        // The alpha byte is read straight from the stored rows, so their order must be undone
        // here: in a bottom-up icon 32 high, y 0 reads row 31.
        int row = bitmap.bottomUp ? bitmap.height - 1 - y : y;
        const uint8_t* stored = bitmap.bits + static_cast<size_t>(row) * bitmap.stride;
        for (int x = 0; x < bitmap.width; ++x, out += 4) {
            BitmapPixel(bitmap, x, y, &out[0], &out[1], &out[2]);
            out[3] = bitmap.bitsPerPixel == 32 ? stored[x * 4 + 3] : 255;
            anyAlpha = anyAlpha || out[3] != 0;
        }
    }
    // Starting at 3 in steps of 4 touches the alpha bytes alone and leaves the colours as decoded.
    if (!anyAlpha)
        for (size_t i = 3; i < rgba->size(); i += 4) (*rgba)[i] = 255;
    *width = bitmap.width;
    *height = bitmap.height;
    return true;
}

void ShowResourceIcon(PlatformDialog* dialog, int id)
{
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (LoadResourceIcon(id, &rgba, &width, &height)) PlatformDialogSetIcon(dialog, rgba.data(), width, height);
}

void FillFixedList(PlatformDialog* dialog, int controlId, const char* const* entries, int count, int selected)
{
    for (int i = 0; i < count; ++i) PlatformDialogAddListEntry(dialog, controlId, entries[i]);
    PlatformDialogSelectListEntry(dialog, controlId, selected);
}

void TakeListSelection(PlatformDialog* dialog, int controlId, int32_t* value)
{
    int selection = PlatformDialogListSelection(dialog, controlId);
    if (selection >= 0) *value = selection;
}

void OpenReadme(PlatformDialog* owner, const char* installPath)
{
    char path[kMaxPath + 16];
    // A path that does not fit opens nothing rather than a shortened one.
    int length = snprintf(path, sizeof path, "%sreadme.htm", installPath);
    // snprintf returns the length the whole path needs, so a value at or above the buffer size
    // means it was cut.
    if (length > 0 && size_t(length) < sizeof path && PlatformOpenDocument(path)) return;
    char text[kMaxPath + 160];
    snprintf(text, sizeof text, "The help page could not be opened:\n%s\n\nNo web browser could be started for it.",
             path);
    PlatformDialogMessageBox(owner, text, "Help", MessageBoxExclamation);
}
