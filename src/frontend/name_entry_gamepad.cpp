// Naming a high score with a game controller: a letter wheel in the place
// being named, stepped by the stick and taken by the button.
#include "frontend/high_scores.h"

#include "platform/platform.h"

namespace {

constexpr int kLetterCount = 26;
constexpr uint32_t kKeyEnter = 13;

GamepadState lastPads;       // every controller together, at the last frame
int32_t padEntrySlot = -1;   // the entry the wheel belongs to
int pickedLetter = 0;        // 0 = A

GamepadState AllPads() {
    GamepadState all;
    for (int place = 0; place < kGamepadPlaces; ++place) {
        GamepadState pad;
        if (!PlatformReadGamepad(place, &pad)) continue;
        all.up = all.up || pad.up;
        all.down = all.down || pad.down;
        all.button = all.button || pad.button;
        all.back = all.back || pad.back;
    }
    return all;
}

void ShowPickedLetter() { highScores[entrySlot].name[lettersTyped] = char('A' + pickedLetter); }

}  // namespace

void UpdateNameEntryFromGamepad() {
    if (entrySlot < 0 || entrySlot >= kHighScoreCount || lettersTyped >= 3) {
        padEntrySlot = -1;
        return;
    }
    const GamepadState pads = AllPads();
    if (padEntrySlot != entrySlot) {
        // A new entry: what is held now was held over from the fight.
        padEntrySlot = entrySlot;
        pickedLetter = 0;
        lastPads = pads;
        return;
    }
    const bool up = pads.up && !lastPads.up, down = pads.down && !lastPads.down;
    const bool take = pads.button && !lastPads.button, close = pads.back && !lastPads.back;
    lastPads = pads;
    if (up || down) {
        pickedLetter = (pickedLetter + (up ? 1 : kLetterCount - 1)) % kLetterCount;
        ShowPickedLetter();
    }
    if (take) EnterNameKey(uint32_t('A' + pickedLetter));
    else if (close) EnterNameKey(kKeyEnter);
}
