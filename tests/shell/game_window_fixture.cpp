/*
 * Fills both records before registering the class, then creates the window only if that succeeded;
 * the window record keeps pointers to application and keyArray.
 */
#include "game_window_fixture.h"

#include "shell/gl_window.h"

bool OpenGameWindow(Application& application, GlWindow& window, uint32_t keyArray[256]) {
    application.module = PlatformProgramModule();
    application.className = kGameClassName;
    window.keys = keyArray;
    window.application = &application;
    window.title = kWindowTitle;
    window.width = 1024;
    window.height = 768;
    return RegisterWindowClass(&application) && CreateGlWindow(&window);
}
