// The interactive viewer: one character on screen, stepped through parts,
// skin tones, clips and the physics switch from the keyboard.
//
//   H T B W   next head, top, bottom, weapon (with Shift: previous)
//   S         next skin tone         C / X  next / previous clip
//   P         physics on or off      Left, Right  turn the camera
//   F2        save the frame as PNG  Escape  quit
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "characters/character_draw.h"
#include "characters/pose.h"
#include "platform/platform.h"
#include "core/frame_clock.h"
#include "viewer.h"

namespace {

// What the keys have chosen, kept apart from the built model: ApplyKey edits it, RunInteractive
// wraps the part choices, and Rebuild turns the result into a character. The turn angle alone
// needs no rebuild, because the camera is worked out from it on every frame.
struct ViewerState {
    // May run below zero or past the end between a key press and the wrap that precedes the next
    // rebuild.
    int choice[4] = {0, 0, 0, 0};  // per PartKind, within the skin tone's choices
    int skinTone = 0;
    int clip = 0;
    bool physics = true;
    float turn = 20;  // degrees around the fighter
};

// The head's spec is the base, so fields not copied below keep the values it gave them; the other
// three parts each overwrite just their own pack, model and texture.
CharacterSpec SpecOf(const ViewerState& s) {
    CharacterSpec spec = ChoiceSpec(PartHead, s.skinTone, s.choice[PartHead]);
    const CharacterSpec top = ChoiceSpec(PartTop, s.skinTone, s.choice[PartTop]);
    const CharacterSpec bottom = ChoiceSpec(PartBottom, s.skinTone, s.choice[PartBottom]);
    const CharacterSpec weapon = ChoiceSpec(PartWeapon, s.skinTone, s.choice[PartWeapon]);
    spec.topPack = top.topPack, spec.topModel = top.topModel, spec.topTexture = top.topTexture;
    spec.bottomPack = bottom.bottomPack, spec.bottomModel = bottom.bottomModel, spec.bottomTexture = bottom.bottomTexture;
    spec.weaponPack = weapon.weaponPack, spec.weaponModel = weapon.weaponModel, spec.weaponTexture = weapon.weaponTexture;
    return spec;
}

// The second remainder handles negative values, which % leaves negative in C++: -1 of 5 gives -1 +
// 5 = 4, the last entry. A count of zero yields 0 instead of dividing by it.
int Wrap(int value, int count) { return count > 0 ? ((value % count) + count) % count : 0; }

// What one key asks of the viewer.
enum class KeyAction { None, Quit, Rebuild, Turn, Save };

// Part choices are stepped without a bound here, since the number of choices depends on the skin
// tone, which a later key in the same batch may change. Shift affects the four part keys only.
KeyAction ApplyKey(ViewerState& s, uint32_t key, bool shift) {
    const int step = shift ? -1 : 1;
    switch (key) {
        case VkEscape: return KeyAction::Quit;
        case 'H': s.choice[PartHead] += step; return KeyAction::Rebuild;
        case 'T': s.choice[PartTop] += step; return KeyAction::Rebuild;
        case 'B': s.choice[PartBottom] += step; return KeyAction::Rebuild;
        case 'W': s.choice[PartWeapon] += step; return KeyAction::Rebuild;
        case 'S': s.skinTone = (s.skinTone + 1) % 3; return KeyAction::Rebuild;
        case 'C': s.clip = Wrap(s.clip + 1, kViewerClipCount); return KeyAction::Rebuild;
        case 'X': s.clip = Wrap(s.clip - 1, kViewerClipCount); return KeyAction::Rebuild;
        case 'P': s.physics = !s.physics; return KeyAction::Rebuild;
        case VkLeft: s.turn -= 15; return KeyAction::Turn;
        case VkRight: s.turn += 15; return KeyAction::Turn;
        case VkF1 + 1: return KeyAction::Save;
        default: return KeyAction::None;
    }
}

// The old character is released before the new one is built, so the model passed in must be either
// default-constructed or the result of an earlier call.
bool Rebuild(CharacterModel& model, const ViewerState& s) {
    FreeCharacter(model);
    model = CharacterModel();
    const ViewerClip& clip = kViewerClips[s.clip];
    if (!BuildViewerCharacter(model, SpecOf(s), clip.skeleton, s.physics)) return false;
    // The first true makes the clip repeat here, whatever its own loops setting says.
    SetAnimation(model, clip.firstFrame, clip.lastFrame, clip.rate, true, true);
    std::printf("clip %d %s, skin tone %d, physics %s\n", s.clip, clip.name, s.skinTone, s.physics ? "on" : "off");
    return true;
}

}  // namespace

int RunInteractive(const std::string& folder) {
    constexpr int kWidth = 960, kHeight = 720;
    ViewerState state;
    CharacterModel model;
    if (!Rebuild(model, state)) return 1;
    int saved = 0;
    bool running = true, shift = false;
    uint32_t last = PlatformTickCount();
    while (running) {
        PlatformMessage message;
        bool rebuild = false;
        while (PlatformPeekMessage(nullptr, &message)) {
            switch (message.message) {
                case MsgClose: running = false; break;
                // Shift is held between its own key-down and key-up; a
                // switch to another window may swallow the key-up.
                case MsgActivateApp:
                    if (message.wParam == 0) shift = false;
                    break;
                case MsgKeyUp:
                    if (message.wParam == VkShift) shift = false;
                    break;
                case MsgKeyDown: {
                    if (message.wParam == VkShift) shift = true;
                    const KeyAction action = ApplyKey(state, uint32_t(message.wParam), shift);
                    if (action == KeyAction::Quit) running = false;
                    if (action == KeyAction::Rebuild) rebuild = true;
                    if (action == KeyAction::Save) {
                        mkdir(folder.c_str(), 0755);
                        // Numbering restarts at 0 on each run and advances even when saving fails.
                        const std::string path = folder + "/viewer_" + std::to_string(saved++) + ".png";
                        if (SavePng(path, ReadPicture(kWidth, kHeight))) std::printf("saved %s\n", path.c_str());
                    }
                    break;
                }
                default: break;
            }
            PlatformDispatchMessage(&message);
        }
        // Waiting until the queue is empty makes several key presses cost one rebuild. Wrapping
        // uses the final skin tone, so choice 9 becomes 1 if that tone has 4 choices.
        if (rebuild) {
            for (int k = 0; k < 4; ++k) state.choice[k] = Wrap(state.choice[k], CountChoices(PartKind(k), state.skinTone));
            if (!Rebuild(model, state)) break;
        }
        const uint32_t now = PlatformTickCount();
        // The cap keeps a slow rebuild or stall from making the animation jump: a 250 ms gap
        // advances it by 0.1 s. Unsigned subtraction stays correct when the tick counter wraps.
        scaledDelta = std::fmin((now - last) / 1000.0, 0.1);
        last = now;
        UpdatePose(model);
        // Degrees to radians. The camera circles at radius 7, on the +z side at 0 degrees and the
        // +x side at 90.
        const double a = state.turn * 0.017453292519943295;
        BeginPicture(kWidth, kHeight, Vec3(static_cast<float>(7 * std::sin(a)), 2.6f, static_cast<float>(7 * std::cos(a))),
                     Vec3(0, 2.0f, 0));
        DrawCharacter(model);
        PresentWindow();
    }
    FreeCharacter(model);
    return 0;
}
