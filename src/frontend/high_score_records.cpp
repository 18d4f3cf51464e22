// The high-score file's records: 80 bytes, ten entries best first, each
// four bytes of NUL-terminated name and a little-endian signed score. The
// reader lays what it finds over the built-in table and keeps only sound
// records, so any bytes give a table the game can show and save.
#include <cstring>

#include "frontend/high_scores.h"

namespace {

constexpr int32_t kBuiltInScores[kHighScoreCount] = {25000, 20000, 17500, 15000, 12500,
                                                     10000, 7500,  5000,  2500,  1000};
constexpr const char* kBuiltInName = "KIP";

int32_t ReadLittleEndian32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void WriteLittleEndian32(int32_t value, uint8_t* p) {
    uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// A record is sound when its name ends within its four bytes, every
// character before the end is one the flat font draws, and its score is
// not negative.
bool ReadRecord(const uint8_t* record, HighScoreEntry* entry) {
    int length = 0;
    while (length < 4 && record[length] != 0) {
        if (record[length] < 32 || record[length] > 126) return false;
        ++length;
    }
    if (length == 4) return false;
    int32_t score = ReadLittleEndian32(record + 4);
    if (score < 0) return false;
    std::memset(entry->name, 0, sizeof entry->name);
    std::memcpy(entry->name, record, size_t(length));
    entry->score = score;
    return true;
}

// Best first; equal scores keep their order.
void SortBestFirst(HighScoreEntry table[kHighScoreCount]) {
    for (int i = 1; i < kHighScoreCount; ++i) {
        HighScoreEntry moving = table[i];
        int j = i;
        for (; j > 0 && table[j - 1].score < moving.score; --j) table[j] = table[j - 1];
        table[j] = moving;
    }
}

}  // namespace

void ResetHighScores(HighScoreEntry table[kHighScoreCount]) {
    for (int i = 0; i < kHighScoreCount; ++i) {
        std::memset(table[i].name, 0, sizeof table[i].name);
        std::memcpy(table[i].name, kBuiltInName, 3);
        table[i].score = kBuiltInScores[i];
    }
}

void ReadHighScoreRecords(const uint8_t* bytes, size_t size, HighScoreEntry table[kHighScoreCount]) {
    ResetHighScores(table);
    size_t records = size / kHighScoreRecordBytes;
    if (records > size_t(kHighScoreCount)) records = kHighScoreCount;
    for (size_t i = 0; i < records; ++i) {
        HighScoreEntry entry;
        if (ReadRecord(bytes + i * kHighScoreRecordBytes, &entry)) table[i] = entry;
    }
    SortBestFirst(table);
}

void EncodeHighScores(const HighScoreEntry table[kHighScoreCount], uint8_t out[kHighScoreFileBytes]) {
    for (int i = 0; i < kHighScoreCount; ++i) {
        uint8_t* record = out + i * kHighScoreRecordBytes;
        std::memcpy(record, table[i].name, 4);
        record[3] = 0;
        WriteLittleEndian32(table[i].score, record + 4);
    }
}

