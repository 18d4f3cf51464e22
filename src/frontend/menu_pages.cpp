// The eight menu pages, what their items do, and the values of the
// OPTIONS page. Option changes hold for the rest of the run and are never
// stored: the next start reads the settings again.
#include <cstdio>

#include "audio/sound.h"
#include "core/app_state.h"
#include "core/error_report.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "fight/match.h"
#include "frontend/front_end.h"
#include "frontend/menu.h"
#include "frontend/player_selection.h"
#include "frontend/text_banner.h"
#include "world/scenery.h"

namespace {

// Turns key presses on the menu pages into actions. The handler stored with a page reads the
// shared selectedItem to choose what to do: open another page, start or resume a match, dress a
// player or change a setting. The customise handlers pass items 1 to 6 on to CustomizeSelection
// and rebuild the preview themselves when the edited player changes. Items are known only by their
// place in the table, so a page's texts and its handler must change together. SelectedOptionValue
// reads back what OptionsHandler has set.
constexpr uint32_t kKeyEnter = 13, kKeyUp = 38;

// Declared ahead because the page table stores the handlers' addresses before their bodies appear.
void MainMenuHandler(uint32_t key);
void ReallyQuitHandler(uint32_t key);
void CustomizeOnePlayerHandler(uint32_t key);
void CustomizeFirstOfTwoHandler(uint32_t key);
void CustomizeSecondOfTwoHandler(uint32_t key);
void OptionsHandler(uint32_t key);
void PausedHandler(uint32_t key);
void AreYouSureHandler(uint32_t key);

}  // namespace

// Rows stand in the order of the MenuPage ids, which number them from 0. The count in each row
// must match its texts, and a text must fit 30 bytes with its terminator.
Menu menuPages[kMenuPageCount] = {
    {"SCUFFLER 3D GAME MENU", 5, {"1 PLAYER GAME", "2 PLAYER GAME", "OPTIONS", "CREDITS", "QUIT"}, MainMenuHandler, 0},
    {"REALLY QUIT?", 2, {"YES", "NO"}, ReallyQuitHandler, 0},
    {"CUSTOMIZE PLAYER 1", 8,
     {"FIGHT<", "CHANGE SKINTONE", "CHANGE HEAD", "CHANGE TOP", "CHANGE BOTTOM", "CHANGE WEAPON", "RANDOMIZE", "BACK"},
     CustomizeOnePlayerHandler, kMenuTurnWithRing},
    {"CUSTOMIZE PLAYER 1", 8,
     {"NEXT", "CHANGE SKINTONE", "CHANGE HEAD", "CHANGE TOP", "CHANGE BOTTOM", "CHANGE WEAPON", "RANDOMIZE", "BACK"},
     CustomizeFirstOfTwoHandler, kMenuTurnWithRing},
    {"CUSTOMIZE PLAYER 2", 8,
     {"FIGHT<", "CHANGE SKINTONE", "CHANGE HEAD", "CHANGE TOP", "CHANGE BOTTOM", "CHANGE WEAPON", "RANDOMIZE", "BACK"},
     CustomizeSecondOfTwoHandler, kMenuTurnWithRing},
    {"OPTIONS", 7,
     {"STARTING SCENERY", "BLOOD N GUTS", "SHADOW DETAIL", "STOP TIME ON DEATH", "SOUND FX", "MUSIC", "BACK"},
     OptionsHandler, 0},
    {"GAME PAUSED", 2, {"Resume Game", "Return To Main Menu"}, PausedHandler, 0},
    {"Are You Sure?", 2, {"Yes", "No"}, AreYouSureHandler, 0},
};

namespace {

// The order must match the item texts of the OPTIONS row, since selectedItem is compared with
// these values.
enum OptionItem { OptionScenery, OptionGore, OptionShadows, OptionStopTime, OptionSound, OptionMusic, OptionBack };

const char* const kOffOn[] = {"OFF", "ON"};
const char* const kShadowDetailNames[] = {"LOW", "MEDIUM", "HIGH"};
const char* const kStopTimeNames[] = {"NEVER", "ALWAYS", "RANDOM"};

// Stepping back adds count - 1 so that the sum never goes below zero: with 3 values, 0 back gives
// (0 + 2) % 3 = 2, and 2 forward gives 3 % 3 = 0. The count must be above zero and the value
// already within 0..count - 1.
int StepWrapping(int value, int count, bool forward) { return (value + (forward ? 1 : count - 1)) % count; }

void MainMenuHandler(uint32_t key) {
    if (key != kKeyEnter) return;
    switch (selectedItem) {
    case 0: OpenMenu(PageCustomizeOnePlayer, false); break;
    case 1: OpenMenu(PageCustomizeFirstOfTwo, false); break;
    case 2: OpenMenu(PageOptions, false); break;
    case 3:
        StartMatchFromMenu(player1Selection, true, player2Selection, true);
        // The credits are a match with the flag set on top, and only if the call above has left
        // appState at Transition.
        if (appState == Transition) creditsMatch = true;
        break;
    case 4: OpenMenu(PageReallyQuit, false); break;
    }
}

void ReallyQuitHandler(uint32_t key) {
    if (key != kKeyEnter) return;
    if (selectedItem == 0) RequestQuit();
    else OpenMenu(previousMenuId, false);
}

// Items 1 to 6 of the customise pages dress the page's player.
bool Customizes(int item) { return item >= 1 && item <= 6; }

// The item decides before the key does: items 1 to 6 get every key, because they also step with Up
// and Down, while FIGHT and BACK act on Enter alone.
void CustomizeOnePlayerHandler(uint32_t key) {
    if (Customizes(selectedItem)) return CustomizeSelection(key, *player1Selection);
    if (key != kKeyEnter) return;
    if (selectedItem == 0) StartMatchFromMenu(player1Selection, false, nullptr, true);
    else OpenMenu(PageMain, false);
}

void CustomizeFirstOfTwoHandler(uint32_t key) {
    if (Customizes(selectedItem)) return CustomizeSelection(key, *player1Selection);
    if (key != kKeyEnter) return;
    if (selectedItem == 0) {
        OpenMenu(PageCustomizeSecondOfTwo, false);
        // The preview still shows player 1 here, so it is rebuilt from the selection the new page
        // edits. Going back from that page does the reverse.
        RebuildPreview(*player2Selection);
    } else {
        OpenMenu(PageMain, false);
    }
}

void CustomizeSecondOfTwoHandler(uint32_t key) {
    if (Customizes(selectedItem)) return CustomizeSelection(key, *player2Selection);
    if (key != kKeyEnter) return;
    if (selectedItem == 0) {
        StartMatchFromMenu(player1Selection, false, player2Selection, false);
    } else {
        OpenMenu(PageCustomizeFirstOfTwo, false);
        RebuildPreview(*player1Selection);
    }
}

void OptionsHandler(uint32_t key) {
    // On the customise pages Up steps forward instead, so the two key rules cannot be shared as
    // they are.
    bool back = key == kKeyUp;  // Down and Enter step forward
    switch (selectedItem) {
    case OptionScenery:
        // Without any scenery the remainder would divide by zero.
        if (sceneryCount > 0) currentScenery = StepWrapping(currentScenery, sceneryCount, !back);
        break;
    // The two-valued options flip on whatever key arrives, as both directions lead to the same
    // value.
    case OptionGore: settings.gore = !settings.gore; break;
    // The 3 here, the length of kShadowDetailNames and the range test in SelectedOptionValue
    // belong together; a new level needs all of them changed. The same holds for the stop time
    // option.
    case OptionShadows: settings.shadowDetail = StepWrapping(settings.shadowDetail, 3, !back); break;
    case OptionStopTime: settings.slowMotion = StepWrapping(settings.slowMotion, 3, !back); break;
    case OptionSound:
        settings.soundEffects = !settings.soundEffects;
        // Called after the flip, so the sound code receives the new value.
        SwitchSoundEffects(settings.soundEffects);
        break;
    case OptionMusic:
        settings.playMusic = !settings.playMusic;
        SwitchMusic(settings.playMusic);
        break;
    case OptionBack:
        if (key == kKeyEnter) OpenMenu(previousMenuId, false);
        break;
    }
}

void PausedHandler(uint32_t key) {
    if (key != kKeyEnter) return;
    if (selectedItem == 0) {
        ResumeMatch();
    } else {
        // The view is kept here and when the answer is No, unlike the moves between front-end
        // pages.
        OpenMenu(PageAreYouSure, true);
    }
}

void AreYouSureHandler(uint32_t key) {
    if (key != kKeyEnter) return;
    if (selectedItem != 0) return OpenMenu(previousMenuId, true);
    LeaveRunningState();
    // Both the phase and its saved copy go back to Countdown, so neither keeps a value from the
    // abandoned match.
    matchPhase = savedMatchPhase = Countdown;
    fadeOut = false;
    timeScaleTarget = 1;
    // A banner ignores Show while it is active, so one left over from this match would swallow the
    // next announcement.
    matchBanner.active = false;
    RequestState(FrontEnd);
    OpenMenu(PageMain, false);
}

}  // namespace

// Looks only at selectedItem, not at the page, so the answer makes sense only while OPTIONS is
// open.
const char* SelectedOptionValue() {
    switch (selectedItem) {
    case OptionScenery: return sceneryCount > 0 && currentScenery < sceneryCount ? sceneries[currentScenery].name : nullptr;
    case OptionGore: return kOffOn[settings.gore ? 1 : 0];
    case OptionShadows:
        // A level outside 0..2 gives null instead of reading past the names.
        return settings.shadowDetail >= 0 && settings.shadowDetail < 3 ? kShadowDetailNames[settings.shadowDetail] : nullptr;
    case OptionStopTime:
        return settings.slowMotion >= 0 && settings.slowMotion < 3 ? kStopTimeNames[settings.slowMotion] : nullptr;
    case OptionSound: return kOffOn[settings.soundEffects ? 1 : 0];
    case OptionMusic: return kOffOn[settings.playMusic ? 1 : 0];
    case OptionBack: return "TO MAIN MENU";
    }
    return nullptr;
}
