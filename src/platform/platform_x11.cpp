// X11 services beside SDL: other programs' windows (the preview's host, a
// running copy of the game) and the child window a preview draws in.
//
// The layer keeps one Xlib connection of its own for this. Requests about
// windows that belong to other programs can fail at any moment (the window
// goes away), so every such request runs under a private error handler
// instead of Xlib's default one, which would end the program.
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <GL/glx.h>

#include <cerrno>  // program_invocation_short_name
#include <cstring>
#include <string>

#include "platform/platform_sdl_local.h"

namespace {

// ---------------------------------------------------------------------------
// Connection and error trap
// ---------------------------------------------------------------------------

Display* display = nullptr;
bool displayTried = false;
int trappedError = 0;
int previewChildren = 0;
XErrorHandler handlerBeforePreviews = nullptr;

Display* PrivateDisplay() {
    if (!displayTried) {
        displayTried = true;
        display = XOpenDisplay(nullptr);
    }
    return display;
}

int TrapError(Display*, XErrorEvent* event) {
    trappedError = event->error_code;
    return 0;
}

// While a preview lives, its child window can be destroyed by the X server
// together with the host's window, under SDL's feet. SDL's requests on it
// then fail; they must not end the program before it can quit in order.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

struct ErrorTrap {
    XErrorHandler previous;
};

ErrorTrap BeginTrap(Display* d) {
    XSync(d, False);
    trappedError = 0;
    return ErrorTrap{XSetErrorHandler(TrapError)};
}

// True when no request since BeginTrap failed.
bool EndTrap(Display* d, ErrorTrap trap) {
    XSync(d, False);
    XSetErrorHandler(trap.previous);
    return trappedError == 0;
}

bool GetAttributes(Display* d, uint64_t windowId, XWindowAttributes* attributes) {
    if (windowId == 0 || windowId > 0xFFFFFFFFull) return false;  // X ids are 29 bits
    ErrorTrap trap = BeginTrap(d);
    Status ok = XGetWindowAttributes(d, Window(windowId), attributes);
    return EndTrap(d, trap) && ok != 0;
}

// ---------------------------------------------------------------------------
// Window properties
// ---------------------------------------------------------------------------

std::string WindowTitle(Display* d, Window w) {
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && type == utf8 && format == 8) {
        title.assign(reinterpret_cast<char*>(data), count);
    } else {
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name != nullptr) {
            title = name;
            XFree(name);
        }
    }
    if (data != nullptr) XFree(data);
    return title;
}

bool HasClass(Display* d, Window w, const char* className) {
    XClassHint hint = {nullptr, nullptr};
    if (!XGetClassHint(d, w, &hint)) return false;
    bool same = hint.res_class != nullptr && std::strcmp(hint.res_class, className) == 0;
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return same;
}

// Top-level windows sit below the root, or one or two levels further down
// inside a reparenting window manager's frames.
Window FindWindow(Display* d, Window parent, const char* className, const char* title, int depth) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
        if (HasClass(d, children[i], className) && WindowTitle(d, children[i]) == title) found = children[i];
    for (unsigned int i = 0; i < count && found == 0 && depth > 1; ++i)
        found = FindWindow(d, children[i], className, title, depth - 1);
    if (children != nullptr) XFree(children);
    return found;
}

// Asks the window manager to activate the window, as a pager would, and
// raises it for desktops without one.
void Activate(Display* d, Window w) {
    XWindowAttributes attributes;
    XGetWindowAttributes(d, w, &attributes);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // source: an application
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, attributes.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XMapRaised(d, w);
}

// The window that a window manager following the freedesktop hints names
// in the property, or 0.
Window PropertyWindow(Display* d, Window w, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (XGetWindowProperty(d, w, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
        named = Window(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) XFree(data);
    return named;
}

// ---------------------------------------------------------------------------
// The preview's GL visual
// ---------------------------------------------------------------------------

typedef XVisualInfo* (*ChooseVisualFn)(Display*, int, int*);

// GLX comes from the GL library SDL loads, so the program needs no GLX
// link of its own.
XVisualInfo* ChooseGlVisual(Display* d, int screen) {
    if (SDL_GL_LoadLibrary(nullptr) != 0) return nullptr;
    ChooseVisualFn choose = reinterpret_cast<ChooseVisualFn>(SDL_GL_GetProcAddress("glXChooseVisual"));
    if (choose == nullptr) return nullptr;
    int withStencil[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                         GLX_DEPTH_SIZE, 24, GLX_STENCIL_SIZE, 8, None};
    int withoutStencil[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                            GLX_DEPTH_SIZE, 24, None};
    XVisualInfo* visual = choose(d, screen, withStencil);
    return visual != nullptr ? visual : choose(d, screen, withoutStencil);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared with the window code
// ---------------------------------------------------------------------------

bool X11UsedBySdl() {
    const char* driver = VideoIsUp() ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

unsigned long X11CreatePreviewChild(uint64_t parentId, int* width, int* height) {
    Display* d = PrivateDisplay();
    XWindowAttributes parent;
    if (d == nullptr || !X11UsedBySdl() || !GetAttributes(d, parentId, &parent)) return 0;
    XVisualInfo* visual = ChooseGlVisual(d, XScreenNumberOfScreen(parent.screen));
    if (visual == nullptr) return 0;

    ErrorTrap trap = BeginTrap(d);
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(d, Window(parentId), visual->visual, AllocNone);
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    // On the root window itself the child is a top-level window: kept out of
    // the window manager's hands and below every other window, it stands in
    // for the desktop's background.
    bool onRoot = Window(parentId) == DefaultRootWindow(d);
    attributes.override_redirect = onRoot ? True : False;
    Window child = XCreateWindow(d, Window(parentId), 0, 0, unsigned(parent.width), unsigned(parent.height), 0,
                                 visual->depth, InputOutput, visual->visual,
                                 CWColormap | CWBackPixel | CWBorderPixel | CWOverrideRedirect, &attributes);
    XMapWindow(d, child);
    if (onRoot) XLowerWindow(d, child);
    XFree(visual);
    if (!EndTrap(d, trap)) return 0;

    if (previewChildren++ == 0) handlerBeforePreviews = XSetErrorHandler(IgnoreError);
    *width = parent.width;
    *height = parent.height;
    return child;
}

void X11DestroyPreviewChild(unsigned long child) {
    Display* d = PrivateDisplay();
    if (d == nullptr) return;
    ErrorTrap trap = BeginTrap(d);
    XDestroyWindow(d, Window(child));  // already gone when the host closed
    EndTrap(d, trap);
    if (previewChildren > 0 && --previewChildren == 0) XSetErrorHandler(handlerBeforePreviews);
}

bool X11ParentAlive(uint64_t parentId, int* width, int* height, bool* viewable) {
    Display* d = PrivateDisplay();
    XWindowAttributes attributes;
    if (d == nullptr || !GetAttributes(d, parentId, &attributes)) return false;
    *width = attributes.width;
    *height = attributes.height;
    *viewable = attributes.map_state == IsViewable;
    return true;
}

void X11ResizeChild(unsigned long child, int width, int height) {
    Display* d = PrivateDisplay();
    if (d == nullptr || width <= 0 || height <= 0) return;
    ErrorTrap trap = BeginTrap(d);
    XResizeWindow(d, Window(child), unsigned(width), unsigned(height));
    EndTrap(d, trap);
}

// The instance name is the program's own (what it was started as), the
// class the registered window class.
void X11SetWindowClass(SDL_Window* window, const char* className) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* d = info.info.x11.display;
    XClassHint hint = {program_invocation_short_name, const_cast<char*>(className)};
    XSetClassHint(d, info.info.x11.window, &hint);
    XFlush(d);
}

// ---------------------------------------------------------------------------
// Interface
// ---------------------------------------------------------------------------

// A running manager names its check window on the root, and the check
// window names itself; a name left behind by a manager that has ended
// points at a window that is gone or names nothing.
bool X11HasWindowManager() {
    Display* d = PrivateDisplay();
    if (d == nullptr) return true;  // cannot tell: SDL's own way is the safe one
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Window manager = PropertyWindow(d, DefaultRootWindow(d), check);
    if (manager == 0) return false;
    ErrorTrap trap = BeginTrap(d);
    Window self = PropertyWindow(d, manager, check);
    return EndTrap(d, trap) && self == manager;
}

bool X11OnLaterScreen() {
    Display* d = PrivateDisplay();
    return d != nullptr && DefaultScreen(d) != 0;
}

uint64_t PlatformRootWindowId() {
    Display* d = PrivateDisplay();
    return d != nullptr ? uint64_t(DefaultRootWindow(d)) : 0;
}

bool PlatformIsWindow(uint64_t windowId) {
    Display* d = PrivateDisplay();
    XWindowAttributes attributes;
    return d != nullptr && GetAttributes(d, windowId, &attributes);
}

bool PlatformGetForeignWindowSize(uint64_t windowId, int* width, int* height) {
    Display* d = PrivateDisplay();
    XWindowAttributes attributes;
    if (d == nullptr || !GetAttributes(d, windowId, &attributes)) return false;
    if (width != nullptr) *width = attributes.width;
    if (height != nullptr) *height = attributes.height;
    return true;
}

bool PlatformRaiseExistingWindow(const char* className, const char* title) {
    Display* d = PrivateDisplay();
    if (d == nullptr || className == nullptr || title == nullptr) return false;
    ErrorTrap trap = BeginTrap(d);  // windows may vanish while we look
    Window found = FindWindow(d, DefaultRootWindow(d), className, title, 3);
    if (found != 0) Activate(d, found);
    EndTrap(d, trap);
    return found != 0;
}
