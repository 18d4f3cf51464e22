// Game controllers through SDL's game-controller interface: two places,
// filled in plugging order and freed when a controller goes away, read as
// four directions (pad or left stick) and the lower face button.
#include "platform/platform_sdl_local.h"

namespace {

// Half-way along a stick's travel counts as pushed.
constexpr Sint16 kStickThreshold = 16384;

bool subsystemTried = false;
bool subsystemUp = false;
SDL_GameController* places[kGamepadPlaces] = {};

bool EnsureControllers() {
    if (!subsystemTried) {
        subsystemTried = true;
        subsystemUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    return subsystemUp;
}

bool IsOpen(SDL_JoystickID id) {
    for (SDL_GameController* c : places)
        if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return true;
    return false;
}

// Closes what went away, then gives each free place the first controller
// that no place holds yet.
void TrackControllers() {
    SDL_GameControllerUpdate();
    for (SDL_GameController*& c : places) {
        if (c && !SDL_GameControllerGetAttached(c)) {
            SDL_GameControllerClose(c);
            c = nullptr;
        }
    }
    const int devices = SDL_NumJoysticks();
    for (SDL_GameController*& c : places) {
        if (c) continue;
        for (int d = 0; d < devices && !c; ++d)
            if (SDL_IsGameController(d) && !IsOpen(SDL_JoystickGetDeviceInstanceID(d))) c = SDL_GameControllerOpen(d);
    }
}

bool Pressed(SDL_GameController* c, SDL_GameControllerButton button) {
    return SDL_GameControllerGetButton(c, button) != 0;
}

}  // namespace

bool PlatformReadGamepad(int place, GamepadState* state) {
    *state = GamepadState();
    if (place < 0 || place >= kGamepadPlaces || !EnsureControllers()) return false;
    TrackControllers();
    SDL_GameController* c = places[place];
    if (!c) return false;
    const Sint16 x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    const Sint16 y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);  // positive is down
    state->up = Pressed(c, SDL_CONTROLLER_BUTTON_DPAD_UP) || y < -kStickThreshold;
    state->down = Pressed(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || y > kStickThreshold;
    state->left = Pressed(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || x < -kStickThreshold;
    state->right = Pressed(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || x > kStickThreshold;
    state->button = Pressed(c, SDL_CONTROLLER_BUTTON_A);
    state->back = Pressed(c, SDL_CONTROLLER_BUTTON_B) || Pressed(c, SDL_CONTROLLER_BUTTON_BACK);
    return true;
}
