// The one window of the program and its GL context: class registration,
// creation in the game, full-screen, screensaver and preview styles, the
// optional display-mode switch, and the 3D projection.
#pragma once

#include "shell/app_globals.h"
#include "world/camera.h"

bool RegisterWindowClass(const Application* application);
void UnregisterWindowClass(const Application* application);
// True only when the window and a current GL context both exist.
bool CreateGlWindow(GlWindow* window);
void DestroyGlWindow(GlWindow* window);
// Applies the display mode of the settings; true when nothing needs to change.
bool ChangeScreenResolution(GlWindow* window);
// Viewport, 45 degree perspective (near 0.5, far 150), identity model-view.
void ReshapeViewport(int width, int height);

constexpr double kFieldOfView = kCameraFieldOfView;
constexpr double kNearPlane = kCameraNearPlane;
constexpr double kFarPlane = kCameraFarPlane;
