// The table of the ten best one-player scores: its built-in default, the
// 80-byte file it is kept in, the name entry after a lost game and the
// timer that fades the table in and out during demo matches.
//
// The file lives in the data folder when that folder is writable, else in
// the user's data folder. It is outside input: records that do not hold a
// drawable name and a score of zero or more are not taken, and the table
// is kept best first, so whatever the file holds the table stays sound.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kHighScoreCount = 10;
constexpr int kHighScoreRecordBytes = 8;
constexpr int kHighScoreFileBytes = kHighScoreCount * kHighScoreRecordBytes;
constexpr const char* kHighScoreFileName = "hiscore.s3d";

struct HighScoreEntry {
    char name[4];  // up to three characters and a NUL
    int32_t score;
};

extern HighScoreEntry highScores[kHighScoreCount];
extern int32_t entrySlot;      // the position being named, or -1
extern int32_t lettersTyped;
extern bool highScoresChanged;

// The display cycle of demo matches.
extern bool showTable;
extern float tableAlpha;
extern float tableTimer;  // seconds of game time

// The table as it is without a file.
void ResetHighScores(HighScoreEntry table[kHighScoreCount]);
// Lays the records of a file image over the built-in table: the first
// records replace the first entries, a record that is not sound keeps the
// built-in entry in its place, and the result is sorted best first.
void ReadHighScoreRecords(const uint8_t* bytes, size_t size, HighScoreEntry table[kHighScoreCount]);
// The file image of a table.
void EncodeHighScores(const HighScoreEntry table[kHighScoreCount], uint8_t out[kHighScoreFileBytes]);

// Where the file is read and written; false (with a line on standard
// error) when that path does not fit, and then no file is read or written.
bool HighScoreFilePath(char* out, size_t size);
void LoadHighScores();
// Saves as two games running at once need it: under a lock, the file is
// read again and the entries this run added are merged into what it holds
// now. False (with a line on standard error) when it could not be written.
bool SaveHighScores();

// A lost one-player game: the score takes its place in the table when it
// beats an entry, and the name entry opens there.
void InsertHighScore(int32_t score);
// A key press (virtual-key code) while a name is being entered.
void EnterNameKey(uint32_t key);
// Closes an open name entry with the letters typed so far; with none it
// keeps the "---" placeholder.
void CloseNameEntry();
// A game controller names the entry too: up and down pick the letter
// shown in the next place, the button takes it, the back button closes
// the entry. Buttons held when the entry opens count only once released
// and pressed again. Once a frame while the demo shows the table.
void UpdateNameEntryFromGamepad();
// Steps the fade-in and fade-out timer of demo matches by game time.
void UpdateHighScoreCycle(float gameDelta);
// A demo match entered through a state change starts the cycle afresh.
void ResetHighScoreCycle();
