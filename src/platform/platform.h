// Platform layer: everything that knows the operating system.
//
// The rest of the program sees windows that deliver messages (with
// Windows-style message numbers and virtual-key codes, so the window
// procedures read like their tables), modules that carry resources and
// exports, a per-user settings store, a folder search, timers, message boxes
// and process start. This header is the whole interface. Each file is named
// for its back end: platform_sdl_*.cpp (windows, messages, keys, GL and
// displays, game controllers on SDL2), platform_x11.cpp (other programs' windows, the preview
// child), platform_posix_*.cpp (files, modules through dlopen, processes,
// time and the settings store) and dialog_fltk.cpp (dialog.h on FLTK); a
// Win32 back end would implement the same functions beside them.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Time and threads
// ---------------------------------------------------------------------------

uint64_t PlatformCounter();           // high-resolution monotonic count
uint64_t PlatformCounterFrequency();  // counts per second
uint32_t PlatformTickCount();         // milliseconds, wraps at 2^32
void PlatformSleep(double seconds);

enum ThreadPriority { PriorityLowest = 0, PriorityBelowNormal = 1, PriorityNormal = 2 };
void PlatformSetThreadPriority(int priority);

// Hands the heap's free pages back to the system, where the C library
// keeps them otherwise: after a big release (an arena left for another),
// and every few seconds for what the GL driver dropped meanwhile.
void PlatformReleaseFreeMemory();
// Sets the heap up to give large blocks back when they are freed and to
// keep few per-thread pools; called first thing, before any thread starts.
void PlatformKeepHeapSmall();

// ---------------------------------------------------------------------------
// Windows and messages
// ---------------------------------------------------------------------------

// Message numbers, as on Windows, so a future Win32 back end passes them on.
enum : uint32_t {
    MsgCreate = 0x0001,
    MsgDestroy = 0x0002,
    MsgSize = 0x0005,        // wParam: SizeRestored / SizeMinimised / SizeMaximised; lParam: width | height << 16
    MsgClose = 0x0010,
    MsgQuit = 0x0012,
    MsgActivateApp = 0x001C, // wParam 0: another application became active
    MsgSetCursor = 0x0020,
    MsgKeyDown = 0x0100,     // wParam: virtual-key code
    MsgKeyUp = 0x0101,
    MsgSysKeyDown = 0x0104,
    MsgSysCommand = 0x0112,  // wParam: SysCommand*
    MsgMouseMove = 0x0200,   // lParam: x | y << 16 (client coordinates)
    MsgLButtonDown = 0x0201,
    MsgRButtonDown = 0x0204,
    MsgMButtonDown = 0x0207,
    MsgUser = 0x0400,
    MsgToggleFullscreen = MsgUser + 1,
};

enum : uintptr_t { SizeRestored = 0, SizeMinimised = 1, SizeMaximised = 2 };
enum : uintptr_t {
    SysCommandNextWindow = 0xF040,
    SysCommandPrevWindow = 0xF060,
    SysCommandScreensave = 0xF140,
    SysCommandMonitorPower = 0xF170,
};

// Virtual-key codes (the key-state array is indexed by these).
enum : uint32_t {
    VkBack = 8, VkTab = 9, VkReturn = 13, VkShift = 16, VkControl = 17, VkMenu = 18,
    VkPause = 19, VkEscape = 27, VkSpace = 32, VkPrior = 33, VkNext = 34, VkEnd = 35,
    VkHome = 36, VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40, VkInsert = 45,
    VkDelete = 46, VkNumpad0 = 96, VkF1 = 112,
    // '0'..'9' are 48..57 and 'A'..'Z' are 65..90.
};

struct PlatformWindow;

struct PlatformMessage {
    PlatformWindow* window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// A window procedure: the platform calls it for every message dispatched to
// a window of its class. Return PlatformDefaultWindowProc(...) for default
// handling.
typedef intptr_t (*WindowProc)(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

enum WindowStyle {
    WindowStyleGame,            // ordinary framed window
    WindowStyleGameFullscreen,  // borderless, full screen, on top
    WindowStyleScreensaver,     // borderless, full screen, on top, visible at once
    WindowStylePreview,         // child of another program's window
    WindowStyleHosted,          // fills a screensaver host's window (or the root window)
};

bool PlatformRegisterWindowClass(const char* className, WindowProc proc);
void PlatformUnregisterWindowClass(const char* className);

// Creates a window of a registered class. MsgCreate is delivered to the
// procedure before this returns, with lParam = createParam. For the preview
// style, parentWindowId is the foreign window. Returns null on failure.
PlatformWindow* PlatformCreateWindow(const char* className, const char* title, WindowStyle style,
                                     int width, int height, uint64_t parentWindowId, void* createParam);
// Delivers MsgDestroy, then destroys the window (and its GL context).
void PlatformDestroyWindow(PlatformWindow* window);

// Grows a client size to the outer size of a framed window of that style.
void PlatformAdjustWindowSize(WindowStyle style, int* width, int* height);

// GL context: RGBA, double buffer, depth 24, stencil 8 (without stencil when
// refused). hasStencil reports what was obtained.
bool PlatformCreateGlContext(PlatformWindow* window, bool* hasStencil);
void PlatformDestroyGlContext(PlatformWindow* window);
void PlatformSwapBuffers(PlatformWindow* window);  // paced to the display
// Paces the window's swaps to at most hz frames a second, never above the
// display's own rate; 0 leaves the display's rate.
void PlatformSetFrameRate(PlatformWindow* window, int hz);

void PlatformShowWindow(PlatformWindow* window);
// The icon taskbars and window lists show: rows of RGBA pixels, top first.
void PlatformSetWindowIcon(PlatformWindow* window, const uint8_t* rgba, int width, int height);
void PlatformSetForegroundWindow(PlatformWindow* window);
void PlatformSetWindowUserData(PlatformWindow* window, void* data);
void* PlatformGetWindowUserData(PlatformWindow* window);
void PlatformGetClientSize(PlatformWindow* window, int* width, int* height);

// Message queue. Peek removes the next message for the window (a null
// window takes any message; messages posted to no window match every
// window), false when none is waiting. Dispatch calls the window's
// procedure. Post may be called from any thread. A preview whose parent
// window goes away receives MsgDestroy through the queue.
bool PlatformPeekMessage(PlatformWindow* window, PlatformMessage* message);
void PlatformWaitMessage(PlatformWindow* window);
intptr_t PlatformDispatchMessage(const PlatformMessage* message);
// True once the program has been asked to end (SIGTERM, SIGINT, SIGHUP, the
// session closing); the queue then holds MsgClose for every window and a MsgQuit.
bool PlatformQuitRequested();
void PlatformPostMessage(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Default handling does nothing and returns 0; in particular MsgClose does
// not destroy the window (the program destroys its window itself).
intptr_t PlatformDefaultWindowProc(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Cursor.
void PlatformShowCursor(bool show);
// False, with (0, 0), when the system will not tell where the pointer is
// until it enters one of the program's windows (Wayland); the first mouse
// move message then gives the position.
bool PlatformGetCursorPosition(PlatformWindow* window, int* x, int* y);

// Desktop and display modes (primary display).
void PlatformGetDesktopSize(int* width, int* height);
struct DisplayMode {
    int width, height, bitsPerPixel, refreshRate;
};
bool PlatformGetDisplayMode(int index, DisplayMode* mode);  // false past the last mode
// Switches the full-screen window to mode `index`; false when refused. With
// no window yet, the mode is remembered for the next full-screen window.
bool PlatformChangeDisplayMode(PlatformWindow* window, int index);
void PlatformRestoreDisplayMode(PlatformWindow* window);

// False when there is no display to show a window on (no X server).
bool PlatformHasDisplay();

// Keeps the desktop's own screensaver and power saving away while true.
void PlatformInhibitScreensaver(bool inhibit);

// Foreign windows (preview host, single instance).
bool PlatformIsWindow(uint64_t windowId);
uint64_t PlatformRootWindowId();  // the screen's root window; 0 without X11
bool PlatformGetForeignWindowSize(uint64_t windowId, int* width, int* height);
// Finds a top-level window with this class and title; raises it and returns
// true when found.
bool PlatformRaiseExistingWindow(const char* className, const char* title);
// Claims the one running instance named `name` on this display for this
// user, atomically: a lock held until the process ends. False only when
// another process holds it; true when claimed or when no lock can be kept
// (no display, no folder of the user's own).
bool PlatformClaimSingleInstance(const char* name);

// ---------------------------------------------------------------------------
// Game controllers
// ---------------------------------------------------------------------------

// Up to two controllers, one per player, in the order they were plugged
// in; one unplugged frees its place for the next. The stick or the pad
// gives the four directions, the lower face button is the button and the
// right face button (or Back) goes back in the menus.
struct GamepadState {
    bool up = false, down = false, left = false, right = false, button = false, back = false;
};
constexpr int kGamepadPlaces = 2;
// False, with nothing held, when no controller holds that place. Looks for
// plugged and unplugged controllers first.
bool PlatformReadGamepad(int place, GamepadState* state);

// ---------------------------------------------------------------------------
// Message boxes
// ---------------------------------------------------------------------------

enum MessageBoxIcon { MessageBoxError, MessageBoxExclamation, MessageBoxInformation };
// Modal box; with no display at all, caption and text go to standard error.
void PlatformMessageBox(PlatformWindow* owner, const char* text, const char* caption, MessageBoxIcon icon);

// ---------------------------------------------------------------------------
// Modules, exports and resources
// ---------------------------------------------------------------------------

struct PlatformModule;

// The ending of this system's shared library file names (".so", ".dll").
const char* PlatformLibrarySuffix();
PlatformModule* PlatformProgramModule();            // the running program's own resources
// Null when it is not a loadable pack. The library is loaded from a copy
// of the program's own, so the file may be rewritten, cut short or removed
// while it is loaded.
PlatformModule* PlatformLoadModule(const char* path);
void PlatformFreeModule(PlatformModule* module);
void* PlatformFindExport(PlatformModule* module, const char* name);
// Read-only bytes of resource (typeName, id & 0xFFFF) inside the loaded
// module, or null. Nothing is copied; the bytes live as long as the module.
const void* PlatformFindResource(PlatformModule* module, const char* typeName, int id, uint32_t* size);
// Lets the system take back the memory of the program's own resources read
// so far (pictures uploaded, sounds handed to the audio library); the
// bytes stay readable and come back from the program file when touched.
void PlatformReleaseProgramResourcePages();

// ---------------------------------------------------------------------------
// Files and folders
// ---------------------------------------------------------------------------

constexpr int kMaxPath = 260;

// Names (no folder part) in `folder` matching `pattern` ("*.pk0"; '*' and
// '?' wildcards, case-insensitive), in byte-wise sorted order. Writes at
// most maxNames names and returns the total number of matches.
int PlatformFindFiles(const char* folder, const char* pattern, char (*names)[kMaxPath], int maxNames);

void PlatformCurrentDirectory(char* out, size_t size);       // with trailing '/'
void PlatformDefaultDataFolder(char* out, size_t size);      // with trailing '/'
void PlatformDefaultInstallFolder(char* out, size_t size);   // documentation folder, trailing '/'
void PlatformExecutableFolder(char* out, size_t size);       // with trailing '/'
// The user's music folder (the desktop's XDG music folder, else ~/Music/).
void PlatformDefaultMusicFolder(char* out, size_t size);
void PlatformUserDataFolder(char* out, size_t size);         // for files when the data folder is read-only
// Each of the folders above comes back empty, with a line on standard
// error, when it does not fit in `size` bytes: a path is never cut short.
bool PlatformIsFolderWritable(const char* folder);
// Whether the program may keep the files it writes (the high scores) in
// this folder: the running user's own and writable, outside the system's
// installed tree. An installed copy keeps them in PlatformUserDataFolder.
bool PlatformIsUsersOwnFolder(const char* folder);
char PlatformPathSeparator();                               // '/'
// Reads at most `capacity` bytes of a regular file; false when it is
// missing, unreadable or not a regular file (a FIFO never blocks it).
bool PlatformReadFile(const char* path, uint8_t* buffer, size_t capacity, size_t* length);
// Replaces a file with the bytes given, creating its folders: a temporary
// file of a unique name beside it is written, synced and renamed over it,
// so a crash leaves the old file or the new one, never half of either.
bool PlatformWriteFileAtomically(const char* path, const uint8_t* bytes, size_t size);
// Rewrites a file the way PlatformWriteFileAtomically does, with its folder
// locked so that programs saving the same file take turns: `merge` gets
// what the file holds now (at most `capacity` bytes; none when it is
// missing or not a regular file) and writes what replaces it into `out`
// (`capacity` bytes of room), returning the length. Temporary files that an
// interrupted save of this file left beside it are removed. The signals
// that end the program wait until the file is whole.
typedef size_t (*FileMerge)(const uint8_t* current, size_t length, uint8_t* out, size_t capacity, void* context);
bool PlatformMergeFileLocked(const char* path, size_t capacity, FileMerge merge, void* context);

// ---------------------------------------------------------------------------
// Settings store (the per-user key of typed values)
// ---------------------------------------------------------------------------

// One key is open at a time. Reading fails when the store is missing or
// unreadable. Writing creates the store; values written are replaced
// atomically when the key is closed.
bool PlatformSettingsOpenRead(const char* product);
bool PlatformSettingsOpenWrite(const char* product);
bool PlatformSettingsReadDword(const char* name, uint32_t* value);
// Copies the stored bytes (not NUL-terminated unless the data holds a NUL)
// into buffer; false when missing or when the data does not fit.
bool PlatformSettingsReadString(const char* name, char* buffer, size_t bufferSize, size_t* length);
bool PlatformSettingsWriteDword(const char* name, uint32_t value);
bool PlatformSettingsWriteString(const char* name, const char* text);  // stores the text and its NUL
bool PlatformSettingsClose();  // false when a pending write could not be saved
void PlatformSettingsPath(const char* product, char* out, size_t size);

// ---------------------------------------------------------------------------
// Processes and the desktop shell
// ---------------------------------------------------------------------------

// The exit code of a run that only showed the settings dialog. Windows
// hands the dialog's end code (1 OK, 2 Cancel) to the display settings that
// started it; no caller reads it elsewhere, where a normal end is 0.
#ifdef _WIN32
inline int PlatformDialogExitCode(int dialogResult) { return dialogResult; }
#else
inline int PlatformDialogExitCode(int) { return 0; }
#endif

// Starts program with argv (argv[0] first, null-terminated); does not wait.
bool PlatformStartProcess(const char* program, const char* const* argv);
// The file name of the screensaver program that the launcher starts
// ("scuffler", "Scuffler.scr").
const char* PlatformGameProgramName();
// Opens a document with the desktop's handler (no shell involved); false
// when no handler could be started for it.
bool PlatformOpenDocument(const char* path);
// Folder chooser; false when cancelled.
bool PlatformChooseFolder(const char* title, char* out, size_t size);
