/*
 * Gives the world tests one shared offscreen window and GL context, a known render state for each
 * picture, and a way to check single pixels. EnsureWorldContext has to succeed before anything
 * else here is called. BeginWorldFrame then clears the picture and sets the state, the test loads
 * its view and draws, and ProjectPoint and ReadPixel find and read a spot in the result. Both of
 * these count y from the top, while GL counts it from the bottom.
 */
#include "world_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/platform.h"

namespace {

PlatformWindow* window = nullptr;
bool stencil = false;

}  // namespace

bool EnsureWorldContext() {
    static int state = 0;  // 0 not tried, 1 ready, -1 failed
    if (state == 0) {
        // Marked as failed before trying, so that a failure at either step is remembered and later
        // calls return false without another attempt.
        state = -1;
        PlatformRegisterWindowClass("WorldTests", PlatformDefaultWindowProc);
        window = PlatformCreateWindow("WorldTests", "world", WindowStyleGame, kPictureWidth, kPictureHeight, 0, nullptr);
        if (window != nullptr && PlatformCreateGlContext(window, &stencil)) state = 1;
    }
    return state == 1;
}

bool WorldContextHasStencil() { return stencil; }

void BeginWorldFrame() {
    glViewport(0, 0, kPictureWidth, kPictureHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, double(kPictureWidth) / kPictureHeight, 0.5, 150.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClearStencil(0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

Pixel ReadPixel(int x, int y) {
    unsigned char rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Turns the row over: y = 0, the top, reads GL row 119 of the 120.
    glReadPixels(x, kPictureHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

bool ProjectPoint(const Vec3& w, int* x, int* y) {
    GLdouble model[16], projection[16], wx, wy, wz;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Uses the matrices and viewport in force now, so the view of the picture must still be
    // loaded.
    if (!gluProject(w.x, w.y, w.z, model, projection, viewport, &wx, &wy, &wz)) return false;
    *x = static_cast<int>(wx);
    *y = kPictureHeight - 1 - static_cast<int>(wy);
    return *x >= 0 && *x < kPictureWidth && *y >= 0 && *y < kPictureHeight;
}
