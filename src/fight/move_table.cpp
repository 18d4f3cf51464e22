// The fight's fixed tables.
#include "fight/move_table.h"

// Row 0 holds no clip: returning to the stance plays the stance frames with
// a blend (SetMove).
const MoveInfo moveTable[kMoveCount] = {
    // first last  rate   loops  loopF loopL strikeA strikeB points
    {0, 0, 0, false, 0, 0, -1, -1, 0},              // 0 return to stance
    {16, 17, 650, false, 0, 0, -1, -1, 0},          // 1 stance
    {157, 169, 450, true, 161, 169, -1, -1, 0},     // 2 walk towards the opponent
    {170, 182, 450, true, 174, 182, -1, -1, 0},     // 3 walk away
    {183, 191, 400, false, 0, 0, -1, -1, 0},        // 4 evade back and down
    {192, 200, 400, false, 0, 0, -1, -1, 0},        // 5 evade forward and down
    {2, 16, 650, false, 0, 0, 54, 55, 85},          // 6 weapon attack, up
    {17, 31, 650, false, 0, 0, 54, 55, 85},         // 7 weapon attack, forward
    {32, 46, 650, false, 0, 0, 5, 9, 85},           // 8 kick
    {47, 61, 650, false, 0, 0, 54, 55, 75},         // 9 weapon attack, back and up
    {62, 72, 650, false, 0, 0, 16, 46, 125},        // 10 head butt
    {77, 92, 600, true, 81, 89, 54, 55, 50},        // 11 repeating weapon attack
    {92, 114, 650, false, 0, 0, 54, 55, 150},       // 12 heavy swing
    {115, 129, 650, false, 0, 0, 54, 55, 85},       // 13 low weapon attack
    {130, 138, 800, true, 134, 134, -1, -1, 75},    // 14 guard, back and up
    {139, 147, 800, true, 143, 143, -1, -1, 75},    // 15 guard, forward and up
    {148, 156, 650, true, 152, 152, -1, -1, 0},     // 16 guard, down
    {440, 459, 1200, false, 0, 0, -1, -1, 0},       // 17 evade up
    {201, 205, 800, false, 0, 0, -1, -1, 0},        // 18 hit reaction, high
    {206, 210, 800, false, 0, 0, -1, -1, 0},        // 19 hit reaction, low
    {211, 233, 550, false, 0, 0, -1, -1, 0},        // 20 death fall
    {234, 253, 650, false, 0, 0, -1, -1, 0},        // 21 death fall
    {254, 279, 1100, false, 0, 0, -1, -1, 0},       // 22 death fall
    {280, 310, 650, false, 0, 0, -1, -1, 0},        // 23 death fall
    {311, 359, 400, true, 341, 359, -1, -1, 0},     // 24 victory
    {361, 403, 500, true, 391, 403, -1, -1, 0},     // 25 victory
    {405, 438, 300, true, 431, 438, -1, -1, 0},     // 26 victory
};

const MoveRange rangeTable[kMoveCount] = {
    {0, 0},        {1.0f, -1.0f}, {0.75f, -1.0f}, {0.75f, -1.0f}, {1.0f, -1.0f}, {1.0f, -1.0f},
    {1.75f, 2.75f}, {1.5f, 2.75f}, {1.5f, 2.75f}, {2.0f, 3.5f},   {1.0f, 1.5f},  {2.0f, 4.0f},
    {2.0f, 6.0f},  {1.5f, 2.75f}, {1.5f, 2.0f},  {1.5f, 2.0f},   {1.0f, 2.0f},  {0, 0},
    {0, 0},        {0, 0},        {0, 0},        {0, 0},         {0, 0},        {0, 0},
    {1.5f, 0},     {1.5f, 0},     {1.5f, 0},
};

#define NO_ANSWER {-1, -1, -1, -1}
const int32_t answerTable[kMoveCount][4] = {
    NO_ANSWER, NO_ANSWER, NO_ANSWER, NO_ANSWER, NO_ANSWER, NO_ANSWER,
    {15, 5, 16, 4},   // 6
    {15, 5, 15, 5},   // 7
    {5, 5, 3, 3},     // 8
    {14, 5, 17, 4},   // 9
    {16, 17, 16, 4},  // 10
    {14, 5, 5, 3},    // 11
    {13, 13, 16, 16}, // 12
    {5, 5, 17, 3},    // 13
    NO_ANSWER, NO_ANSWER, NO_ANSWER, NO_ANSWER, NO_ANSWER, NO_ANSWER, NO_ANSWER,
    NO_ANSWER, NO_ANSWER, NO_ANSWER, NO_ANSWER, NO_ANSWER, NO_ANSWER,
};
#undef NO_ANSWER
