// What the SDL and X11 files of the platform layer share among themselves.
// Nothing outside src/platform/ includes this.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/platform.h"

constexpr int kMaxBlankDisplays = 7;

struct PlatformWindow {
    SDL_Window* sdl;
    uint32_t sdlId;
    WindowProc proc;
    WindowStyle style;
    void* userData;
    SDL_GLContext gl;
    uint64_t nextFrame;         // PlatformCounter when the next frame is due, for pacing
    uint64_t lastSwap;          // PlatformCounter when the last swap returned
    int pacingFrames;           // frames swapped while finding out who paces
    int pacingWaits;            // of those, swaps that waited for the display
    bool displayPaces;          // the swap waits for the display's refresh
    int frameRateLimit;         // frames a second at most, 0 for the display's rate
    // Preview only: the foreign parent and the child made inside it.
    uint64_t parentId;
    unsigned long childId;
    uint64_t lastParentCheck;   // PlatformCounter at the last look at the parent
    bool destroyDelivered;      // MsgDestroy already went to the procedure
    bool parentHidden;          // the parent (or one above it) is unmapped
    // Full-screen screensaver only: black windows over the other displays,
    // whose input counts as the window's own.
    SDL_Window* blanks[kMaxBlankDisplays];
    int blankCount;
};

// platform_sdl_window.cpp
bool EnsureVideo();                   // SDL video up (false: no display at all)
bool VideoIsUp();

// platform_sdl_keys.cpp: SDL keycode -> virtual-key code, 0 when the key has none.
uint32_t VirtualKeyFromSdl(SDL_Keycode key);

// platform_x11.cpp
bool X11UsedBySdl();
// Makes the child window inside parentId for a preview; 0 on failure.
unsigned long X11CreatePreviewChild(uint64_t parentId, int* width, int* height);
void X11DestroyPreviewChild(unsigned long child);
// True while the parent still exists; its size when it does, and whether
// it can be seen (it and every window above it mapped).
bool X11ParentAlive(uint64_t parentId, int* width, int* height, bool* viewable);
void X11ResizeChild(unsigned long child, int width, int height);
// True when the display names an X screen other than the first (":0.1",
// as xscreensaver starts its hacks on a second screen).
bool X11OnLaterScreen();
// True when a window manager runs on the display (or when that cannot be told).
bool X11HasWindowManager();
// Sets WM_CLASS on an SDL window that lives on X11.
void X11SetWindowClass(SDL_Window* window, const char* className);
