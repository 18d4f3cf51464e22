// Game controllers through XInput: two places, filled in plugging order and
// freed when a controller goes away, read as four directions (pad or left
// stick) and the lower face button, as the Linux build reads them.
//
// XInput is loaded at run time from the system folder by full path, so the
// program starts on a Windows without the newest XInput and no DLL beside
// the program can stand in for it.
// windows.h comes before the other system headers, which build on it.
#include "platform/platform_win32_local.h"

#include <xinput.h>


namespace {

// Half-way along a stick's travel counts as pushed (XInput's Y points up).
constexpr SHORT kStickThreshold = 16384;
constexpr DWORD kUsers = 4;
// Asking for a controller that is not there is slow; the unplugged are
// looked for a few times a second only.
constexpr double kLookForNewSeconds = 0.5;

typedef DWORD(WINAPI* GetStateFn)(DWORD, XINPUT_STATE*);

GetStateFn getState = nullptr;
bool loadTried = false;
int places[kGamepadPlaces] = {-1, -1};  // XInput user index per place
uint64_t lastLook = 0;

bool EnsureXInput() {
    if (loadTried) return getState != nullptr;
    loadTried = true;
    char system[MAX_PATH] = {};
    UINT n = GetSystemDirectoryA(system, sizeof system);
    if (n == 0 || n >= sizeof system) return false;
    for (const char* name : {"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll"}) {
        HMODULE h = LoadLibraryA((Win32WithBackslash(system) + name).c_str());
        if (h == nullptr) continue;
        getState = reinterpret_cast<GetStateFn>(reinterpret_cast<void*>(GetProcAddress(h, "XInputGetState")));
        if (getState != nullptr) return true;
        FreeLibrary(h);
    }
    return false;
}

bool IsPlaced(int user) {
    for (int p : places)
        if (p == user) return true;
    return false;
}

void LookForNewControllers() {
    uint64_t now = PlatformCounter();
    if (lastLook != 0 && double(now - lastLook) < kLookForNewSeconds * double(PlatformCounterFrequency())) return;
    lastLook = now;
    for (int& place : places) {
        if (place >= 0) continue;
        for (DWORD user = 0; user < kUsers && place < 0; ++user) {
            XINPUT_STATE s;
            if (!IsPlaced(int(user)) && getState(user, &s) == ERROR_SUCCESS) place = int(user);
        }
    }
}

}  // namespace

bool PlatformReadGamepad(int place, GamepadState* state) {
    *state = GamepadState();
    if (place < 0 || place >= kGamepadPlaces || !EnsureXInput()) return false;
    LookForNewControllers();
    if (places[place] < 0) return false;
    XINPUT_STATE s{};
    if (getState(DWORD(places[place]), &s) != ERROR_SUCCESS) {
        places[place] = -1;  // unplugged: the place is free for the next one
        return false;
    }
    const XINPUT_GAMEPAD& g = s.Gamepad;
    auto pressed = [&](WORD button) { return (g.wButtons & button) != 0; };
    state->up = pressed(XINPUT_GAMEPAD_DPAD_UP) || g.sThumbLY > kStickThreshold;
    state->down = pressed(XINPUT_GAMEPAD_DPAD_DOWN) || g.sThumbLY < -kStickThreshold;
    state->left = pressed(XINPUT_GAMEPAD_DPAD_LEFT) || g.sThumbLX < -kStickThreshold;
    state->right = pressed(XINPUT_GAMEPAD_DPAD_RIGHT) || g.sThumbLX > kStickThreshold;
    state->button = pressed(XINPUT_GAMEPAD_A);
    state->back = pressed(XINPUT_GAMEPAD_B) || pressed(XINPUT_GAMEPAD_BACK);
    return true;
}
