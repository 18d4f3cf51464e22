// scuffler-launcher: edits the game settings and starts the game.
#include "launcher_dialog.h"
#include "platform/platform.h"

// A dialog that could not be shown (no display) has said why on standard
// error and fails; OK and Cancel are normal ends.
int main() {
    int code = RunLauncherDialog();
    return code < 0 ? 1 : PlatformDialogExitCode(code);
}
