// The flat picture on top of the 3D scene, in a virtual 1024 x 768 space:
// the black fade, the logo splash and the loading pictures. The banners,
// the HUD, the tables and the menus join it with the front end.
#pragma once

void DrawOverlay();
// "Loading..." during a transition; needs the fonts, so it draws nothing
// until they exist.
void DrawLoadingText();

constexpr float kOverlayWidth = 1024.0f;
constexpr float kOverlayHeight = 768.0f;
