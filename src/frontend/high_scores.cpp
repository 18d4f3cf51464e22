// The high-score table, its file and the name entry.
#include "frontend/high_scores.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/file_path.h"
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

// The entries this run put into the table, moving with them; only these
// are merged into the file when it is saved.
bool addedThisRun[kHighScoreCount] = {};

// The cycle's times, in seconds of game time.
constexpr float kFirstShowDelay = 10;
constexpr float kShownSeconds = 20;
constexpr float kShownWhileNamingSeconds = 30;
constexpr float kHiddenSeconds = 120;

constexpr uint32_t kKeyEnter = 13, kKeyEscape = 27, kKeyA = 65, kKeyZ = 90;

}  // namespace

bool HighScoreFilePath(char* out, size_t size) {
    const char* folder = settings.dataPath;
    char userFolder[kMaxPath] = {};
    if (!PlatformIsFolderWritable(settings.dataPath)) {
        PlatformUserDataFolder(userFolder, sizeof userFolder);
        folder = userFolder;
    }
    return JoinPath(out, size, folder, kHighScoreFileName);
}

void LoadHighScores() {
    for (bool& added : addedThisRun) added = false;
    char path[kMaxPath];
    uint8_t bytes[kHighScoreFileBytes];
    size_t length = 0;
    if (!HighScoreFilePath(path, sizeof path) || !PlatformReadFile(path, bytes, sizeof bytes, &length)) length = 0;
    ReadHighScoreRecords(bytes, length, highScores);
}

namespace {

// The first place a score takes in a table, best first (a tie goes
// below), or kHighScoreCount when it takes none.
int PlaceFor(const HighScoreEntry table[kHighScoreCount], int32_t score) {
    int place = 0;
    while (place < kHighScoreCount && table[place].score >= score) ++place;
    return place;
}

// Puts an entry into its place; the last entry drops out.
int PlaceEntry(HighScoreEntry table[kHighScoreCount], bool added[kHighScoreCount], const HighScoreEntry& entry) {
    int place = PlaceFor(table, entry.score);
    if (place == kHighScoreCount) return place;
    for (int i = kHighScoreCount - 1; i > place; --i) {
        table[i] = table[i - 1];
        if (added != nullptr) added[i] = added[i - 1];
    }
    table[place] = entry;
    return place;
}

// Another game may have saved since this one read the file: its entries
// stay, and the ones this run added take their places among them.
size_t MergeAddedEntries(const uint8_t* current, size_t length, uint8_t* out, size_t capacity, void*) {
    if (capacity < size_t(kHighScoreFileBytes)) return 0;
    HighScoreEntry merged[kHighScoreCount];
    ReadHighScoreRecords(current, length, merged);
    for (int i = 0; i < kHighScoreCount; ++i)
        if (addedThisRun[i]) PlaceEntry(merged, nullptr, highScores[i]);
    EncodeHighScores(merged, out);
    return kHighScoreFileBytes;
}

}  // namespace

bool SaveHighScores() {
    char path[kMaxPath];
    if (!HighScoreFilePath(path, sizeof path)) return false;  // said so already
    if (PlatformMergeFileLocked(path, kHighScoreFileBytes, MergeAddedEntries, nullptr)) {
        for (bool& added : addedThisRun) added = false;  // they are in the file now
        return true;
    }
    std::fprintf(stderr, "scuffler: could not save the high scores to %s\n", path);
    return false;
}

void InsertHighScore(int32_t score) {
    entrySlot = -1;
    HighScoreEntry entry = {};
    std::memcpy(entry.name, kPlaceholderName, 3);
    entry.score = score;
    int place = PlaceEntry(highScores, addedThisRun, entry);
    if (place == kHighScoreCount) return;
    addedThisRun[place] = true;
    entrySlot = place;
    lettersTyped = 0;
    highScoresChanged = true;
}

void CloseNameEntry() {
    if (entrySlot >= 0 && entrySlot < kHighScoreCount) {
        // With nothing typed the place keeps its placeholder: a blank name
        // would read as a score nobody made.
        if (lettersTyped > 0)
            highScores[entrySlot].name[lettersTyped] = '\0';
        else
            std::memcpy(highScores[entrySlot].name, kPlaceholderName, 4);
    }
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
