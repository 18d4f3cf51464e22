// Drawing a match after its step: the fight camera on real time, the
// sound listener at the camera, the world and both fighters.
#pragma once

// `stencil`: the window has a stencil buffer (the HIGH shadows need one).
void DrawMatch(double realDelta, bool stencil);
// Its two halves: the fight camera on real time, which ends with the view
// loaded; and the scene under that view.
void UpdateMatchCamera(double realDelta);
void DrawMatchScene(bool stencil);
