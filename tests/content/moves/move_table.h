// The fight's move and range tables, as the fight reads them: which frames
// each move plays, how fast, where holding moves loop, which joints strike,
// and the distances at which the fighters use them.
#pragma once

struct MoveRow {
    int first, last;
    double rate;
    bool loops;
    int loopFirst, loopLast;
    int strikeA, strikeB;
    float keepAway, reach;
};

// Row 0 (return to stance) has no clip of its own.
constexpr MoveRow kMoves[27] = {
    {16, 17, 650, false, 0, 0, -1, -1, 0, 0},         {16, 17, 650, false, 0, 0, -1, -1, 1.0f, -1},
    {157, 169, 450, true, 161, 169, -1, -1, 0.75f, -1}, {170, 182, 450, true, 174, 182, -1, -1, 0.75f, -1},
    {183, 191, 400, false, 0, 0, -1, -1, 1.0f, -1},   {192, 200, 400, false, 0, 0, -1, -1, 1.0f, -1},
    {2, 16, 650, false, 0, 0, 54, 55, 1.75f, 2.75f},  {17, 31, 650, false, 0, 0, 54, 55, 1.5f, 2.75f},
    {32, 46, 650, false, 0, 0, 5, 9, 1.5f, 2.75f},    {47, 61, 650, false, 0, 0, 54, 55, 2.0f, 3.5f},
    {62, 72, 650, false, 0, 0, 16, 46, 1.0f, 1.5f},   {77, 92, 600, true, 81, 89, 54, 55, 2.0f, 4.0f},
    {92, 114, 650, false, 0, 0, 54, 55, 2.0f, 6.0f},  {115, 129, 650, false, 0, 0, 54, 55, 1.5f, 2.75f},
    {130, 138, 800, true, 134, 134, -1, -1, 1.5f, 2.0f}, {139, 147, 800, true, 143, 143, -1, -1, 1.5f, 2.0f},
    {148, 156, 650, true, 152, 152, -1, -1, 1.0f, 2.0f}, {440, 459, 1200, false, 0, 0, -1, -1, 0, 0},
    {201, 205, 800, false, 0, 0, -1, -1, 0, 0},       {206, 210, 800, false, 0, 0, -1, -1, 0, 0},
    {211, 233, 550, false, 0, 0, -1, -1, 0, 0},       {234, 253, 650, false, 0, 0, -1, -1, 0, 0},
    {254, 279, 1100, false, 0, 0, -1, -1, 0, 0},      {280, 310, 650, false, 0, 0, -1, -1, 0, 0},
    {311, 359, 400, true, 341, 359, -1, -1, 1.5f, 0}, {361, 403, 500, true, 391, 403, -1, -1, 1.5f, 0},
    {405, 438, 300, true, 431, 438, -1, -1, 1.5f, 0},
};

// The body joints the hit test looks for, in the order it tries them:
// neck, head, eyer, spine1..5, pelvis, legupperr, legupperl, leglowerr, leglowerl.
constexpr int kTargetJoints[13] = {15, 16, 46, 10, 11, 12, 13, 14, 1, 3, 2, 5, 4};

// The preview skeleton's still pose and idle loops.
struct PreviewClip {
    int first, last;
    double rate;
};
constexpr PreviewClip kPreviewIdles[3] = {{28, 40, 250}, {2, 26, 100}, {42, 60, 200}};
