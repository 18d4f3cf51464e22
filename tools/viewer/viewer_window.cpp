// The interactive viewer: one character on screen, stepped through parts,
// skin tones, clips and the physics switch from the keyboard.
//
//   H T B W   next head, top, bottom, weapon (with Shift: previous)
//   S         next skin tone         C / X  next / previous clip
//   P         physics on or off      Left, Right  turn the camera
//   F2        save the frame as PNG  Escape  quit
#include <SDL.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "characters/character_draw.h"
#include "characters/pose.h"
#include "shell/base/frame_clock.h"
#include "viewer.h"

namespace {

struct ViewerState {
    int choice[4] = {0, 0, 0, 0};  // per PartKind, within the skin tone's choices
    int skinTone = 0;
    int clip = 0;
    bool physics = true;
    float turn = 20;  // degrees around the fighter
};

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

int Wrap(int value, int count) { return count > 0 ? ((value % count) + count) % count : 0; }

bool Rebuild(CharacterModel& model, const ViewerState& s) {
    FreeCharacter(model);
    model = CharacterModel();
    const ViewerClip& clip = kViewerClips[s.clip];
    if (!BuildViewerCharacter(model, SpecOf(s), clip.skeleton, s.physics)) return false;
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
    bool running = true;
    Uint32 last = SDL_GetTicks();
    while (running) {
        SDL_Event event;
        bool rebuild = false;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type != SDL_KEYDOWN) continue;
            const bool back = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            const int step = back ? -1 : 1;
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE: running = false; break;
                case SDLK_h: state.choice[PartHead] += step, rebuild = true; break;
                case SDLK_t: state.choice[PartTop] += step, rebuild = true; break;
                case SDLK_b: state.choice[PartBottom] += step, rebuild = true; break;
                case SDLK_w: state.choice[PartWeapon] += step, rebuild = true; break;
                case SDLK_s: state.skinTone = (state.skinTone + 1) % 3, rebuild = true; break;
                case SDLK_c: state.clip = Wrap(state.clip + 1, kViewerClipCount), rebuild = true; break;
                case SDLK_x: state.clip = Wrap(state.clip - 1, kViewerClipCount), rebuild = true; break;
                case SDLK_p: state.physics = !state.physics, rebuild = true; break;
                case SDLK_LEFT: state.turn -= 15; break;
                case SDLK_RIGHT: state.turn += 15; break;
                case SDLK_F2: {
                    mkdir(folder.c_str(), 0755);
                    const std::string path = folder + "/viewer_" + std::to_string(saved++) + ".png";
                    if (SavePng(path, ReadPicture(kWidth, kHeight))) std::printf("saved %s\n", path.c_str());
                    break;
                }
                default: break;
            }
        }
        if (rebuild) {
            for (int k = 0; k < 4; ++k) state.choice[k] = Wrap(state.choice[k], CountChoices(PartKind(k), state.skinTone));
            if (!Rebuild(model, state)) break;
        }
        const Uint32 now = SDL_GetTicks();
        scaledDelta = std::fmin((now - last) / 1000.0, 0.1);
        last = now;
        UpdatePose(model);
        const double a = state.turn * 0.017453292519943295;
        BeginPicture(kWidth, kHeight, Vec3(static_cast<float>(7 * std::sin(a)), 2.6f, static_cast<float>(7 * std::cos(a))),
                     Vec3(0, 2.0f, 0));
        DrawCharacter(model);
        PresentWindow();
    }
    FreeCharacter(model);
    return 0;
}
