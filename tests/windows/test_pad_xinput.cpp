// A stand-in for the system's XInput with one controller that the test
// plugs in and out: the controller of user 0 is connected while the file
// named by SCUFFLER_TEST_PAD exists, holding its buttons as a hexadecimal
// number (XInput's bits: 8 is right on the pad); every other user has none.
// Built as xinput1_4.dll and put in the test's own Wine prefix's system
// folder, where the program looks for it.
#include <windows.h>
#include <xinput.h>

#include <cstdio>
#include <cstdlib>

namespace {

DWORD packet = 0;

bool ReadButtons(WORD* buttons) {
    char path[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("SCUFFLER_TEST_PAD", path, sizeof path);
    if (n == 0 || n >= sizeof path) return false;
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) return false;
    unsigned value = 0;
    bool read = std::fscanf(file, "%x", &value) == 1;
    std::fclose(file);
    *buttons = read ? WORD(value) : 0;
    return true;
}

}  // namespace

extern "C" DWORD WINAPI XInputGetState(DWORD user, XINPUT_STATE* state) {
    WORD buttons = 0;
    if (user != 0 || state == nullptr || !ReadButtons(&buttons)) return ERROR_DEVICE_NOT_CONNECTED;
    ZeroMemory(state, sizeof *state);
    state->dwPacketNumber = ++packet;
    state->Gamepad.wButtons = buttons;
    return ERROR_SUCCESS;
}
