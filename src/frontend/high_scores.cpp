// The high-score table, its file and the name entry.
#include "frontend/high_scores.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "platform/platform.h"

HighScoreEntry highScores[kHighScoreCount];
int32_t entrySlot = -1;
int32_t lettersTyped = 0;
bool highScoresChanged = false;

bool showTable = false;
float tableAlpha = 0;
float tableTimer = 10;

namespace {

constexpr const char* kPlaceholderName = "---";

// The cycle's times, in seconds of game time.
constexpr float kFirstShowDelay = 10;
constexpr float kShownSeconds = 20;
constexpr float kShownWhileNamingSeconds = 30;
constexpr float kHiddenSeconds = 120;

constexpr uint32_t kKeyEnter = 13, kKeyEscape = 27, kKeyA = 65, kKeyZ = 90;

}  // namespace

// A build tree or a copy in a folder of the user's own keeps the scores
// beside its data; an installed copy keeps them per user.
void HighScoreFilePath(char* out, size_t size) {
    std::string folder = settings.dataPath;
    if (!PlatformIsUsersOwnFolder(settings.dataPath)) {
        char userFolder[kMaxPath] = {};
        PlatformUserDataFolder(userFolder, sizeof userFolder);
        folder = userFolder;
    }
    std::string path = folder + kHighScoreFileName;
    std::snprintf(out, size, "%s", path.c_str());
}

void LoadHighScores() {
    char path[kMaxPath];
    HighScoreFilePath(path, sizeof path);
    uint8_t bytes[kHighScoreFileBytes];
    size_t length = 0;
    // Scores an older version saved in the data folder count until the
    // first save puts them where they now belong.
    std::string beside = std::string(settings.dataPath) + kHighScoreFileName;
    if (!PlatformReadFile(path, bytes, sizeof bytes, &length) &&
        !PlatformReadFile(beside.c_str(), bytes, sizeof bytes, &length))
        length = 0;
    ReadHighScoreRecords(bytes, length, highScores);
}

bool SaveHighScores() {
    char path[kMaxPath];
    HighScoreFilePath(path, sizeof path);
    uint8_t bytes[kHighScoreFileBytes];
    EncodeHighScores(highScores, bytes);
    if (PlatformWriteFileAtomically(path, bytes, sizeof bytes)) return true;
    std::fprintf(stderr, "scuffler: could not save the high scores to %s\n", path);
    return false;
}

void InsertHighScore(int32_t score) {
    entrySlot = -1;
    int place = 0;
    while (place < kHighScoreCount && highScores[place].score >= score) ++place;
    if (place == kHighScoreCount) return;
    for (int i = kHighScoreCount - 1; i > place; --i) highScores[i] = highScores[i - 1];
    std::memset(highScores[place].name, 0, sizeof highScores[place].name);
    std::memcpy(highScores[place].name, kPlaceholderName, 3);
    highScores[place].score = score;
    entrySlot = place;
    lettersTyped = 0;
    highScoresChanged = true;
}

void CloseNameEntry() {
    if (entrySlot >= 0 && entrySlot < kHighScoreCount) highScores[entrySlot].name[lettersTyped] = '\0';
    entrySlot = -1;
    lettersTyped = 0;
}

void EnterNameKey(uint32_t key) {
    if (entrySlot < 0 || entrySlot >= kHighScoreCount) return;
    if (key >= kKeyA && key <= kKeyZ) {
        highScores[entrySlot].name[lettersTyped] = char(key);
        ++lettersTyped;
        if (lettersTyped == 3) CloseNameEntry();
    } else if (key == kKeyEnter || key == kKeyEscape) {
        CloseNameEntry();
    }
}

void UpdateHighScoreCycle(float gameDelta) {
    tableTimer -= gameDelta;
    if (tableTimer < 0) {
        showTable = !showTable;
        if (showTable) {
            tableTimer = entrySlot >= 0 ? kShownWhileNamingSeconds : kShownSeconds;
        } else {
            tableTimer = kHiddenSeconds;
            CloseNameEntry();
        }
    }
    if (showTable) {
        tableAlpha += gameDelta;
        if (tableAlpha >= 1) tableAlpha = 1;
    } else {
        tableAlpha -= gameDelta;
        if (tableAlpha <= 0) tableAlpha = 0;
    }
}

void ResetHighScoreCycle() {
    showTable = false;
    tableAlpha = 0;
    tableTimer = kFirstShowDelay;
}
