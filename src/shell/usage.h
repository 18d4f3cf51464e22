// What `scuffler --help` and `scuffler --version` print.
#pragma once

#include <cstdio>

// The modes, the options a screensaver host may pass and the files the
// program reads and writes.
void PrintUsage(FILE* out);
// "scuffler 0.1.0" and a line naming the game.
void PrintVersion(FILE* out);
