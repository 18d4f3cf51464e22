// Fuzzes the high-score file reader. Whatever the bytes, every name must
// end within its four bytes and hold only drawable characters, scores must
// be zero or more and best first, and the table must read back unchanged
// from the file image it writes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frontend/high_scores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HighScoreEntry table[kHighScoreCount];
    ReadHighScoreRecords(data, size, table);
    for (int i = 0; i < kHighScoreCount; ++i) {
        size_t length = strnlen(table[i].name, sizeof table[i].name);
        if (length > 3) std::abort();
        for (size_t c = 0; c < length; ++c)
            if (table[i].name[c] < 32 || table[i].name[c] > 126) std::abort();
        if (table[i].score < 0) std::abort();
        if (i > 0 && table[i - 1].score < table[i].score) std::abort();
    }
    uint8_t image[kHighScoreFileBytes];
    EncodeHighScores(table, image);
    HighScoreEntry again[kHighScoreCount];
    ReadHighScoreRecords(image, sizeof image, again);
    for (int i = 0; i < kHighScoreCount; ++i)
        if (std::strcmp(table[i].name, again[i].name) != 0 || table[i].score != again[i].score) std::abort();
    return 0;
}
