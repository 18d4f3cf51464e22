// scuffler-launcher: edits the game settings and starts the game.
#include "launcher_dialog.h"

int main() { return RunLauncherDialog(); }
