// Command-line modes. Windows starts screensavers with "/c" (configure),
// "/s" (run) and "/p <window>" (preview); the launcher passes "/R" and any
// other letter means the game. Letters may come with '-' or '/' and blanks.
#include "shell/command_line.h"

#include "platform/platform.h"
#include "shell/app_globals.h"

#include "shell/settings_dialog.h"

namespace {

// A dialog that could not be shown must still end the configuration run:
// -1 would start the game instead. It ends like Cancel, nothing written.
constexpr int kDialogCancelled = 2;

int RunDialog(bool ownedByForeground) {
    int result = RunSettingsDialog(ownedByForeground);
    return result >= 0 ? result : kDialogCancelled;
}

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '-' || c == '/'; }

}  // namespace

uint32_t ParseDecimal(const char* text) {
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + static_cast<uint32_t>(*text - '0');
    return value;
}

int ParseCommandLine(const char* commandLine) {
    const char* p = commandLine;
    while (IsSkipped(*p)) ++p;

    switch (*p) {
    case '\0':
        return RunDialog(false);
    case 'c':
    case 'C':
        return RunDialog(true);  // a window number after the letter is ignored
    case 's':
    case 'S':
        screensaverMode = true;
        return -1;
    case 'p':
    case 'P': {
        ++p;
        while (*p == ' ' || *p == '\t') ++p;
        uint64_t parent = ParseDecimal(p);
        screensaverMode = true;
        previewMode = true;
        previewParent = parent != 0 && PlatformIsWindow(parent) ? parent : 0;
        return -1;
    }
    default:
        return -1;  // game mode
    }
}
