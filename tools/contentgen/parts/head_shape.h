// The shared head: a loft of horizontal slices from the neck seam to the
// crown with the face carved into it (sockets, nose, mouth, chin), plus the
// analytic surface the features and the hair are placed on.
#pragma once

#include "parts/part_builder.h"

constexpr int kHeadPoints = 20;
extern const Vec3 kHeadCentre;

// Angle around the head (0 = front, +pi/2 = her left) of head ring point k;
// denser over the face.
float HeadAngle(int k);
// The skin surface at angle theta and height y (features included).
Vec3 HeadPoint(float theta, float y);
// The outward direction of the head surface there, roughly.
Vec3 HeadOutward(float theta, float y);
// Height range of the skull's slices.
constexpr float kHeadBottomY = 3.46f, kCrownY = 3.995f;
// The z of the face surface in front of (x, y).
float FaceZ(float x, float y);

struct FaceStyle {
    float jaw = 1.0f;     // width of the lower face
    float nose = 1.0f;    // nose size
    float cheeks = 1.0f;  // cheekbone width
    float eyeSize = 1.0f;
    float lips = 1.0f;    // fullness
    float browArch = 0.0f;
};

// Neck, skull and face (material 0), eyes (1), lids (0 and 4 at the lash
// line), lips (2), teeth (3), brows (4). Sets the face style for HeadPoint.
void BuildHeadBase(PartBuilder& b, const FaceStyle& style);

// Texture regions of the head pack image shared by every head model.
extern const UvRect kHairUv, kBandUv, kLashUv, kBrowUv, kShadowUv;
