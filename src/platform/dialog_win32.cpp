// The dialog runner on Win32: dialog.h as real Windows dialogs.
//
// A template with a resource id runs from the dialog template of that id
// in the program's resources (DialogBoxParam); one without runs from its
// table, written out as an in-memory template of the same form
// (DialogBoxIndirectParam). The Windows dialog procedure hands the init
// message and each control's command on to the program's dialog
// procedure, so the program's dialog logic is the same as on Linux.
//
// Message boxes are the system's own; a CBT hook finds each box as it
// opens so that it can be centred on its owner and handed to the tests'
// shown hook like any other dialog. The folder chooser is the shell's.
#include "platform/dialog.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dialog_win32_styles.h"
#include "platform/platform_win32_local.h"

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

struct PlatformDialog {
    // Null until WM_INITDIALOG, or for a message box until BoxHook finds it. The control functions
    // below take a null window as "nothing to act on".
    HWND window = nullptr;
    const DialogTemplate* dialogTemplate = nullptr;  // null for a message box
    // Null for a message box, which is why SendCommand tests it before calling.
    DialogProc proc = nullptr;
    intptr_t initParam = 0;
    HWND owner = nullptr;
    // Set once, by PlatformEndDialog. The window outlives that call for a while, so this flag
    // keeps late commands from reaching the program's procedure.
    bool ended = false;
    // The picture as given, kept to be scaled again when the dialog moves
    // to a screen of another scale.
    std::vector<uint8_t> pictureRgb;
    int pictureWidth = 0, pictureHeight = 0;
    // The scaled bitmap now in the control. The dialog owns it: ShowPicture deletes it when it
    // puts in a new one, ReleaseDialog when the dialog is over.
    HBITMAP picture = nullptr;
    HICON icon = nullptr;
    // Shared by PlatformDialogText, PlatformDialogListEntry and PlatformDialogCaption, so a
    // pointer from one of them holds only until the next such call on the same dialog.
    std::string text;  // what the last text query returned
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------

namespace {

constexpr UINT kMsgShown = WM_APP + 1;         // posted once the dialog is up
constexpr UINT kMsgRescalePicture = WM_APP + 2;
constexpr UINT_PTR kBoxShownTimer = 1;

DialogShownHook shownHook = nullptr;
void* shownHookUser = nullptr;
ChooseFolderHook chooseFolderHook = nullptr;

// The message box being opened, found by the CBT hook.
PlatformDialog* openingBox = nullptr;
HHOOK boxHook = nullptr;

}  // namespace

// ---------------------------------------------------------------------------
// Templates in memory
// ---------------------------------------------------------------------------

namespace {

// Window classes of the predefined controls, by their atoms.
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kStaticAtom = 0x0082;
constexpr WORD kComboBoxAtom = 0x0085;

struct ControlClass {
    WORD atom;
    // The bits particular to the kind; BuildTemplate adds WS_CHILD and WS_VISIBLE.
    DWORD style;
};

// The styles the resource templates use for each kind of control.
ControlClass ClassOf(DialogControlKind kind) {
    switch (kind) {
    case DialogPicture: return {kStaticAtom, SCUFFLER_PICTURE};
    case DialogGroupBox: return {kButtonAtom, SCUFFLER_GROUP_BOX};
    case DialogLabel: return {kStaticAtom, SCUFFLER_LABEL};
    case DialogCheckBox: return {kButtonAtom, SCUFFLER_CHECK_BOX};
    case DialogPushButton: return {kButtonAtom, SCUFFLER_PUSH_BUTTON};
    case DialogDefaultPushButton: return {kButtonAtom, SCUFFLER_DEFAULT_BUTTON};
    case DialogDropDownList: return {kComboBoxAtom, SCUFFLER_DROP_DOWN_LIST};
    default: return {kStaticAtom, SS_ICON};
    }
}

// Collects the template as 16-bit words. A 32-bit value goes in low half first, the order in which
// Windows reads it from memory.
struct TemplateWriter {
    std::vector<WORD> words;

    void Word(WORD w) { words.push_back(w); }
    void Dword(DWORD d) {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    // The length -1 makes the conversion count and write the terminating null, which the template
    // needs after each string: "OK" becomes three words. If the conversion fails, the single zero
    // word left in the vector stands as an empty string.
    void Text(const char* text) {
        int length = MultiByteToWideChar(CP_ACP, 0, text ? text : "", -1, nullptr, 0);
        std::vector<wchar_t> wide(length > 0 ? length : 1, L'\0');
        if (length > 0) MultiByteToWideChar(CP_ACP, 0, text ? text : "", -1, wide.data(), length);
        for (wchar_t c : wide) Word(WORD(c));
    }
    // Counted from the start of the template: after 27 words one zero is added, after 28 none.
    void AlignToDword() {
        if (words.size() % 2) Word(0);
    }
};

// An extended dialog template (DLGTEMPLATEEX and its DLGITEMTEMPLATEEX
// items) of the table, as the resource compiler would write it.
std::vector<WORD> BuildTemplate(const DialogTemplate& dialog) {
    TemplateWriter out;
    out.Word(1);       // version
    out.Word(0xFFFF);  // an extended template
    out.Dword(0);      // help id
    out.Dword(0);      // extended style
    // This style has to contain DS_SETFONT (DS_SHELLFONT includes it), since Windows reads the
    // point size, weight, character set and face name written below only when that bit is set.
    out.Dword(SCUFFLER_FOREGROUND_DIALOG_STYLE);
    // Must equal the number of items the loop below writes, because Windows walks the items by
    // this count.
    out.Word(WORD(dialog.controlCount));
    out.Word(0);
    out.Word(0);
    // Sizes and positions here are dialog units, which Windows turns into pixels from the dialog's
    // font.
    out.Word(WORD(dialog.width));
    out.Word(WORD(dialog.height));
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.Text(dialog.caption);
    out.Word(WORD(dialog.fontPoints));
    out.Word(FW_NORMAL);
    // Two byte fields share this word, italic in the low byte and the character set in the high
    // one. DEFAULT_CHARSET is 1, so the word is 0x0100.
    out.Word(DEFAULT_CHARSET << 8);  // not italic, then the character set
    out.Text("MS Shell Dlg");
    for (int i = 0; i < dialog.controlCount; ++i) {
        const DialogControl& control = dialog.controls[i];
        ControlClass kind = ClassOf(control.kind);
        // Items must start on a 4-byte boundary, and the text before may have left an odd number
        // of words. Without the padding Windows would read the item's fields shifted by one word.
        out.AlignToDword();
        // The help id, then the extended style; in an item both come before the style, in the same
        // order as in the dialog's header.
        out.Dword(0);
        out.Dword(0);
        out.Dword(WS_CHILD | WS_VISIBLE | kind.style);
        out.Word(WORD(control.x));
        out.Word(WORD(control.y));
        out.Word(WORD(control.width));
        out.Word(WORD(control.height));
        out.Dword(DWORD(control.id));
        // 0xFFFF announces that a class atom follows in place of a class name.
        out.Word(0xFFFF);
        out.Word(kind.atom);
        // The title of a bitmap static would be taken as the name of a bitmap resource, so a
        // picture gets none; ShowPicture supplies the image later.
        out.Text(control.kind == DialogPicture ? "" : control.text);
        out.Word(0);  // no creation data
    }
    return out.words;
}

}  // namespace

// ---------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------

namespace {

// Looks in the table, not at the windows, and returns the first row with the id. A message box has
// no table and so finds nothing, and kDialogStatic is refused because it does not single out a
// control.
const DialogControl* FindControl(PlatformDialog* dialog, int id) {
    if (dialog == nullptr || dialog->dialogTemplate == nullptr || id == kDialogStatic) return nullptr;
    const DialogTemplate& t = *dialog->dialogTemplate;
    for (int i = 0; i < t.controlCount; ++i)
        if (t.controls[i].id == id) return &t.controls[i];
    return nullptr;
}

// Unlike FindControl this needs no table, so it also reaches the button of a message box. It
// returns null when the dialog has no such control, and callers must test for that.
HWND ControlWindow(PlatformDialog* dialog, int id) {
    if (dialog == nullptr || dialog->window == nullptr || id == kDialogStatic) return nullptr;
    return GetDlgItem(dialog->window, id);
}

// Goes by the table even when the dialog ran from a resource, so the table has to list the same
// ids and kinds as the resource.
bool IsList(PlatformDialog* dialog, int id) {
    const DialogControl* control = FindControl(dialog, id);
    return control != nullptr && control->kind == DialogDropDownList;
}

// Buttons and check boxes underline the letter after '&'; the texts the
// program sets (a folder) are data, so their '&' is doubled to show as one.
bool ShowsMnemonics(PlatformDialog* dialog, int id) {
    const DialogControl* control = FindControl(dialog, id);
    return control != nullptr && (control->kind == DialogPushButton || control->kind == DialogDefaultPushButton ||
                                  control->kind == DialogCheckBox);
}

// Finds the picture by class and style instead of by id, so its id need not be unique. The
// static's type sits in the bits of SS_TYPEMASK and is compared as a whole, since the types are
// numbers and not separate flags.
HWND PictureWindow(PlatformDialog* dialog) {
    for (HWND child = GetWindow(dialog->window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[16];
        if (GetClassNameA(child, className, sizeof className) && lstrcmpiA(className, "Static") == 0 &&
            (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP)
            return child;
    }
    return nullptr;
}

// Bilinear resampling of R, G, B rows (top first) into a top-down BGR DIB.
void Resample(const uint8_t* rgb, int width, int height, uint8_t* bgr, int outWidth, int outHeight, int stride) {
    for (int y = 0; y < outHeight; ++y) {
        // Pixel centres are matched, not corners, which is what the two halves are for; otherwise
        // the scaled picture would drift towards one edge. The result is below height, so y0 stays
        // inside the picture, and y1 is held at the last row.
        double sy = (y + 0.5) * height / outHeight - 0.5;
        int y0 = sy < 0 ? 0 : int(sy);
        int y1 = y0 + 1 < height ? y0 + 1 : height - 1;
        double fy = sy < 0 ? 0 : sy - y0;
        for (int x = 0; x < outWidth; ++x) {
            // From 2 columns to 4, x = 0 gives -0.25, held at column 0; x = 1 gives 0.25, three
            // parts column 0 to one part column 1; x = 3 gives 1.25, where x0 and x1 are both the
            // last column.
            double sx = (x + 0.5) * width / outWidth - 0.5;
            int x0 = sx < 0 ? 0 : int(sx);
            int x1 = x0 + 1 < width ? x0 + 1 : width - 1;
            double fx = sx < 0 ? 0 : sx - x0;
            for (int c = 0; c < 3; ++c) {
                double top = rgb[(y0 * width + x0) * 3 + c] * (1 - fx) + rgb[(y0 * width + x1) * 3 + c] * fx;
                double bottom = rgb[(y1 * width + x0) * 3 + c] * (1 - fx) + rgb[(y1 * width + x1) * 3 + c] * fx;
                // 2 - c turns R, G, B into the B, G, R order of a DIB. The weights add up to 1, so
                // the value stays within a byte, and the 0.5 makes the cast round to nearest.
                bgr[y * stride + x * 3 + (2 - c)] = uint8_t(top * (1 - fy) + bottom * fy + 0.5);
            }
        }
    }
}

// The picture at the control's size in pixels, so it is sharp at any scale.
void ShowPicture(PlatformDialog* dialog) {
    HWND control = PictureWindow(dialog);
    if (control == nullptr || dialog->pictureRgb.empty()) return;
    const DialogControl* layout = nullptr;
    for (int i = 0; dialog->dialogTemplate && i < dialog->dialogTemplate->controlCount; ++i)
        if (dialog->dialogTemplate->controls[i].kind == DialogPicture) layout = &dialog->dialogTemplate->controls[i];
    // MapDialogRect converts the table's size with the dialog's present font. With base units of 6
    // by 13 pixels, 40 by 40 units become 60 by 65 pixels. After a change of scale the same table
    // size gives a new pixel size.
    RECT size = {0, 0, layout ? layout->width : 1, layout ? layout->height : 1};
    MapDialogRect(dialog->window, &size);
    // A bitmap cannot have a zero side, so each is at least one pixel.
    int width = size.right > 0 ? size.right : 1, height = size.bottom > 0 ? size.bottom : 1;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // On failure the old bitmap stays in the control and in the dialog.
    if (bitmap == nullptr) return;
    // DIB rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and the row 16.
    int stride = (width * 3 + 3) & ~3;
    Resample(dialog->pictureRgb.data(), dialog->pictureWidth, dialog->pictureHeight, static_cast<uint8_t*>(bits),
             width, height, stride);
    // The control gets the new bitmap before the old one is deleted below; the other way round it
    // would for a moment hold a deleted handle.
    SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (dialog->picture != nullptr) DeleteObject(dialog->picture);
    dialog->picture = bitmap;
}

void CentreOn(HWND window, HWND owner) {
    RECT ownerRect, rect;
    if (!GetWindowRect(owner, &ownerRect) || !GetWindowRect(window, &rect)) return;
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // The midpoint of the owner less half the window: an owner from 100 to 900 and a window 300
    // wide give (100 + 900 - 300) / 2 = 350.
    int x = (ownerRect.left + ownerRect.right - width) / 2;
    int y = (ownerRect.top + ownerRect.bottom - height) / 2;
    // Whole on the owner's screen, title bar first.
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& area = monitor.rcWork;
        // Right and bottom are corrected first and left and top last, so the latter win when the
        // window is larger than the work area. A window 900 high in an area from 0 to 768 is first
        // moved to -132, then to 0.
        if (x + width > area.right) x = area.right - width;
        if (y + height > area.bottom) y = area.bottom - height;
        if (x < area.left) x = area.left;
        if (y < area.top) y = area.top;
    }
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SendCommand(PlatformDialog* dialog, int id, int notification) {
    if (dialog->ended || dialog->proc == nullptr) return;
    // Packed as in WM_COMMAND, the id in the low 16 bits and the notification above: id 5 with
    // notification 1 is 0x10005.
    uintptr_t wParam = uintptr_t(id & 0xFFFF) | uintptr_t(notification) << 16;
    dialog->proc(dialog, DialogMsgCommand, wParam, 0);
}

INT_PTR CALLBACK RunnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages that come before WM_INITDIALOG, such as WM_SETFONT, so the other cases
    // test it.
    PlatformDialog* dialog = reinterpret_cast<PlatformDialog*>(GetWindowLongPtrA(window, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        dialog = reinterpret_cast<PlatformDialog*>(lParam);
        // Stored before the program's procedure runs, because what that does to the controls can
        // send messages back here, and they must find the dialog.
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        // The program's procedure needs this in its init message: the control functions and
        // PlatformEndDialog do nothing while the window is null.
        dialog->window = window;
        if (dialog->owner != nullptr) CentreOn(window, dialog->owner);
        dialog->proc(dialog, DialogMsgInit, 0, dialog->initParam);
        // Posted, so it is handled by the dialog's message loop after init has returned. A dialog
        // that ended itself during init is not announced.
        if (!dialog->ended) PostMessageA(window, kMsgShown, 0, 0);
        // The first control that takes the keyboard gets it, so Tab, Enter
        // and the mnemonics work from the start.
        return TRUE;
    }
    case WM_COMMAND: {
        if (dialog == nullptr) return FALSE;
        // Enter and Escape carry the ids IDOK and IDCANCEL whether or not such a button exists, so
        // the program's procedure can be sent those ids without a matching row in its table.
        int id = LOWORD(wParam), code = HIWORD(wParam);
        // A click, Enter, Escape and the close box arrive as BN_CLICKED;
        // a list's other notifications (focus, opening) are not commands.
        if (IsList(dialog, id) ? code == CBN_SELCHANGE : code == BN_CLICKED)
            SendCommand(dialog, id, IsList(dialog, id) ? DialogSelectionChanged : DialogClicked);
        return TRUE;
    }
    case kMsgShown:
        // The system shows a dialog once its queue is first empty; a hook
        // acting on it as a user would needs it on screen now.
        if (dialog != nullptr && shownHook != nullptr && !dialog->ended) {
            ShowWindow(window, SW_SHOW);
            UpdateWindow(window);
            // The hook may press a button and so end the dialog; nothing after this call relies on
            // it still running.
            shownHook(dialog, shownHookUser);
        }
        return TRUE;
    case WM_DPICHANGED:
        // The system lays the template out again for the new scale; the
        // picture follows once it has.
        PostMessageA(window, kMsgRescalePicture, 0, 0);
        // FALSE leaves the message to the system's own dialog handling, which does the new layout.
        return FALSE;
    case kMsgRescalePicture:
        if (dialog != nullptr) ShowPicture(dialog);
        return TRUE;
    }
    return FALSE;
}

// Runs after the modal call has returned, when the window is gone and no control still shows the
// bitmap or the icon.
void ReleaseDialog(PlatformDialog* dialog) {
    if (dialog->picture != nullptr) DeleteObject(dialog->picture);
    if (dialog->icon != nullptr) DestroyIcon(dialog->icon);
    dialog->picture = nullptr;
    dialog->icon = nullptr;
}

int RunDialog(const DialogTemplate* dialogTemplate, DialogProc proc, HWND owner, intptr_t initParam) {
    // -1 is also what the dialog calls below return on failure, so a program's own end codes
    // should keep clear of it.
    if (dialogTemplate == nullptr || proc == nullptr) return -1;
    // Registers the standard control classes, which must exist before a dialog that uses them is
    // created.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // May live on the stack because both dialog calls below are modal: they return once the dialog
    // is closed, and RunnerProc uses the pointer only until then.
    PlatformDialog dialog;
    dialog.dialogTemplate = dialogTemplate;
    dialog.proc = proc;
    dialog.initParam = initParam;
    dialog.owner = owner;
    HINSTANCE module = GetModuleHandleA(nullptr);
    LPARAM param = reinterpret_cast<LPARAM>(&dialog);
    INT_PTR code = -1;
    // An id without a matching resource in the program falls back to the table instead of failing.
    if (dialogTemplate->resourceId != 0 &&
        FindResourceA(module, MAKEINTRESOURCEA(dialogTemplate->resourceId), MAKEINTRESOURCEA(5) /* RT_DIALOG */)) {
        code = DialogBoxParamA(module, MAKEINTRESOURCEA(dialogTemplate->resourceId), owner, RunnerProc, param);
    } else {
        std::vector<WORD> words = BuildTemplate(*dialogTemplate);
        code = DialogBoxIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATEA>(words.data()), owner, RunnerProc,
                                       param);
    }
    ReleaseDialog(&dialog);
    return int(code);
}

}  // namespace

// ---------------------------------------------------------------------------
// Running and ending
// ---------------------------------------------------------------------------

int PlatformRunDialog(const DialogTemplate* dialogTemplate, DialogProc proc, PlatformDialog* owner,
                      intptr_t initParam) {
    return RunDialog(dialogTemplate, proc, owner ? owner->window : nullptr, initParam);
}

int PlatformRunDialogForWindow(const DialogTemplate* dialogTemplate, DialogProc proc, uint64_t ownerWindowId,
                               intptr_t initParam) {
    // Id 0 means whichever window is in front. An id whose window is gone gives a dialog without
    // an owner, since a dead handle would make the dialog call fail.
    HWND owner = ownerWindowId != 0 ? reinterpret_cast<HWND>(uintptr_t(ownerWindowId)) : GetForegroundWindow();
    if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
    return RunDialog(dialogTemplate, proc, owner, initParam);
}

void PlatformEndDialog(PlatformDialog* dialog, int code) {
    // The first end code counts; later calls are ignored.
    if (dialog == nullptr || dialog->ended || dialog->window == nullptr) return;
    // Set before EndDialog, which only marks the dialog for closing and returns; the modal loop
    // destroys the window afterwards.
    dialog->ended = true;
    EndDialog(dialog->window, code);
}

// ---------------------------------------------------------------------------
// Message box
// ---------------------------------------------------------------------------

namespace {

// Runs from the message box's own loop, as a timer, so the box is up by the time the hook sees it.
void CALLBACK BoxShown(HWND window, UINT, UINT_PTR timer, DWORD) {
    // A timer repeats until it is killed. It goes before the hook runs, as the hook may pump
    // messages and would otherwise be entered again.
    KillTimer(window, timer);
    PlatformDialog* box = openingBox;
    if (box != nullptr && box->window == window && shownHook != nullptr) shownHook(box, shownHookUser);
}

LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam) {
    // The empty window field lets just the first activation through. Activating the box again, or
    // another window while it is open, does not centre it or start the timer a second time.
    if (code == HCBT_ACTIVATE && openingBox != nullptr && openingBox->window == nullptr) {
        HWND window = reinterpret_cast<HWND>(wParam);
        openingBox->window = window;
        if (openingBox->owner != nullptr) CentreOn(window, openingBox->owner);
        SetTimer(window, kBoxShownTimer, 0, BoxShown);
    }
    // The result decides whether the activation goes ahead, where nonzero would prevent it, so the
    // next hook's answer is passed back unchanged.
    return CallNextHookEx(boxHook, code, wParam, lParam);
}

}  // namespace

void PlatformDialogMessageBox(PlatformDialog* owner, const char* text, const char* caption, MessageBoxIcon icon) {
    PlatformDialog box;
    box.owner = owner ? owner->window : nullptr;
    // A shown hook can open a further box while this one is up, so the outer box is remembered and
    // put back at the end.
    PlatformDialog* outer = openingBox;
    openingBox = &box;
    // Limited to this thread, so no module handle is needed, and in place only around the
    // MessageBoxA call, which blocks until the box is closed.
    boxHook = SetWindowsHookExA(WH_CBT, BoxHook, nullptr, GetCurrentThreadId());
    MessageBoxA(box.owner, text ? text : "", caption ? caption : "", MB_OK | Win32MessageBoxIconStyle(icon) |
                                                                         (box.owner ? 0 : MB_SETFOREGROUND));
    if (boxHook != nullptr) UnhookWindowsHookEx(boxHook);
    boxHook = nullptr;
    openingBox = outer;
}

// ---------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------

void PlatformDialogCheck(PlatformDialog* dialog, int id, bool checked) {
    // BM_SETCHECK sends no notification, so the program's procedure gets no command for a change
    // it makes itself.
    HWND control = ControlWindow(dialog, id);
    if (control != nullptr) SendMessageA(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool PlatformDialogIsChecked(PlatformDialog* dialog, int id) {
    HWND control = ControlWindow(dialog, id);
    return control != nullptr && SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void PlatformDialogEnable(PlatformDialog* dialog, int id, bool enabled) {
    HWND control = ControlWindow(dialog, id);
    if (control != nullptr) EnableWindow(control, enabled ? TRUE : FALSE);
}

bool PlatformDialogIsEnabled(PlatformDialog* dialog, int id) {
    HWND control = ControlWindow(dialog, id);
    return control != nullptr && IsWindowEnabled(control);
}

void PlatformDialogSetText(PlatformDialog* dialog, int id, const char* text) {
    HWND control = ControlWindow(dialog, id);
    // A list's text comes from its entries; see PlatformDialogSelectListEntry.
    if (control == nullptr || IsList(dialog, id)) return;
    std::string shown;
    // "R&D" set on a check box is stored as "R&&D" and shows as "R&D". Null clears the text.
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == '&' && ShowsMnemonics(dialog, id)) shown += '&';
        shown += *c;
    }
    SetWindowTextA(control, shown.c_str());
}

const char* PlatformDialogText(PlatformDialog* dialog, int id) {
    HWND control = ControlWindow(dialog, id);
    if (control == nullptr) return "";
    // The length reported may be more than the real one, so the buffer is sized by it and then cut
    // at the first null.
    int length = GetWindowTextLengthA(control);
    std::string shown(size_t(length) + 1, '\0');
    GetWindowTextA(control, &shown[0], length + 1);
    shown.resize(strlen(shown.c_str()));
    dialog->text.clear();
    for (size_t i = 0; i < shown.size(); ++i) {
        // Undoes the doubling of PlatformDialogSetText: "R&&D" comes back as "R&D". A single '&'
        // marks a mnemonic and is kept, so "&Play" stays "&Play".
        if (shown[i] == '&' && i + 1 < shown.size() && shown[i + 1] == '&' && ShowsMnemonics(dialog, id)) ++i;
        dialog->text += shown[i];
    }
    return dialog->text.c_str();
}

void PlatformDialogAddListEntry(PlatformDialog* dialog, int id, const char* text) {
    HWND control = ControlWindow(dialog, id);
    if (control != nullptr && IsList(dialog, id))
        SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void PlatformDialogClearList(PlatformDialog* dialog, int id) {
    HWND control = ControlWindow(dialog, id);
    if (control != nullptr && IsList(dialog, id)) SendMessageA(control, CB_RESETCONTENT, 0, 0);
}

void PlatformDialogSelectListEntry(PlatformDialog* dialog, int id, int position) {
    HWND control = ControlWindow(dialog, id);
    if (control == nullptr || !IsList(dialog, id)) return;
    // Checked here because CB_SETCURSEL with -1 would clear the selection instead of leaving it
    // alone.
    if (position < 0 || position >= int(SendMessageA(control, CB_GETCOUNT, 0, 0))) return;
    SendMessageA(control, CB_SETCURSEL, WPARAM(position), 0);
}

int PlatformDialogListSelection(PlatformDialog* dialog, int id) {
    HWND control = ControlWindow(dialog, id);
    if (control == nullptr || !IsList(dialog, id)) return -1;
    // CB_ERR is the answer when nothing is selected, so -1 covers that as well as an id that is
    // not a list.
    LRESULT selection = SendMessageA(control, CB_GETCURSEL, 0, 0);
    return selection == CB_ERR ? -1 : int(selection);
}

int PlatformDialogListCount(PlatformDialog* dialog, int id) {
    HWND control = ControlWindow(dialog, id);
    if (control == nullptr || !IsList(dialog, id)) return 0;
    LRESULT count = SendMessageA(control, CB_GETCOUNT, 0, 0);
    return count == CB_ERR ? 0 : int(count);
}

const char* PlatformDialogListEntry(PlatformDialog* dialog, int id, int position) {
    HWND control = ControlWindow(dialog, id);
    if (control == nullptr || !IsList(dialog, id) || position < 0 || position >= PlatformDialogListCount(dialog, id))
        return "";
    // The length leaves out the terminating null, but CB_GETLBTEXT writes one. Hence the extra
    // character in the buffer, dropped again by the resize.
    LRESULT length = SendMessageA(control, CB_GETLBTEXTLEN, WPARAM(position), 0);
    if (length == CB_ERR) return "";
    dialog->text.assign(size_t(length) + 1, '\0');
    SendMessageA(control, CB_GETLBTEXT, WPARAM(position), reinterpret_cast<LPARAM>(&dialog->text[0]));
    dialog->text.resize(size_t(length));
    return dialog->text.c_str();
}

void PlatformDialogSetPicture(PlatformDialog* dialog, const uint8_t* rgb, int width, int height) {
    if (dialog == nullptr || dialog->window == nullptr || rgb == nullptr || width <= 0 || height <= 0) return;
    // Copied, so the caller's pixels need not outlive the call. They must be packed, three bytes a
    // pixel with no padding between rows. The cast makes the whole product size_t, not int.
    dialog->pictureRgb.assign(rgb, rgb + size_t(width) * height * 3);
    dialog->pictureWidth = width;
    dialog->pictureHeight = height;
    ShowPicture(dialog);
}

void PlatformDialogSetIcon(PlatformDialog* dialog, const uint8_t* rgba, int width, int height) {
    if (dialog == nullptr || dialog->window == nullptr || rgba == nullptr || width <= 0 || height <= 0) return;
    // The dialog keeps the icon handle in its own field, where ReleaseDialog finds it to destroy
    // it.
    Win32SetIcon(dialog->window, &dialog->icon, rgba, width, height);
}

// ---------------------------------------------------------------------------
// Folder chooser
// ---------------------------------------------------------------------------

// The shell's folder browser, file-system folders only. It belongs to the
// dialog that asks, so that dialog waits for it.
bool PlatformChooseFolder(const char* title, char* out, size_t size) {
    if (out == nullptr || size == 0) return false;
    if (chooseFolderHook != nullptr) return chooseFolderHook(title, out, size);
    // The new-style browser needs COM in a single-threaded apartment on this thread.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    BROWSEINFOA browse = {};
    browse.hwndOwner = GetActiveWindow();
    browse.lpszTitle = title;
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    LPITEMIDLIST item = SHBrowseForFolderA(&browse);
    bool chosen = false;
    if (item != nullptr) {
        // SHGetPathFromIDListA takes no size and expects room for MAX_PATH characters, so the path
        // goes here first and not straight into the caller's buffer.
        char path[MAX_PATH];
        // A choice without a path, or one too long to keep, changes nothing.
        if (SHGetPathFromIDListA(item, path) && path[0] != '\0' && strlen(path) < size) {
            // The test above is strict to leave room for the null: a size of 10 takes a path of at
            // most 9 characters.
            memcpy(out, path, strlen(path) + 1);
            chosen = true;
        }
        CoTaskMemFree(item);
    }
    // Undone only if it succeeded, which includes S_FALSE for a thread already initialised; a
    // failed call must not be balanced.
    if (SUCCEEDED(com)) CoUninitialize();
    return chosen;
}

// ---------------------------------------------------------------------------
// For tests
// ---------------------------------------------------------------------------

void PlatformSetDialogShownHook(DialogShownHook hook, void* user) {
    shownHook = hook;
    shownHookUser = user;
}

bool PlatformDialogPress(PlatformDialog* dialog, int id) {
    if (dialog == nullptr || dialog->ended || dialog->window == nullptr) return false;
    // Asked of the window directly, so the OK button of a message box can be pressed too, although
    // it has no table.
    HWND control = GetDlgItem(dialog->window, id);
    // Refuses what a user could not click.
    if (control == nullptr || !IsWindowVisible(control) || !IsWindowEnabled(control)) return false;
    const DialogControl* layout = FindControl(dialog, id);
    if (layout != nullptr && layout->kind == DialogCheckBox) {
        // The command below goes to the dialog and not to the button, so the button does not
        // toggle itself. The check is changed first, so the program's procedure reads the new
        // state.
        bool checked = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        SendMessageA(control, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
    }
    // Sent, not posted: the program's procedure has run by the time this returns, and the dialog
    // may have ended.
    SendMessageA(dialog->window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    return true;
}

bool PlatformDialogChoose(PlatformDialog* dialog, int id, int position) {
    if (dialog == nullptr || dialog->ended || !IsList(dialog, id)) return false;
    HWND control = ControlWindow(dialog, id);
    if (control == nullptr || !IsWindowEnabled(control)) return false;
    if (position < 0 || position >= PlatformDialogListCount(dialog, id)) return false;
    // Setting the selection notifies nobody, so the CBN_SELCHANGE a user's choice would cause is
    // sent by hand next.
    SendMessageA(control, CB_SETCURSEL, WPARAM(position), 0);
    SendMessageA(dialog->window, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
    return true;
}

const char* PlatformDialogCaption(PlatformDialog* dialog) {
    if (dialog == nullptr || dialog->window == nullptr) return "";
    // A caption of more than 255 characters is cut.
    char caption[256] = "";
    GetWindowTextA(dialog->window, caption, sizeof caption);
    dialog->text = caption;
    return dialog->text.c_str();
}

bool PlatformDialogHasPicture(PlatformDialog* dialog, int* width, int* height) {
    if (dialog == nullptr || dialog->picture == nullptr) return false;
    BITMAP bitmap = {};
    // Gives the size of the scaled bitmap in pixels, not that of the picture the program passed
    // in.
    GetObjectA(dialog->picture, sizeof bitmap, &bitmap);
    if (width != nullptr) *width = bitmap.bmWidth;
    if (height != nullptr) *height = bitmap.bmHeight;
    return true;
}

bool PlatformDialogHasIcon(PlatformDialog* dialog) { return dialog != nullptr && dialog->icon != nullptr; }

void PlatformDialogScreenRect(PlatformDialog* dialog, int* x, int* y, int* width, int* height) {
    // Stays all zero without a window. The four out pointers are written without a test, so none
    // may be null.
    RECT rect = {0, 0, 0, 0};
    if (dialog != nullptr && dialog->window != nullptr) GetWindowRect(dialog->window, &rect);
    *x = rect.left;
    *y = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
}

void PlatformDialogPump(double seconds) {
    // The tick counter wraps, but unsigned subtraction still gives the time passed: from
    // 0xFFFFFFF0 to 0x10 is 0x20, or 32 ms.
    DWORD start = GetTickCount();
    // In milliseconds, so 0.25 gives 250. With 0 the queue is still emptied once before the loop
    // ends.
    DWORD limit = DWORD(seconds * 1000);
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= limit) break;
        // Sleeps until new input arrives or the rest of the time is up, so messages are handled at
        // once without a busy loop.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, limit - elapsed, QS_ALLINPUT);
    }
}

void PlatformSetChooseFolderHook(ChooseFolderHook hook) { chooseFolderHook = hook; }
