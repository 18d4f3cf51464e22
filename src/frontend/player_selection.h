// The two players' selections that the customise pages edit, and the
// preview character standing in the middle of the menu ring, rebuilt from
// the selection being edited.
#pragma once

#include <cstdint>

#include "characters/character.h"

extern CharacterModel* player1Selection;  // only their spec is used
extern CharacterModel* player2Selection;
extern CharacterModel* previewCharacter;

// The three idle clips of the preview: frames, time scale, all looping.
struct PreviewClip {
    float firstFrame, lastFrame, timeScale;
};
constexpr int kPreviewClipCount = 3;
extern const PreviewClip kPreviewClips[kPreviewClipCount];

// Both selections at random and the preview from player 1's; false when
// memory ran out (the error has been shown).
bool CreatePlayerSelections();
void FreePlayerSelections();  // the preview too

// The customise items by the selected item (1..6): step the skin tone,
// head, top, bottom or weapon with Up/Enter (forward) and Down (back), or
// randomise; then the preview shows the result.
void CustomizeSelection(uint32_t key, CharacterModel& selection);
void RandomizeSelection(CharacterModel& selection);
void CopySelection(CharacterModel& destination, const CharacterModel& source);
void ValidateSelection(CharacterModel& selection);
void RebuildPreview(const CharacterModel& selection);
void StartPreviewAnimation();
int RandomPreviewAnimation();  // 0..2
