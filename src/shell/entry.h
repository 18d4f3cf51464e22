// The program's entry logic: mode decision, settings, single instance,
// window class and the outer loop of window lifetimes.
#pragma once

// Returns the settings dialog's result in configuration mode, 0 after a
// normal run or when another copy was found, -1 when the window class
// cannot be registered or a preview has no valid parent window.
int WinMain(const char* commandLine);

// Joins argv[1..] with single blanks into out, as the command line text. An
// argument that does not fit is left out with all after it; a first argument
// too long for the line is cut to fit instead.
void JoinArguments(int argc, char** argv, char* out, int size);
