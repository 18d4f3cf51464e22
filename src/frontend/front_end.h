// The front end as a state of the program: entering it (the menu keys,
// the light, the two players' selections and the preview), a frame of it
// (keys, menu, camera, ring) and leaving it. Starting a match from the
// menus goes through here too, since it leaves the front end.
#pragma once

class CharacterModel;

// The one enter step of the front end; the error of a failed allocation
// has been shown when the selections could not be made.
void EnterFrontEnd();
void LeaveFrontEnd();  // frees the selections and the preview
void UpdateFrontEnd();
void DrawFrontEnd(bool stencil);

// Starts a match from the menus and leaves the front end for it: the
// selections given (null: random parts) and who plays.
void StartMatchFromMenu(const CharacterModel* selection1, bool computer1, const CharacterModel* selection2,
                        bool computer2);
// Sixty seconds without a key: a demo match of both players' selections.
void StartIdleDemoMatch();
