// Folder searches match names against patterns such as "*.pk4" the same way
// on every system: '*' any run of characters, '?' any one, letters without
// regard to case.
#pragma once

bool MatchesFilePattern(const char* name, const char* pattern);
