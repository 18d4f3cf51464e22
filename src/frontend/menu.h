// The menus: pages of text items, shown in the front end as a ring of
// solid letters around the turning camera with the fighter being dressed
// in the middle, and over a paused match as a flat list. A key acts once
// per press; the page's handler does what the item means (menu_pages.cpp).
//
// The front end needs: fight (starting matches, the fighters the HUD
// reads), characters (the preview), world (the camera, shadows, the
// scenery names), audio (menu sounds), assets and core.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kMenuMaxItems = 10;
constexpr int kMenuPageCount = 8;
constexpr uint32_t kMenuTurnWithRing = 1;  // the title and the preview turn with the ring
constexpr float kMenuIdleSeconds = 60;     // without a key, the front end starts a demo match

struct Menu {
    char title[32];
    int32_t itemCount;
    char items[kMenuMaxItems][30];
    void (*handler)(uint32_t key);
    uint32_t flags;
};

// Page ids.
enum MenuPage : int32_t {
    PageMain = 0, PageReallyQuit = 1, PageCustomizeOnePlayer = 2, PageCustomizeFirstOfTwo = 3,
    PageCustomizeSecondOfTwo = 4, PageOptions = 5, PagePaused = 6, PageAreYouSure = 7,
};

extern Menu menuPages[kMenuPageCount];
extern Menu* currentMenu;
extern int32_t currentMenuId, previousMenuId;
extern int32_t selectedItem;
extern float menuIdleTime;  // real seconds since the last menu key action
extern int32_t previewAnimation;
extern bool menuKeyLatch[256];
extern bool menuKeysReady;

void OpenMenu(int32_t id, bool keepView);
// Clears the latches once per run, at the first front-end enter.
void PrepareMenuKeys();
void HandleFrontEndMenuKeys();
void HandlePauseMenuKeys();
// Wraps the selection, aims the ring, poses the preview and counts the
// idle time (real seconds) that starts a demo match.
void UpdateMenu(double realDelta);
void UpdateMenu();
// The ring and the preview with its flattened shadow (stencilled when the
// window has a stencil buffer).
void DrawMenuRing(bool stencil);
// The pictures the ring's still letters are pasted from, made again when next drawn.
void FreeMenuRingPictures();
void DrawMenuList();  // in the overlay's 1024 x 768 space

// The value text of the selected OPTIONS item, or null.
const char* SelectedOptionValue();

// Fitting a line of solid 3D text on the screen: it may cover this share
// of the screen's width, shrinking to this scale at least before it is
// cut (with "..." after it).
constexpr float kFittedScreenShare = 0.9f;
constexpr float kSmallestFittedScale = 0.6f;
constexpr size_t kFittedTextBytes = 64;
// Writes the text as shown into out and returns the scale to draw it at;
// shareOfOneUnit is the share of the screen's width one unit of text
// covers where it is drawn.
float FitTextToScreen(const char* text, float shareOfOneUnit, char* out, size_t size);
