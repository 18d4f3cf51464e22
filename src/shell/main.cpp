// The screensaver program. Its arguments become the one command-line text
// that decides how it runs: settings dialog, screensaver, preview or game.
#include "shell/entry.h"

int main(int argc, char** argv) {
    char commandLine[1024];
    JoinArguments(argc, argv, commandLine, sizeof commandLine);
    return WinMain(commandLine);
}
