// The sky: stars, the sun or moon and the cloud layer, all centred on the
// eye so they look infinitely far away, and behind everything else.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <new>

#include "assets/ms3d_model.h"
#include "assets/pack_contract.h"
#include "assets/texture.h"
#include "math/random.h"
#include "core/error_report.h"
#include "world/camera.h"
#include "world/scenery.h"
#include "world/sky.h"
#include "world/world.h"

// Builds, advances and draws the sky around the eye. InitSky fills the star pool, makes the cloud
// texture and then compiles the cloud display list, in that order. Each frame DrawSky updates and
// draws the stars with the sun or moon, then moves the clouds and draws them through a shifted
// texture matrix. The pool, wind, offset and list are globals shared by these steps, and a null
// pool or zero list means that part is skipped.
Star* stars = nullptr;
Vec3 windDirection(0, 1, 0);
float cloudOffset[2] = {0, 0};
uint32_t cloudList = 0;

namespace {

constexpr int kCloudModelId = 133;
constexpr float kCloudModelScale = 12.0f;
constexpr float kStarSize = 0.3f;
constexpr float kFirstStarDistance = 70.0f;
constexpr float kStarDistance = 80.0f;
constexpr float kWindDegreesPerSecond = 2.0f;
constexpr float kCloudDrift = 0.01f;
constexpr float kDimClouds = 0.6f;  // at night and in rain

const float kCorners[4][3] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
const float kTexCoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// The sky sits at the far end of the depth range and writes no depth: it
// shows wherever nothing nearer was drawn, whenever it is drawn.
void BeginFarDepth() {
    // Every fragment gets depth exactly 1, so under a less-or-equal test it passes where the
    // buffer still holds its cleared 1 and fails behind anything nearer.
    glDepthRange(1, 1);
    glDepthMask(GL_FALSE);
}

void EndFarDepth() {
    glDepthRange(0, 1);
    glDepthMask(GL_TRUE);
}

// Turns a vertical vector by three random whole-degree angles. Neither the rotation nor the
// mirroring of y changes its length, so the point stays at `distance`.
Vec3 RandomSkyPoint(float distance) {
    Vec3 p(0, distance, 0);
    const float rx = static_cast<float>(Rand() % 360);
    const float ry = static_cast<float>(Rand() % 360);
    const float rz = static_cast<float>(Rand() % 360);
    RotateByEuler(p, rx, ry, rz);
    if (p.y < 0) p.y = -p.y;  // above the horizon
    return p;
}

// Gives 1.0 to 10.9 in steps of 0.1. It serves as a starting brightness that falls by 1 a second:
// a star given 5.5 stays at full opacity for 4.5 seconds, then fades over the last one.
float ShineTime() { return (Rand() % 100) * 0.1f + 1.0f; }

// A shallow 30-sided cone over the eye, the shape of the program's cloud
// model, for when that model is missing or damaged.
void DrawFallbackCloudDome() {
    constexpr int kSides = 30;
    // With the scale of 12 the apex stands 24.84 above the eye, and the rim is 120 out and 0.6 up.
    constexpr float kApex = 2.07f * kCloudModelScale;
    constexpr float kRim = 10.0f * kCloudModelScale;
    constexpr float kRimHeight = 0.05f * kCloudModelScale;
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f(0, -1, 0);
    glTexCoord2f(0.5f, 0.5f);
    glVertex3f(0, kApex, 0);
    // Runs from 30 down to 0 inclusive, 31 rim points, because the last must repeat the first
    // angle to close the fan.
    for (int i = kSides; i >= 0; --i) {  // faces down, towards the eye
        const double a = 2 * M_PI * i / kSides;
        const float x = static_cast<float>(std::cos(a)), z = static_cast<float>(std::sin(a));
        glTexCoord2f(0.5f + 0.5f * x, 0.5f + 0.5f * z);
        glVertex3f(kRim * x, kRimHeight, kRim * z);
    }
    glEnd();
}

void DrawCloudGeometry() {
    PlatformModule* program = PlatformProgramModule();
    uint32_t size = 0;
    const uint8_t* bytes = LoadResourceBytes(program, kCloudModelId, kResourceModel, &size);
    Ms3dModel* model = new (std::nothrow) Ms3dModel();
    if (model == nullptr) {
        ShowError("Unable to allocate memory!");
        // The list being compiled then holds no geometry, but CompileCloudList still closes it.
        return;
    }
    const char* error = nullptr;
    if (bytes != nullptr && model->LoadFromMemory(bytes, size, &error)) {
        model->Scale(kCloudModelScale);
        model->DrawAll();
    } else {
        fprintf(stderr, "sky: cloud model %d %s, using a plain dome\n", kCloudModelId,
                bytes == nullptr ? "is missing" : "does not read");
        DrawFallbackCloudDome();
    }
    delete model;
}

void CompileCloudList() {
    cloudList = glGenLists(1);
    // Zero means GL had no list to give; DrawSky tests for it and leaves the clouds out.
    if (cloudList == 0) return;
    glNewList(cloudList, GL_COMPILE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    // The list records the texture name held at this moment, not the table slot, so a new name in
    // the slot needs the list compiled again.
    glBindTexture(GL_TEXTURE_2D, TextureTable[SlotClouds]);
    DrawCloudGeometry();
    glDisable(GL_BLEND);
    glEndList();
}

// `size` is a half-width: the corners lie at -1 and 1, so 0.3 gives a quad 0.6 across.
void BillboardCorner(const Matrix4& r, const Vec3& centre, float size, int c) {
    const Vec3 offset = RotateVector(r, Vec3(kCorners[c][0], kCorners[c][1], kCorners[c][2]));
    const Vec3 p = centre + offset * size;
    glTexCoord2fv(kTexCoords[c]);
    glVertex3f(p.x, p.y, p.z);
}

void DrawStarsAndSun() {
    const Matrix4 r = BasisTowards(cameraTarget, cameraEye);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    BeginFarDepth();
    if (!isDaylight) {
        glBindTexture(GL_TEXTURE_2D, TextureTable[SlotStar]);
        glBegin(GL_QUADS);
        for (int i = 0; i < kStarCount; ++i) {
            const Star& star = stars[i];
            const Vec3 w = cameraEye + star.position;
            if (star.brightness <= 0 || !SphereInFrustum(w, kStarSize)) continue;
            const float b = star.brightness;
            // GL clamps colours to 1, so opacity is full from brightness 1 upwards. At 0.5 the
            // star is (0.375, 0.375, 1) at half opacity.
            glColor4f(0.75f * b, 0.75f * b, 1, b);
            for (int c = 0; c < 4; ++c) BillboardCorner(r, w, kStarSize, c);
        }
        glEnd();
    }
    const Vec3 sun = cameraEye + sunPosition;
    if (SphereInFrustum(sun, sunSize)) {
        const uint32_t picture = currentScene != nullptr && currentScene->moonTexture != 0
                                     ? currentScene->moonTexture
                                     : TextureTable[skyPictureSlot];
        glBindTexture(GL_TEXTURE_2D, picture);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        for (int c = 0; c < 4; ++c) BillboardCorner(r, sun, sunSize, c);
        glEnd();
    }
    EndFarDepth();
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

void DrawClouds(double dt) {
    MoveClouds(dt);
    glPushMatrix();
    BeginFarDepth();
    glTranslatef(cameraEye.x, cameraEye.y, cameraEye.z);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Texture coordinates become 2 * (coordinate + offset). A whole unit of offset is thus two
    // whole repeats, and the wrap in MoveClouds causes no visible jump while the texture repeats.
    glScalef(2, 2, 2);
    glTranslatef(cloudOffset[0], cloudOffset[1], 0);
    glMatrixMode(GL_MODELVIEW);
    const float shade = (!isDaylight || isRaining) ? kDimClouds : 1.0f;
    glColor4f(shade, shade, shade, 1);
    // The layer is seen from below; whichever way its model winds, it shows.
    // Clouds carry their own light: the scene light would shade the dome's
    // underside dark.
    const bool culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glCallList(cloudList);
    glEnable(GL_LIGHTING);
    if (culling) glEnable(GL_CULL_FACE);
    // The texture matrix is reset so later textured drawing is not shifted, and modelview is made
    // current again before the pop, which must match the push above.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    EndFarDepth();
    glColor4f(1, 1, 1, 1);
    glPopMatrix();
}

float WrapUnit(float v) {
    if (v > 1) v -= 1;
    if (v < 0) v += 1;
    return v;
}

}  // namespace

void InitSky() {
    // Releases an earlier sky first, so building again does not leak its pool, texture or list.
    FreeSky();
    // 1. The stars.
    stars = new (std::nothrow) Star[kStarCount];
    if (stars == nullptr) {
        ShowError("Error allocating memory!");
        return;
    }
    for (int i = 0; i < kStarCount; ++i) {
        stars[i].position = RandomSkyPoint(kFirstStarDistance);
        stars[i].brightness = ShineTime();
        stars[i].rate = -1;
    }
    // 2, 3. The cloud picture.
    cloudSharpness = 0.05f;
    // A cover from 50 to 79, read when the texture is generated.
    cloudCover = Rand() % 30 + 50;
    GenerateCloudTexture(SlotClouds, 32, 512);
    // 4. The cloud layer.
    CompileCloudList();
}

void FreeSky() {
    if (cloudList != 0) glDeleteLists(cloudList, 1);
    cloudList = 0;
    if (TextureTable[SlotClouds] != 0) {
        GLuint name = TextureTable[SlotClouds];
        glDeleteTextures(1, &name);
        TextureTable[SlotClouds] = 0;
    }
    delete[] stars;
    stars = nullptr;
}

void UpdateStars(double dt) {
    if (isDaylight || stars == nullptr) return;  // by day their brightness freezes
    for (int i = 0; i < kStarCount; ++i) {
        Star& star = stars[i];
        star.brightness += static_cast<float>(star.rate * dt);
        if (star.brightness < 0) {
            // The star is moved only once its brightness is below zero, when it is not drawn, so
            // the jump is unseen.
            star.position = RandomSkyPoint(kStarDistance);  // it moves and fades in
            star.rate = 1;
        } else if (star.brightness >= 1 && star.rate > 0) {
            // Only a rising star gets a new shine time. Without the rate test, a fading star still
            // above 1 would be renewed every frame and never go out.
            star.brightness = ShineTime();
            star.rate = -1;
        }
    }
}

void MoveClouds(double dt) {
    // At 2 degrees a second the wind turns full circle in 180 seconds of game time.
    RotateByEuler(windDirection, 0, 0, static_cast<float>(kWindDegreesPerSecond * dt));
    cloudOffset[0] = WrapUnit(static_cast<float>(cloudOffset[0] + windDirection.x * dt * kCloudDrift));
    cloudOffset[1] = WrapUnit(static_cast<float>(cloudOffset[1] + windDirection.y * dt * kCloudDrift));
}

void DrawSky(double dt) {
    glDisable(GL_FOG);
    if (stars != nullptr) {
        UpdateStars(dt);
        DrawStarsAndSun();
    }
    // Fog is on again for the clouds, and stays on for the see-through arena groups that DrawWorld
    // draws next.
    glEnable(GL_FOG);
    if (cloudsEnabled && cloudList != 0) DrawClouds(dt);
}
