// Drawing a match after its step: the fight camera on real time, the
// sound listener at the camera, the world and both fighters.
#pragma once

// `stencil`: the window has a stencil buffer (the HIGH shadows need one).
void DrawMatch(double realDelta, bool stencil);
// Its two halves: the fight camera on real time, which ends with the view
// loaded; and the scene under that view.
void UpdateMatchCamera(double realDelta);
// The camera's goals and eased step for this frame with no view loaded
// (a headless run); false without two posed fighters.
bool AimMatchCamera(double realDelta);
// What the fight camera sees of a fighter.
struct CameraFighter;
class Fighter;
CameraFighter CameraViewOf(const Fighter& f);
void DrawMatchScene(bool stencil);
