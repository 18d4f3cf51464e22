// The arena's light, fog and sky colour, and the place of the sun or moon.
#include <GL/gl.h>

#include <cmath>

#include "assets/texture.h"
#include "math/random.h"
#include "world/scenery.h"
#include "world/world.h"

// Turns day or night and rain into a sky colour, matching fog and OpenGL light settings. SetSky
// chooses the colour, places the sun or moon at random and derives lightPosition from it.
// ApplyLight uploads that position later, and the planar shadows read the same variable. The
// fighter fill is a second light, GL_LIGHT1, switched on and off around the drawing that needs it.
Vec3 lightPosition(0, 10, 4);
Vec3 sunPosition(0, 0, -kSunDistance);
float sunSize = 4.0f;
float skyColour[3] = {0.5f, 0.5f, 1.0f};
int32_t skyPictureSlot = SlotMoon;

namespace {

constexpr float kDayDiffuse = 1.0f;
constexpr float kDimDiffuse = 0.65f;  // night or rain
constexpr float kSpecular = 0.3f;
constexpr float kDaySky[3] = {0.5f, 0.5f, 1.0f};
constexpr float kNightSky[3] = {0.0f, 0.0f, 0.0f};
constexpr float kLightDistance = 40.0f;
// The fill comes from above and behind the eye, in eye space, so it lights
// whatever side of a fighter the camera sees; weaker at night and in rain,
// as the sun is.
constexpr float kFillShare = 0.5f;  // of the sun's diffuse strength
// The last component is 0, so OpenGL takes this as a direction, with no falloff over distance.
const GLfloat kFillFromEye[4] = {0.35f, 0.6f, 1.0f, 0.0f};

}  // namespace

float LightDiffuse(uint32_t daylight, bool raining) {
    return (daylight == 0 || raining) ? kDimDiffuse : kDayDiffuse;
}

// OpenGL transforms the position by the modelview matrix in force at this call, so a world-space
// lightPosition needs the camera's view loaded first.
void ApplyLight() {
    const float d = LightDiffuse(isDaylight, isRaining);
    const GLfloat ambient[4] = {0, 0, 0, 0};
    const GLfloat diffuse[4] = {d, d, d, 1};
    const GLfloat specular[4] = {kSpecular, kSpecular, kSpecular, 1};
    const GLfloat position[4] = {lightPosition.x, lightPosition.y, lightPosition.z, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

void SetFog(const float colour[3]) {
    const GLfloat fogColour[4] = {colour[0], colour[1], colour[2], 1};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fogColour);
    glFogf(GL_FOG_START, kFogStart);
    glFogf(GL_FOG_END, kFogEnd);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
}

void PlaceSun() {
    // Starting again from a fixed point keeps the rotations of successive calls from adding up.
    sunPosition = Vec3(0, 0, -kSunDistance);
    const int azimuth = Rand() % 360;
    const int elevation = isDaylight ? Rand() % 50 + 10 : Rand() % 35 + 5;
    RotateByEuler(sunPosition, static_cast<float>(elevation), static_cast<float>(azimuth), 0);
    sunSize = (Rand() % 60) * 0.1f + 4.0f;
}

// Lifts a low sun so that the light does not come in flat. For a direction of (0, 0.5, -0.866), m
// is 0.866 and y is below it, so y becomes 1.299 and the result is about (0, 52, -34.6). A zero
// vector skips the division and comes back as zero.
Vec3 LightFromSun(const Vec3& sun) {
    Vec3 light = sun;
    const double length = Length(sun);
    if (length != 0) light = sun * (1.0 / length);
    const float m = std::fmax(std::fabs(light.x), std::fabs(light.z));
    if (light.y < m) light.y = 1.5f * m;
    return light * kLightDistance;
}

void SetSky(uint32_t daylight) {
    // Must be stored before PlaceSun runs, which picks its range of elevations by it.
    isDaylight = daylight;
    const float* colour = daylight ? kDaySky : kNightSky;
    skyPictureSlot = daylight ? SlotSun : SlotMoon;
    for (int i = 0; i < 3; ++i) skyColour[i] = colour[i];
    glClearColor(skyColour[0], skyColour[1], skyColour[2], 0);
    SetFog(skyColour);
    PlaceSun();
    lightPosition = LightFromSun(sunPosition);
}

void ApplyEyeLight() {
    glPushMatrix();
    glLoadIdentity();
    // Replaces the light derived from the sun, for the shadows as well, until lightPosition is set
    // again.
    lightPosition = Vec3(0, 10, 4);
    ApplyLight();
    glPopMatrix();
}

void BeginFighterFill() {
    const float d = kFillShare * LightDiffuse(isDaylight, isRaining);
    const GLfloat none[4] = {0, 0, 0, 1};
    const GLfloat diffuse[4] = {d, d, d, 1};
    glPushMatrix();
    // With the identity loaded the direction stays in eye space; the camera's matrix would turn it
    // with the view.
    glLoadIdentity();
    glLightfv(GL_LIGHT1, GL_POSITION, kFillFromEye);
    glPopMatrix();
    glLightfv(GL_LIGHT1, GL_AMBIENT, none);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT1, GL_SPECULAR, none);
    glEnable(GL_LIGHT1);
}

void EndFighterFill() { glDisable(GL_LIGHT1); }
