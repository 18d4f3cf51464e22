// SDL keycodes to Windows virtual-key codes, in one table: the window
// procedures and the 256-entry key-state array work in virtual-key codes.
#include "platform/platform_sdl_local.h"

namespace {

// A run of consecutive SDL keycodes mapped onto consecutive virtual keys;
// single keys are runs of one.
struct KeyRun {
    SDL_Keycode first;
    // Inclusive, so a single key has the same value in both fields; a run whose last lies below
    // its first would match nothing.
    SDL_Keycode last;
    uint32_t virtualKey;  // of `first`
};

// These are Windows' own code numbers, so they cannot be renumbered freely, and each must stay
// below 256 to fit the key-state array.
constexpr uint32_t kVkCapital = 20, kVkSnapshot = 44, kVkLeftWin = 91, kVkRightWin = 92, kVkApps = 93;
constexpr uint32_t kVkMultiply = 106, kVkAdd = 107, kVkSubtract = 109, kVkDecimal = 110, kVkDivide = 111;
constexpr uint32_t kVkF13 = 124, kVkNumLock = 144, kVkScroll = 145;
// The table pairs these with the character a key yields, not its position, so on another keyboard
// layout the same code can come from a different physical key.
constexpr uint32_t kVkOem1 = 186, kVkOemPlus = 187, kVkOemComma = 188, kVkOemMinus = 189, kVkOemPeriod = 190;
constexpr uint32_t kVkOem2 = 191, kVkOem3 = 192, kVkOem4 = 219, kVkOem5 = 220, kVkOem6 = 221, kVkOem7 = 222;

// A run is valid only where both numberings are consecutive. SDL places keypad 0 after keypad 9,
// and F13 not directly after F12, so those need runs of their own. Left and right Shift, Ctrl and
// Alt share one code, as do both Enter keys, so the side is lost here. The runs do not overlap, so
// their order does not matter.
constexpr KeyRun kKeyTable[] = {
    {SDLK_BACKSPACE, SDLK_BACKSPACE, VkBack},
    {SDLK_TAB, SDLK_TAB, VkTab},
    {SDLK_RETURN, SDLK_RETURN, VkReturn},
    {SDLK_KP_ENTER, SDLK_KP_ENTER, VkReturn},
    {SDLK_LSHIFT, SDLK_LSHIFT, VkShift},
    {SDLK_RSHIFT, SDLK_RSHIFT, VkShift},
    {SDLK_LCTRL, SDLK_LCTRL, VkControl},
    {SDLK_RCTRL, SDLK_RCTRL, VkControl},
    {SDLK_LALT, SDLK_LALT, VkMenu},
    {SDLK_RALT, SDLK_RALT, VkMenu},
    {SDLK_PAUSE, SDLK_PAUSE, VkPause},
    {SDLK_CAPSLOCK, SDLK_CAPSLOCK, kVkCapital},
    {SDLK_ESCAPE, SDLK_ESCAPE, VkEscape},
    {SDLK_SPACE, SDLK_SPACE, VkSpace},
    {SDLK_PAGEUP, SDLK_PAGEUP, VkPrior},
    {SDLK_PAGEDOWN, SDLK_PAGEDOWN, VkNext},
    {SDLK_END, SDLK_END, VkEnd},
    {SDLK_HOME, SDLK_HOME, VkHome},
    {SDLK_LEFT, SDLK_LEFT, VkLeft},
    {SDLK_UP, SDLK_UP, VkUp},
    {SDLK_RIGHT, SDLK_RIGHT, VkRight},
    {SDLK_DOWN, SDLK_DOWN, VkDown},
    {SDLK_PRINTSCREEN, SDLK_PRINTSCREEN, kVkSnapshot},
    {SDLK_INSERT, SDLK_INSERT, VkInsert},
    {SDLK_DELETE, SDLK_DELETE, VkDelete},
    {SDLK_0, SDLK_9, '0'},
    {SDLK_a, SDLK_z, 'A'},
    {SDLK_LGUI, SDLK_LGUI, kVkLeftWin},
    {SDLK_RGUI, SDLK_RGUI, kVkRightWin},
    {SDLK_APPLICATION, SDLK_APPLICATION, kVkApps},
    {SDLK_KP_0, SDLK_KP_0, VkNumpad0},
    {SDLK_KP_1, SDLK_KP_9, VkNumpad0 + 1},
    {SDLK_KP_MULTIPLY, SDLK_KP_MULTIPLY, kVkMultiply},
    {SDLK_KP_PLUS, SDLK_KP_PLUS, kVkAdd},
    {SDLK_KP_MINUS, SDLK_KP_MINUS, kVkSubtract},
    {SDLK_KP_PERIOD, SDLK_KP_PERIOD, kVkDecimal},
    {SDLK_KP_DIVIDE, SDLK_KP_DIVIDE, kVkDivide},
    {SDLK_F1, SDLK_F12, VkF1},
    {SDLK_F13, SDLK_F24, kVkF13},
    {SDLK_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, kVkNumLock},
    {SDLK_SCROLLLOCK, SDLK_SCROLLLOCK, kVkScroll},
    {SDLK_SEMICOLON, SDLK_SEMICOLON, kVkOem1},
    {SDLK_EQUALS, SDLK_EQUALS, kVkOemPlus},
    {SDLK_COMMA, SDLK_COMMA, kVkOemComma},
    {SDLK_MINUS, SDLK_MINUS, kVkOemMinus},
    {SDLK_PERIOD, SDLK_PERIOD, kVkOemPeriod},
    {SDLK_SLASH, SDLK_SLASH, kVkOem2},
    {SDLK_BACKQUOTE, SDLK_BACKQUOTE, kVkOem3},
    {SDLK_LEFTBRACKET, SDLK_LEFTBRACKET, kVkOem4},
    {SDLK_BACKSLASH, SDLK_BACKSLASH, kVkOem5},
    {SDLK_RIGHTBRACKET, SDLK_RIGHTBRACKET, kVkOem6},
    {SDLK_QUOTE, SDLK_QUOTE, kVkOem7},
};

}  // namespace

// SDLK_c lies in the run from SDLK_a to SDLK_z at offset 2, giving 'A' + 2 = 67, the code of C.
uint32_t VirtualKeyFromSdl(SDL_Keycode key) {
    // The range test comes first, so the offset is never negative when cast to unsigned.
    for (const KeyRun& run : kKeyTable)
        if (key >= run.first && key <= run.last) return run.virtualKey + uint32_t(key - run.first);
    // TranslateKey drops the event on 0, so an unlisted key queues no message.
    return 0;
}
