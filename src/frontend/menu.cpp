// Menu keys, the ring's aim, the idle timer and both drawings.
#include "frontend/menu.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "assets/texture.h"
#include "audio/sound.h"
#include "characters/character_draw.h"
#include "characters/pose.h"
#include "core/app_state.h"
#include "core/frame_clock.h"
#include "core/key_state.h"
#include "frontend/fonts.h"
#include "frontend/front_end.h"
#include "frontend/player_selection.h"
#include "frontend/text_picture.h"
#include "platform/platform.h"
#include "world/camera.h"
#include "world/shadows.h"

Menu* currentMenu = &menuPages[PageMain];
int32_t currentMenuId = PageMain, previousMenuId = PageMain;
int32_t selectedItem = 0;
float menuIdleTime = 0;
int32_t previewAnimation = 0;
bool menuKeyLatch[256] = {};
bool menuKeysReady = false;

namespace {

constexpr uint32_t kKeyEnter = 13, kKeyEscape = 27, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
// The fighter stands in the middle of the ring at her own size: the whole
// figure in view under the title, her head below the line of sight to the
// item across the ring, so she never hides the selected item.
constexpr float kPreviewScale = 1.0f;
// The selected option's value stands above its item, where the line of
// sight clears the fighter's head.
constexpr float kOptionValueHeight = 7.0f;

// Game controllers drive the menus as keys do: the directions are the
// arrow keys, the button is Enter and the back button Escape.
GamepadState gamepads[kGamepadPlaces];

void ReadGamepads() {
    for (int place = 0; place < kGamepadPlaces; ++place) PlatformReadGamepad(place, &gamepads[place]);
}

bool GamepadHolds(uint32_t key) {
    for (const GamepadState& pad : gamepads) {
        bool held = (key == kKeyLeft && pad.left) || (key == kKeyRight && pad.right) || (key == kKeyUp && pad.up) ||
                    (key == kKeyDown && pad.down) || (key == kKeyEnter && pad.button) ||
                    (key == kKeyEscape && pad.back);
        if (held) return true;
    }
    return false;
}

// The share of the viewport's width that a centred line `width` wide
// covers, drawn at the current matrices.
float ScreenShareOf(float width) {
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble left[3], right[3];
    if (viewport[2] <= 0 || !gluProject(-width / 2, 0, 0, model, projection, viewport, &left[0], &left[1], &left[2]) ||
        !gluProject(width / 2, 0, 0, model, projection, viewport, &right[0], &right[1], &right[2]))
        return 0;
    return float(std::fabs(right[0] - left[0]) / viewport[2]);
}

// A value (a pack's scenery name may run to 59 characters) drawn within
// the screen: smaller, and cut with "..." when even that is too wide.
void DrawFittedText(SolidTextPicture& picture, const char* text) {
    char shown[kFittedTextBytes];
    float scale = FitTextToScreen(text, ScreenShareOf(1.0f), shown, sizeof shown);
    glScalef(scale, scale, scale);
    DrawSolidTextPicture(picture, shown, true);
}

bool KeyDown(uint32_t key) { return (keys != nullptr && key < 256 && keys[key] != 0) || GamepadHolds(key); }
bool Tapped(uint32_t key) { return key < 256 && keyTapped[key]; }

// Clears the latch of every key that is up again, so its next press acts.
void ReleaseLatches() {
    for (int key = 0; key < 256; ++key)
        if (!KeyDown(uint32_t(key))) menuKeyLatch[key] = false;
}

// True once per press of `key`; the press is latched until it is let go.
// A tap since the last frame is a press even when the key is up again, or
// down again after a release the frames never saw.
bool Pressed(uint32_t key) {
    if (!Tapped(key) && (!KeyDown(key) || menuKeyLatch[key])) return false;
    menuKeyLatch[key] = true;
    return true;
}

// A label longer than its share of the ring is drawn smaller, so that it
// ends before its neighbour begins however the ring stands.
constexpr float kRingRadius = 8;
constexpr float kLabelArcShare = 1.0f;

float RingLabelScale(const char* label, int itemCount) {
    constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
    const float room = kRingRadius * (360.0f / float(itemCount)) * kDegreesToRadians * kLabelArcShare;
    const float width = Solid3DTextWidth(label);
    return width > room ? room / width : 1.0f;
}

// Labels farther round than the neighbours of the one in front are seen
// so nearly edge-on that they would run into those neighbours: they shrink
// away as the ring turns them out of place and grow back as it turns them in.
constexpr float kFullPresenceSteps = 1.0f, kGoneSteps = 1.6f;

float RingLabelPresence(float itemAngle, float step) {
    float off = std::fmod(itemAngle - ringAngle, 360.0f);
    if (off > 180) off -= 360;
    if (off < -180) off += 360;
    const float steps = std::fabs(off) / step;
    if (steps <= kFullPresenceSteps) return 1;
    if (steps >= kGoneSteps) return 0;
    return (kGoneSteps - steps) / (kGoneSteps - kFullPresenceSteps);
}

// The ring's letters stand still whenever the ring does, so each line is
// pasted from a picture of itself then. A label is drawn as a picture only
// where it stands farther from the eye than the preview fighter can reach
// towards it, so that she is drawn over it as its depth would have let her.
constexpr float kPreviewReach = 2.0f;  // her blade and arms round where she stands
SolidTextPicture titlePicture, valuePicture, labelPictures[kMenuMaxItems];

float EyeDepthOfOrigin() {
    GLfloat model[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, model);
    return -model[14];
}

void ActOn(uint32_t key) {
    if (currentMenu->handler != nullptr) currentMenu->handler(key);
}

void EscapeActsOnLastItem() {
    selectedItem = currentMenu->itemCount - 1;
    ActOn(kKeyEnter);
    PlayMenuSound(MenuSoundBack);
}

}  // namespace

void OpenMenu(int32_t id, bool keepView) {
    if (id < 0 || id >= kMenuPageCount) id = PageMain;
    menuIdleTime = 0;
    selectedItem = 0;
    currentMenu = &menuPages[id];
    previousMenuId = currentMenuId;
    currentMenuId = id;
    if (keepView) return;
    ringTargetAngle = 0;
    ringAngle = 0;
    // The view flies in from the ring's centre again.
    cameraEye = Vec3();
    cameraTarget = Vec3();
    cameraEase = 0;
    previewAnimation = int32_t(RandomPreviewAnimation());
    if (previewCharacter != nullptr) StartPreviewAnimation();
}

void PrepareMenuKeys() {
    if (menuKeysReady) return;
    for (bool& latch : menuKeyLatch) latch = false;
    menuKeysReady = true;
}

void HandleFrontEndMenuKeys() {
    if (!menuKeysReady) return;
    ReadGamepads();
    ReleaseLatches();
    if (Pressed(kKeyEscape)) {
        menuIdleTime = 0;
        EscapeActsOnLastItem();
    }
    if (Pressed(kKeyLeft)) {
        --selectedItem;
        menuIdleTime = 0;
        PlayMenuSound(MenuSoundMove);
    }
    if (Pressed(kKeyRight)) {
        ++selectedItem;
        menuIdleTime = 0;
        PlayMenuSound(MenuSoundMove);
    }
    for (uint32_t key : {kKeyEnter, kKeyUp, kKeyDown}) {
        if (!Pressed(key)) continue;
        menuIdleTime = 0;
        ActOn(key);
        PlayMenuSound(MenuSoundAct);
    }
}

void HandlePauseMenuKeys() {
    if (!menuKeysReady) return;
    ReadGamepads();
    ReleaseLatches();
    if (Pressed(kKeyEscape)) EscapeActsOnLastItem();
    if (Pressed(kKeyUp)) {
        --selectedItem;
        PlayMenuSound(MenuSoundMove);
    }
    if (Pressed(kKeyDown)) {
        ++selectedItem;
        PlayMenuSound(MenuSoundMove);
    }
    for (uint32_t key : {kKeyEnter, kKeyLeft, kKeyRight}) {
        if (!Pressed(key)) continue;
        ActOn(key);
        PlayMenuSound(MenuSoundAct);
    }
}

void UpdateMenu() { UpdateMenu(frameDelta); }

void UpdateMenu(double realDelta) {
    // Wrapping turns the view on by a whole circle, so it keeps turning the
    // way it was going.
    if (selectedItem >= currentMenu->itemCount) {
        selectedItem = 0;
        ringAngle += 360;
    } else if (selectedItem < 0) {
        selectedItem = currentMenu->itemCount - 1;
        ringAngle -= 360;
    }
    ringTargetAngle = -(360.0f / float(currentMenu->itemCount)) * float(selectedItem);
    if (previewCharacter != nullptr) UpdatePose(*previewCharacter, scaledDelta);
    menuIdleTime += float(realDelta);
    if (menuIdleTime > kMenuIdleSeconds && appState == FrontEnd) StartIdleDemoMatch();
}

void DrawMenuRing(bool stencil) {
    bool turnWithRing = (currentMenu->flags & kMenuTurnWithRing) != 0;
    glPushMatrix();
    // Sphere-mapped letters catch the light like polished metal.
    glBindTexture(GL_TEXTURE_2D, TextureTable[SlotSun]);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glDisable(GL_LIGHTING);

    const float previewDepth = EyeDepthOfOrigin();  // she stands at the ring's centre
    glPushMatrix();
    glTranslatef(0, 6, 0);
    if (turnWithRing) glRotatef(ringAngle, 0, 1, 0);
    // Over the ring's centre, above the whole figure: she never reaches it.
    DrawSolidTextPicture(titlePicture, currentMenu->title, true);
    glPopMatrix();

    float step = 360.0f / float(currentMenu->itemCount);
    for (int i = 0; i < currentMenu->itemCount; ++i) {
        if (i == selectedItem) glColor4f(1, 0, 1, 1);
        else glColor4f(0.75f, 0, 0.75f, 1);
        glPushMatrix();
        glRotatef(-step * float(i), 0, 1, 0);
        glTranslatef(0, 6, -8);
        float fit = RingLabelScale(currentMenu->items[i], currentMenu->itemCount) * RingLabelPresence(-step * float(i), step);
        if (fit <= 0) {
            glPopMatrix();
            continue;
        }
        glScalef(fit, fit, fit);
        glEnable(GL_NORMALIZE);  // the sphere map reads the scaled normals
        const bool behindPreview = EyeDepthOfOrigin() > previewDepth + kPreviewReach;
        if (behindPreview) DrawSolidTextPicture(labelPictures[i], currentMenu->items[i], true);
        else Draw3DText(currentMenu->items[i], true);
        glDisable(GL_NORMALIZE);
        glPopMatrix();
    }

    const char* value = currentMenuId == PageOptions ? SelectedOptionValue() : nullptr;
    if (value != nullptr) {
        glPushMatrix();
        glRotatef(ringAngle, 0, 1, 0);
        glTranslatef(0, kOptionValueHeight, -8);
        glColor4f(0.2f, 0.2f, 1, 1);
        DrawFittedText(valuePicture, value);
        glPopMatrix();
    }

    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glPopMatrix();
    glColor4f(1, 1, 1, 1);

    if (previewCharacter == nullptr) return;
    glPushMatrix();
    if (turnWithRing) glRotatef(ringAngle, 0, 1, 0);
    glScalef(kPreviewScale, kPreviewScale, kPreviewScale);
    glEnable(GL_NORMALIZE);
    DrawCharacter(*previewCharacter);
    glDisable(GL_NORMALIZE);
    BeginPlanarShadow(stencil);
    DrawCharacter(*previewCharacter);
    EndPlanarShadow(stencil);
    glPopMatrix();
}

void FreeMenuRingPictures() {
    FreeSolidTextPicture(titlePicture);
    FreeSolidTextPicture(valuePicture);
    for (SolidTextPicture& picture : labelPictures) FreeSolidTextPicture(picture);
}

void DrawMenuList() {
    glPushMatrix();
    glTranslatef(512.5f, 468, 0);
    DrawText2D(currentMenu->title, 40, 1, 1, 0, 0, true);
    glPopMatrix();
    for (int i = 0; i < currentMenu->itemCount; ++i) {
        glPushMatrix();
        glTranslatef(512, 418 - 35.0f * float(i), 0);
        float green = i == selectedItem ? 0.0f : 1.0f;
        DrawText2D(currentMenu->items[i], 30, 1, 1, green, 1, true);
        glPopMatrix();
    }
}

float FitTextToScreen(const char* text, float shareOfOneUnit, char* out, size_t size) {
    if (size == 0) return 1;
    out[0] = '\0';
    size_t length = std::strlen(text);
    float share = Solid3DTextWidth(text) * shareOfOneUnit;
    float scale = share > kFittedScreenShare ? std::fmax(kFittedScreenShare / share, kSmallestFittedScale) : 1.0f;
    if (share * scale <= kFittedScreenShare && length < size) {
        std::memcpy(out, text, length + 1);
        return scale;
    }
    // The longest start of the text that fits with the dots after it.
    const char* kDots = "...";
    size_t keep = length < size - 4 ? length : size - 4;
    for (; keep > 0; --keep) {
        std::memcpy(out, text, keep);
        std::memcpy(out + keep, kDots, 4);
        if (Solid3DTextWidth(out) * shareOfOneUnit * scale <= kFittedScreenShare) break;
    }
    if (keep == 0) std::memcpy(out, kDots, 4);
    return scale;
}
