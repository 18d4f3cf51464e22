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
constexpr float kHeadBottomY = 3.435f, kCrownY = 3.995f;
// The skull is built up to here; every hairline lies below it.
constexpr float kSkullTopY = 3.94f;
// The z of the face surface in front of (x, y).
float FaceZ(float x, float y);

struct FaceStyle {
    float jaw = 1.0f;     // width of the lower face
    float nose = 1.0f;    // nose size
    float cheeks = 1.0f;  // cheekbone width
    float eyeSize = 1.0f;
    float lips = 1.0f;    // fullness
    float browArch = 0.0f;
    bool ears = false;    // for hairstyles that leave them uncovered
    float chin = 1.0f;    // breadth and prominence of the chin: under 1 pointed, over 1 square
    float brow = 1.0f;    // strength of the brow ridge
    // The eyes: how far each sits out from the rig's eye joint (negative:
    // closer set), the tilt of the lid line (degrees, outer corner up), the
    // open edges of the upper and lower lids over the middle of the eye
    // (degrees of elevation on the eyeball) and how far the edges close in
    // towards the corners (0 round, more is a longer almond).
    float eyeSpread = 0.0f;
    float eyeTilt = 0.0f;
    float lidUpper = 26.0f, lidLower = -30.0f;
    float almond = 0.0f;
};

// Ears sit on the sides of the head at this angle; a hairline that keeps
// them clear rises around them.
constexpr float kEarTheta = 1.68f;
float HairlineClearOfEars(float theta, float hairline);

// Neck, skull and face (material 0), eyes (1), lids (0 and 4 at the lash
// line), lips (2), teeth (3), brows (4). Sets the face style for HeadPoint.
void BuildHeadBase(PartBuilder& b, const FaceStyle& style);

// Texture regions of the head pack image shared by every head model.
// The face region is painted in the pack's skin tone with the make-up and
// the shading of the features, mapped straight on from the front.
extern const UvRect kHairUv, kBandUv, kLashUv, kBrowUv, kFaceUv;
// Where a point of the face lands in kFaceUv (0..1 within the region).
float FaceMapU(float x);
float FaceMapV(float y);
