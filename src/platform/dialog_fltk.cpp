// The dialog runner on FLTK 1.3: lays a template out as FLTK widgets, runs
// it modally and turns widget callbacks into the dialog procedure's
// commands. Also the message box owned by a dialog and the folder chooser.
//
// Fonts: the template names a Windows dialog font. Its base units are the
// ones Windows uses at 96 dpi (8 pt MS Sans Serif: 6 x 13 pixels), so the
// layout keeps its proportions. The text is drawn in the Helvetica-metric
// face fontconfig offers (Nimbus Sans, Liberation Sans, Arial, or its
// default sans), at the largest size whose average letter is no wider than
// the base unit, so every text still fits the control made for it.
#include "platform/dialog.h"
#include "platform/termination_guard.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cerrno>  // program_invocation_short_name
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

struct DialogFont {
    Fl_Font face;
    int size;
    int baseX, baseY;  // pixels per 4 horizontal and per 8 vertical dialog units
};

struct DialogItem {
    PlatformDialog* dialog;
    int id;
    DialogControlKind kind;
    Fl_Widget* widget;
    // A drop-down list's entries as given, the labels shown for them and
    // the widget's item table, built here so no text is read as a menu path.
    std::vector<std::string> entries;
    std::vector<std::string> labels;
    std::vector<Fl_Menu_Item> menu;
};

struct PlatformDialog {
    const DialogTemplate* dialogTemplate = nullptr;
    DialogProc proc = nullptr;
    Fl_Double_Window* window = nullptr;
    DialogFont font = {};
    std::vector<DialogItem*> items;
    bool ended = false;
    int endCode = 0;
    Fl_RGB_Image* picture = nullptr;
    std::vector<uint8_t> iconBytes;
    Fl_RGB_Image* icon = nullptr;
};

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------

namespace {

// Labels are drawn without FLTK's '@' symbols, so any path shows as written.
constexpr Fl_Labeltype kPlainLabel = FL_FREE_LABELTYPE;

constexpr int kComboBoxHeight = 21;    // pixels: a closed drop-down list with the 13-pixel font
constexpr int kGroupTextIndent = 8;    // pixels from a group box's left edge to its text
constexpr const char* kBaseUnitSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The stand-in face, asked of fontconfig by a name its metric aliases know.
constexpr Fl_Font kDialogFace = FL_FREE_FONT;
constexpr const char* kDialogFaceName = " Helvetica";

// Base units of Windows dialog fonts at 96 dpi.
struct KnownDialogFont {
    const char* windowsName;
    int points;
    int baseX, baseY;
};

constexpr KnownDialogFont kKnownFonts[] = {
    {"MS Sans Serif", 8, 6, 13},
    {"MS Shell Dlg", 8, 6, 13},
};

DialogShownHook shownHook = nullptr;
void* shownHookUser = nullptr;
ChooseFolderHook chooseFolderHook = nullptr;
bool displayTried = false;
bool displayOpen = false;
// Text and layout grow with the desktop's font DPI (Xft.dpi, which desktops
// set for their scaling), in quarter steps, never below the 96-dpi size.
double displayScale = 1.0;
constexpr double kBaseDpi = 96.0;
// Pixels between push buttons that the template lays edge to edge.
constexpr int kButtonGap = 2;

// A size in pixels at 96 dpi, grown with the display's scale like the text.
int ScaledPixels(int pixels) { return static_cast<int>(pixels * displayScale + 0.5); }

}  // namespace

// ---------------------------------------------------------------------------
// Display, fonts and units
// ---------------------------------------------------------------------------

namespace {

void DrawPlainLabel(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align)
{
    fl_font(label->font, label->size);
    fl_color(static_cast<Fl_Color>(label->color));
    fl_draw(label->value, x, y, w, h, align, label->image, 0);
}

void MeasurePlainLabel(const Fl_Label* label, int& w, int& h)
{
    fl_font(label->font, label->size);
    fl_measure(label->value, w, h, 0);
}

// Opens the X display once, without FLTK's fatal exit when there is none.
bool OpenDisplay()
{
    if (!displayTried) {
        displayTried = true;
        Display* display = XOpenDisplay(nullptr);
        if (display) {
            fl_open_display(display);
            // A current desktop look, and windows that window lists and
            // desktop entries know by the program's own name.
            Fl::scheme("gleam");
            Fl_Window::default_xclass(program_invocation_short_name);
            const char* dpi = XGetDefault(display, "Xft", "dpi");
            double scale = dpi ? atof(dpi) / kBaseDpi : 1.0;
            displayScale = scale > 1.0 ? std::floor(scale * 4.0 + 0.5) / 4.0 : 1.0;
            Fl::set_labeltype(kPlainLabel, DrawPlainLabel, MeasurePlainLabel);
            Fl::set_font(kDialogFace, kDialogFaceName);
            Fl::visible_focus(1);
            displayOpen = true;
        }
    }
    return displayOpen;
}

int AverageLetterWidth(Fl_Font face, int size)
{
    fl_font(face, size);
    return static_cast<int>(fl_width(kBaseUnitSample) + 0.5);  // of 52 letters
}

// Fonts Windows knows keep its base units. Others are measured as Windows
// measures them: the rounded average width of the 52 letters and the
// font's full height, at 4/3 pixels per point.
DialogFont MakeDialogFont(const char* name, int points)
{
    DialogFont font = {kDialogFace, 0, 0, 0};
    for (const KnownDialogFont& known : kKnownFonts) {
        if (name && strcmp(name, known.windowsName) == 0 && points == known.points) {
            font.baseX = known.baseX;
            font.baseY = known.baseY;
        }
    }
    if (font.baseX == 0) {
        font.size = static_cast<int>(points * 4 / 3 * displayScale + 0.5);
        font.baseX = (AverageLetterWidth(font.face, font.size) / 26 + 1) / 2;
        font.baseY = fl_height();
        if (font.baseX < 1) font.baseX = 1;
        if (font.baseY < 1) font.baseY = 1;
        return font;
    }
    font.baseX = static_cast<int>(font.baseX * displayScale + 0.5);
    font.baseY = static_cast<int>(font.baseY * displayScale + 0.5);
    font.size = static_cast<int>(points * 2 * displayScale + 0.5);
    while (font.size > 6 && AverageLetterWidth(font.face, font.size) > font.baseX * 52) --font.size;
    return font;
}

int UnitsToPixelsX(const DialogFont& font, int units) { return (units * font.baseX + 2) / 4; }
int UnitsToPixelsY(const DialogFont& font, int units) { return (units * font.baseY + 4) / 8; }
int PixelsToUnitsX(const DialogFont& font, int pixels) { return (pixels * 4 + font.baseX - 1) / font.baseX; }
int PixelsToUnitsY(const DialogFont& font, int pixels) { return (pixels * 8 + font.baseY - 1) / font.baseY; }

}  // namespace

// ---------------------------------------------------------------------------
// Widgets
// ---------------------------------------------------------------------------

namespace {

// Buttons and check boxes show '&' as written: their texts are data (a
// folder), not mnemonics.
class PushButton : public Fl_Button {
public:
    PushButton(int x, int y, int w, int h) : Fl_Button(x, y, w, h) { clear_flag(SHORTCUT_LABEL); }
};

class DefaultPushButton : public Fl_Return_Button {
public:
    DefaultPushButton(int x, int y, int w, int h) : Fl_Return_Button(x, y, w, h) { clear_flag(SHORTCUT_LABEL); }
};

class CheckBox : public Fl_Check_Button {
public:
    CheckBox(int x, int y, int w, int h) : Fl_Check_Button(x, y, w, h) { clear_flag(SHORTCUT_LABEL); }
};

// Static text: left aligned, no inset, lines split only at '\n'.
class Label : public Fl_Box {
public:
    Label(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}
    void draw() override
    {
        fl_font(labelfont(), labelsize());
        fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
        fl_draw(label(), x(), y(), w(), h(), FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
    }
};

// A frame whose text interrupts the top line, as a group box does.
class GroupBox : public Fl_Box {
public:
    GroupBox(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}
    void draw() override
    {
        fl_font(labelfont(), labelsize());
        int textHeight = fl_height();
        int frameTop = y() + textHeight / 2;
        fl_draw_box(FL_ENGRAVED_FRAME, x(), frameTop, w(), h() - (frameTop - y()), color());
        const char* text = label() ? label() : "";
        if (!*text) return;
        int textWidth = static_cast<int>(fl_width(text) + 0.5);
        fl_color(parent() ? parent()->color() : color());
        fl_rectf(x() + ScaledPixels(kGroupTextIndent) - 2, y(), textWidth + 4, textHeight);
        fl_color(labelcolor());
        fl_draw(text, x() + ScaledPixels(kGroupTextIndent), y(), textWidth + 1, textHeight, FL_ALIGN_LEFT | FL_ALIGN_INSIDE,
                nullptr, 0);
    }
};

class PictureBox : public Fl_Box {
public:
    PictureBox(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}
    void draw() override
    {
        if (image()) image()->draw(x(), y(), w(), h());
    }
};

class IconBox : public Fl_Box {
public:
    IconBox(int x, int y, int w, int h, DialogControlKind kind) : Fl_Box(x, y, w, h), kind_(kind) {}
    void draw() override
    {
        int size = w() < h() ? w() : h();
        int cx = x() + size / 2, cy = y() + size / 2;
        fl_font(FL_HELVETICA_BOLD, size * 2 / 3);
        switch (kind_) {
        case DialogErrorIcon:
            fl_color(fl_rgb_color(200, 30, 30));
            fl_pie(x(), y(), size, size, 0, 360);
            fl_color(FL_WHITE);
            fl_line_style(FL_SOLID | FL_CAP_ROUND, size / 8 + 1);
            fl_line(cx - size / 5, cy - size / 5, cx + size / 5, cy + size / 5);
            fl_line(cx - size / 5, cy + size / 5, cx + size / 5, cy - size / 5);
            fl_line_style(0);
            break;
        case DialogExclamationIcon:
            fl_color(fl_rgb_color(240, 200, 40));
            fl_polygon(cx, y(), x() + size - 1, y() + size - 1, x(), y() + size - 1);
            fl_color(FL_BLACK);
            fl_draw("!", x(), y() + size / 6, size, size - size / 6, FL_ALIGN_CENTER, nullptr, 0);
            break;
        default:
            fl_color(fl_rgb_color(40, 90, 200));
            fl_pie(x(), y(), size, size, 0, 360);
            fl_color(FL_WHITE);
            fl_draw("i", x(), y(), size, size, FL_ALIGN_CENTER, nullptr, 0);
            break;
        }
    }

private:
    DialogControlKind kind_;
};

DialogItem* FindItem(PlatformDialog* dialog, int id)
{
    if (!dialog || id == kDialogStatic) return nullptr;
    for (DialogItem* item : dialog->items)
        if (item->id == id) return item;
    return nullptr;
}

DialogItem* FindKind(PlatformDialog* dialog, DialogControlKind kind)
{
    if (!dialog) return nullptr;
    for (DialogItem* item : dialog->items)
        if (item->kind == kind) return item;
    return nullptr;
}

void SendCommand(PlatformDialog* dialog, int id, int notification)
{
    if (dialog->ended || id == kDialogStatic) return;
    uintptr_t wParam = static_cast<uintptr_t>(id & 0xFFFF) | (static_cast<uintptr_t>(notification) << 16);
    dialog->proc(dialog, DialogMsgCommand, wParam, 0);
}

void ControlCallback(Fl_Widget*, void* data)
{
    DialogItem* item = static_cast<DialogItem*>(data);
    int notification = item->kind == DialogDropDownList ? DialogSelectionChanged : DialogClicked;
    SendCommand(item->dialog, item->id, notification);
}

// The close button and Escape cancel, as on Windows.
void WindowCallback(Fl_Widget*, void* data)
{
    SendCommand(static_cast<PlatformDialog*>(data), DialogIdCancel, DialogClicked);
}

Fl_Widget* MakeWidget(const DialogControl& control, int x, int y, int w, int h, const DialogFont& font)
{
    Fl_Widget* widget = nullptr;
    switch (control.kind) {
    case DialogPicture: widget = new PictureBox(x, y, w, h); break;
    case DialogGroupBox: widget = new GroupBox(x, y, w, h); break;
    case DialogLabel: widget = new Label(x, y, w, h); break;
    case DialogCheckBox: widget = new CheckBox(x, y, w, h); break;
    // Windows draws buttons laid edge to edge as one row; here each keeps a
    // little room of its own.
    case DialogPushButton:
    case DialogDefaultPushButton: {
        int gap = ScaledPixels(kButtonGap);
        if (control.kind == DialogPushButton) widget = new PushButton(x + gap / 2, y + gap / 2, w - gap, h - gap);
        else widget = new DefaultPushButton(x + gap / 2, y + gap / 2, w - gap, h - gap);
        break;
    }
    case DialogDropDownList: {
        // A closed list as tall as its text needs at this scale.
        Fl_Choice* choice = new Fl_Choice(x, y, w, ScaledPixels(kComboBoxHeight));
        choice->textfont(font.face);
        choice->textsize(font.size);
        choice->down_box(FL_FLAT_BOX);
        widget = choice;
        break;
    }
    case DialogErrorIcon:
    case DialogExclamationIcon:
    case DialogInformationIcon: widget = new IconBox(x, y, w, h, control.kind); break;
    }
    widget->labelfont(font.face);
    widget->labelsize(font.size);
    widget->labeltype(kPlainLabel);
    if (control.kind == DialogPushButton || control.kind == DialogDefaultPushButton)
        widget->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    if (control.text && control.kind != DialogDropDownList && control.kind != DialogPicture)
        widget->copy_label(control.text);
    return widget;
}

void BuildWindow(PlatformDialog* dialog)
{
    const DialogTemplate* t = dialog->dialogTemplate;
    const DialogFont& font = dialog->font;
    dialog->window = new Fl_Double_Window(UnitsToPixelsX(font, t->width), UnitsToPixelsY(font, t->height));
    dialog->window->copy_label(t->caption ? t->caption : "");
    dialog->window->callback(WindowCallback, dialog);
    for (int i = 0; i < t->controlCount; ++i) {
        const DialogControl& control = t->controls[i];
        int x = UnitsToPixelsX(font, control.x), y = UnitsToPixelsY(font, control.y);
        int w = UnitsToPixelsX(font, control.width), h = UnitsToPixelsY(font, control.height);
        DialogItem* item = new DialogItem();
        item->dialog = dialog;
        item->id = control.id;
        item->kind = control.kind;
        item->widget = MakeWidget(control, x, y, w, h, font);
        if (control.id != kDialogStatic) item->widget->callback(ControlCallback, item);
        dialog->items.push_back(item);
    }
    dialog->window->end();
    dialog->window->set_modal();
}

void PlaceWindow(PlatformDialog* dialog, PlatformDialog* owner)
{
    int areaX, areaY, areaW, areaH;
    if (owner && owner->window) {
        areaX = owner->window->x();
        areaY = owner->window->y();
        areaW = owner->window->w();
        areaH = owner->window->h();
    } else {
        Fl::screen_work_area(areaX, areaY, areaW, areaH, 0);
    }
    Fl_Window* window = dialog->window;
    int x = areaX + (areaW - window->w()) / 2;
    int y = areaY + (areaH - window->h()) / 2;
    window->position(x > 0 ? x : 0, y > 0 ? y : 0);
}

void DestroyDialog(PlatformDialog* dialog)
{
    if (dialog->window) {
        dialog->window->hide();
        delete dialog->window;  // deletes the widgets
    }
    for (DialogItem* item : dialog->items) delete item;
    delete dialog->picture;
    delete dialog->icon;
    // Let the server see the window go before the caller carries on.
    Fl::check();
}

}  // namespace

// ---------------------------------------------------------------------------
// Running and ending
// ---------------------------------------------------------------------------

int PlatformRunDialog(const DialogTemplate* dialogTemplate, DialogProc proc, PlatformDialog* owner,
                      intptr_t initParam)
{
    if (!dialogTemplate || !proc) return -1;
    if (!OpenDisplay()) {
        fprintf(stderr, "%s: no display to show the dialog on\n", dialogTemplate->caption);
        return -1;
    }
    PlatformDialog dialog;
    dialog.dialogTemplate = dialogTemplate;
    dialog.proc = proc;
    dialog.font = MakeDialogFont(dialogTemplate->fontName, dialogTemplate->fontPoints);
    BuildWindow(&dialog);

    proc(&dialog, DialogMsgInit, 0, initParam);
    if (!dialog.ended) {
        TerminationGuard guard;
        PlaceWindow(&dialog, owner);
        dialog.window->show();
        dialog.window->wait_for_expose();
        if (shownHook) shownHook(&dialog, shownHookUser);
        while (!dialog.ended && dialog.window->shown()) Fl::wait();
        if (!dialog.ended) dialog.endCode = DialogIdCancel;
    }
    int code = dialog.endCode;
    DestroyDialog(&dialog);
    return code;
}

// An X11 desktop's screensaver settings pass no window of their own.
int PlatformRunDialogForWindow(const DialogTemplate* dialogTemplate, DialogProc proc, uint64_t, intptr_t initParam)
{
    return PlatformRunDialog(dialogTemplate, proc, nullptr, initParam);
}

void PlatformEndDialog(PlatformDialog* dialog, int code)
{
    if (!dialog || dialog->ended) return;
    dialog->ended = true;
    dialog->endCode = code;
    if (dialog->window) dialog->window->hide();
}

// ---------------------------------------------------------------------------
// Message box
// ---------------------------------------------------------------------------

namespace {

intptr_t MessageBoxProc(PlatformDialog* dialog, uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == DialogMsgCommand) PlatformEndDialog(dialog, DialogCommandId(wParam));
    return 0;
}

constexpr int kBoxMargin = 7;          // dialog units around the contents
constexpr int kBoxIconSize = 21;       // dialog units (32 pixels)
constexpr int kBoxButtonWidth = 50, kBoxButtonHeight = 14;

}  // namespace

void PlatformDialogMessageBox(PlatformDialog* owner, const char* text, const char* caption, MessageBoxIcon icon)
{
    if (!OpenDisplay()) {
        fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
        return;
    }
    const char* fontName = "MS Sans Serif";
    const int fontPoints = 8;
    DialogFont font = MakeDialogFont(fontName, fontPoints);
    int textWidth = 0, textHeight = 0;
    fl_font(font.face, font.size);
    fl_measure(text ? text : "", textWidth, textHeight, 0);
    int textUnitsW = PixelsToUnitsX(font, textWidth) + 1;
    int textUnitsH = PixelsToUnitsY(font, textHeight);

    int textX = kBoxMargin + kBoxIconSize + kBoxMargin;
    int contentH = textUnitsH > kBoxIconSize ? textUnitsH : kBoxIconSize;
    int width = textX + textUnitsW + kBoxMargin;
    if (width < kBoxButtonWidth + 2 * kBoxMargin) width = kBoxButtonWidth + 2 * kBoxMargin;
    int buttonY = kBoxMargin + contentH + kBoxMargin;
    int height = buttonY + kBoxButtonHeight + kBoxMargin;

    DialogControlKind iconKind = icon == MessageBoxError         ? DialogErrorIcon
                                 : icon == MessageBoxExclamation ? DialogExclamationIcon
                                                                 : DialogInformationIcon;
    const DialogControl controls[] = {
        {kDialogStatic, iconKind, "", kBoxMargin, kBoxMargin, kBoxIconSize, kBoxIconSize},
        {kMessageBoxTextId, DialogLabel, text ? text : "", textX, kBoxMargin + (contentH - textUnitsH) / 2,
         textUnitsW, textUnitsH},
        {DialogIdOk, DialogDefaultPushButton, "OK", (width - kBoxButtonWidth) / 2, buttonY, kBoxButtonWidth,
         kBoxButtonHeight},
    };
    const DialogTemplate box = {caption ? caption : "", width, height, fontName, fontPoints, controls, 3};
    PlatformRunDialog(&box, MessageBoxProc, owner, 0);
}

// ---------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------

void PlatformDialogCheck(PlatformDialog* dialog, int id, bool checked)
{
    DialogItem* item = FindItem(dialog, id);
    if (item && item->kind == DialogCheckBox) static_cast<Fl_Check_Button*>(item->widget)->value(checked ? 1 : 0);
}

bool PlatformDialogIsChecked(PlatformDialog* dialog, int id)
{
    DialogItem* item = FindItem(dialog, id);
    return item && item->kind == DialogCheckBox && static_cast<Fl_Check_Button*>(item->widget)->value() != 0;
}

void PlatformDialogEnable(PlatformDialog* dialog, int id, bool enabled)
{
    DialogItem* item = FindItem(dialog, id);
    if (!item) return;
    if (enabled)
        item->widget->activate();
    else
        item->widget->deactivate();
}

bool PlatformDialogIsEnabled(PlatformDialog* dialog, int id)
{
    DialogItem* item = FindItem(dialog, id);
    return item && item->widget->active_r();
}

void PlatformDialogSetText(PlatformDialog* dialog, int id, const char* text)
{
    DialogItem* item = FindItem(dialog, id);
    if (!item || item->kind == DialogDropDownList) return;
    item->widget->copy_label(text ? text : "");
    item->widget->redraw();
}

const char* PlatformDialogText(PlatformDialog* dialog, int id)
{
    DialogItem* item = FindItem(dialog, id);
    if (!item || !item->widget->label()) return "";
    return item->widget->label();
}

namespace {

// Points the widget at a fresh item table for the entries, keeping the
// selection.
void RebuildList(DialogItem* item)
{
    Fl_Choice* choice = static_cast<Fl_Choice*>(item->widget);
    int selected = choice->value();
    item->menu.clear();
    for (const std::string& label : item->labels) {
        Fl_Menu_Item entry = {label.c_str(), 0, nullptr, nullptr, 0, kPlainLabel, choice->textfont(),
                              choice->textsize(), FL_FOREGROUND_COLOR};
        item->menu.push_back(entry);
    }
    item->menu.push_back(Fl_Menu_Item{nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0});
    choice->menu(item->menu.data());
    if (selected >= 0 && selected < static_cast<int>(item->entries.size()))
        choice->value(selected);
    else
        choice->value(static_cast<const Fl_Menu_Item*>(nullptr));
    choice->redraw();
}

DialogItem* FindList(PlatformDialog* dialog, int id)
{
    DialogItem* item = FindItem(dialog, id);
    return item && item->kind == DialogDropDownList ? item : nullptr;
}

}  // namespace

void PlatformDialogAddListEntry(PlatformDialog* dialog, int id, const char* text)
{
    DialogItem* item = FindList(dialog, id);
    if (!item) return;
    std::string entry = text ? text : "";
    // Menu items underline the letter after '&'; "&&" shows one.
    std::string label;
    for (char c : entry) {
        if (c == '&') label += '&';
        label += c;
    }
    item->entries.push_back(entry);
    item->labels.push_back(label);
    RebuildList(item);
}

void PlatformDialogClearList(PlatformDialog* dialog, int id)
{
    DialogItem* item = FindList(dialog, id);
    if (!item) return;
    Fl_Choice* choice = static_cast<Fl_Choice*>(item->widget);
    choice->menu(nullptr);
    item->entries.clear();
    item->labels.clear();
    item->menu.clear();
    choice->redraw();
}

void PlatformDialogSelectListEntry(PlatformDialog* dialog, int id, int position)
{
    DialogItem* item = FindList(dialog, id);
    if (!item || position < 0 || position >= static_cast<int>(item->entries.size())) return;
    static_cast<Fl_Choice*>(item->widget)->value(position);
}

int PlatformDialogListSelection(PlatformDialog* dialog, int id)
{
    DialogItem* item = FindList(dialog, id);
    return item ? static_cast<Fl_Choice*>(item->widget)->value() : -1;
}

// Counted in the widget, so a list shows exactly the entries it was given.
int PlatformDialogListCount(PlatformDialog* dialog, int id)
{
    DialogItem* item = FindList(dialog, id);
    if (!item) return 0;
    int size = static_cast<Fl_Choice*>(item->widget)->size();  // with the terminator
    return size > 0 ? size - 1 : 0;
}

const char* PlatformDialogListEntry(PlatformDialog* dialog, int id, int position)
{
    DialogItem* item = FindItem(dialog, id);
    if (!item || position < 0 || position >= static_cast<int>(item->entries.size())) return "";
    return item->entries[position].c_str();
}

void PlatformDialogSetPicture(PlatformDialog* dialog, const uint8_t* rgb, int width, int height)
{
    DialogItem* item = FindKind(dialog, DialogPicture);
    if (!item || !rgb || width <= 0 || height <= 0) return;
    delete dialog->picture;
    dialog->picture = nullptr;
    item->widget->image(nullptr);
    // The copy owns its pixels; the caller's bytes are not kept.
    Fl_RGB_Image source(rgb, width, height, 3);
    Fl_Widget* box = item->widget;
    dialog->picture = static_cast<Fl_RGB_Image*>(source.copy(box->w(), box->h()));
    box->image(dialog->picture);
    box->redraw();
}

void PlatformDialogSetIcon(PlatformDialog* dialog, const uint8_t* rgba, int width, int height)
{
    if (!dialog || !dialog->window || !rgba || width <= 0 || height <= 0) return;
    delete dialog->icon;
    dialog->iconBytes.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    dialog->icon = new Fl_RGB_Image(dialog->iconBytes.data(), width, height, 4);
    dialog->window->icon(dialog->icon);
}

// ---------------------------------------------------------------------------
// Folder chooser
// ---------------------------------------------------------------------------

bool PlatformChooseFolder(const char* title, char* out, size_t size)
{
    if (!out || size == 0) return false;
    if (chooseFolderHook) return chooseFolderHook(title, out, size);
    if (!OpenDisplay()) return false;
    Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_DIRECTORY);
    if (title) chooser.title(title);
    if (chooser.show() != 0) return false;
    const char* folder = chooser.filename();
    // A choice without a path, or one too long to keep, changes nothing.
    if (!folder || !*folder || strlen(folder) >= size) return false;
    memcpy(out, folder, strlen(folder) + 1);
    return true;
}

// ---------------------------------------------------------------------------
// For tests
// ---------------------------------------------------------------------------

void PlatformSetDialogShownHook(DialogShownHook hook, void* user)
{
    shownHook = hook;
    shownHookUser = user;
}

bool PlatformDialogPress(PlatformDialog* dialog, int id)
{
    DialogItem* item = FindItem(dialog, id);
    if (!item || dialog->ended || !item->widget->visible_r() || !item->widget->active_r()) return false;
    if (item->kind == DialogCheckBox) {
        Fl_Check_Button* box = static_cast<Fl_Check_Button*>(item->widget);
        box->value(box->value() ? 0 : 1);
    }
    item->widget->do_callback();
    return true;
}

bool PlatformDialogChoose(PlatformDialog* dialog, int id, int position)
{
    DialogItem* item = FindItem(dialog, id);
    if (!item || item->kind != DialogDropDownList || dialog->ended || !item->widget->active_r()) return false;
    if (position < 0 || position >= static_cast<int>(item->entries.size())) return false;
    static_cast<Fl_Choice*>(item->widget)->value(position);
    item->widget->do_callback();
    return true;
}

const char* PlatformDialogCaption(PlatformDialog* dialog)
{
    return dialog && dialog->window && dialog->window->label() ? dialog->window->label() : "";
}

bool PlatformDialogHasPicture(PlatformDialog* dialog, int* width, int* height)
{
    if (!dialog || !dialog->picture) return false;
    if (width) *width = dialog->picture->w();
    if (height) *height = dialog->picture->h();
    return true;
}

bool PlatformDialogHasIcon(PlatformDialog* dialog) { return dialog && dialog->icon; }

void PlatformDialogScreenRect(PlatformDialog* dialog, int* x, int* y, int* width, int* height)
{
    Fl_Window* window = dialog ? dialog->window : nullptr;
    *x = window ? window->x() : 0;
    *y = window ? window->y() : 0;
    *width = window ? window->w() : 0;
    *height = window ? window->h() : 0;
}

void PlatformDialogPump(double seconds)
{
    if (!OpenDisplay()) return;
    uint64_t start = PlatformCounter();
    double frequency = static_cast<double>(PlatformCounterFrequency());
    for (;;) {
        Fl::flush();
        double left = seconds - static_cast<double>(PlatformCounter() - start) / frequency;
        if (left <= 0) break;
        Fl::wait(left);
    }
}

void PlatformSetChooseFolderHook(ChooseFolderHook hook) { chooseFolderHook = hook; }
