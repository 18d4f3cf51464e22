// Command-line modes. Windows starts screensavers with "/c" (configure),
// "/s" (run), "/p <window>" (preview) and "/a <window>" (change the
// password, which this screensaver has none of: it ends at once); the
// launcher passes "/R" and any other letter means the game. Letters may come with '-' or '/' and blanks.
// Screensaver hosts such as xscreensaver use words instead: "--root" (the
// window in XSCREENSAVER_WINDOW, else the root window) and
// "--window-id <id>", with one dash or two.
#include "shell/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "platform/platform.h"
#include "shell/app_globals.h"

#include "shell/settings_dialog.h"
#include "shell/usage.h"

namespace {

// A dialog that could not be shown must still end the configuration run
// (-1 would start the game instead), as a failure, nothing written.
int RunDialog(bool owned, uint64_t ownerWindow) {
    int result = RunSettingsDialog(owned, ownerWindow);
    return result >= 0 ? result : kDialogNotShown;
}

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '-' || c == '/'; }

// `text` starts with the whole word `word` (followed by a blank or the end).
const char* AfterWord(const char* text, const char* word) {
    size_t length = strlen(word);
    if (strncmp(text, word, length) != 0) return nullptr;
    char next = text[length];
    return next == '\0' || next == ' ' || next == '\t' ? text + length : nullptr;
}

// A window id as hosts write it: decimal, or hexadecimal after "0x".
uint64_t ParseWindowId(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    if (*text < '0' || *text > '9') return 0;
    char* end = nullptr;
    unsigned long long id = strtoull(text, &end, 0);
    return *end == '\0' || *end == ' ' || *end == '\t' ? uint64_t(id) : 0;
}

// What the host's options chose; -1 keeps the screensaver settings' value.
struct HostChoices {
    int soundEffects = -1, gore = -1, wobbles = -1, shadowDetail = -1, slowMotion = -1;
};
HostChoices hostChoices;

struct NamedSwitch {
    const char* name;
    int HostChoices::*choice;
};
constexpr NamedSwitch kHostSwitches[] = {
    {"sound", &HostChoices::soundEffects},
    {"gore", &HostChoices::gore},
    {"wobbles", &HostChoices::wobbles},
};
constexpr const char* kShadowNames[] = {"low", "medium", "high"};         // ShadowDetail order
constexpr const char* kSlowMotionNames[] = {"never", "always", "random"};  // SlowMotion order

const char* NextWord(const char* p, std::string* word) {
    while (IsSkipped(*p)) ++p;
    const char* start = p;
    while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
    word->assign(start, size_t(p - start));
    return p;
}

template <size_t N>
int IndexOf(const std::string& word, const char* const (&names)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (word == names[i]) return int(i);
    return -1;
}

// Words the host adds after the window; unknown ones are left alone.
void ReadHostChoices(const char* p) {
    hostChoices = HostChoices();
    for (std::string word; p = NextWord(p, &word), !word.empty();) {
        bool off = word.compare(0, 3, "no-") == 0;
        std::string name = off ? word.substr(3) : word;
        for (const NamedSwitch& s : kHostSwitches)
            if (name == s.name) hostChoices.*s.choice = off ? 0 : 1;
        if (word == "shadows" || word == "slow-motion") {
            std::string value;
            p = NextWord(p, &value);
            if (word == "shadows") hostChoices.shadowDetail = IndexOf(value, kShadowNames);
            else hostChoices.slowMotion = IndexOf(value, kSlowMotionNames);
        }
    }
}

// Hosted runs: the window must exist, or previewParent stays 0 and the
// start ends as a preview without a window does, saying why: the host's
// log is the only place a user can look. `given` is the id as written (null: none, for want of a screen).
int StartHosted(uint64_t window, const char* given, const char* from) {
    screensaverMode = true;
    hostedMode = true;
    previewParent = window != 0 && PlatformIsWindow(window) ? window : 0;
    if (given == nullptr)
        fprintf(stderr, "scuffler: %s: no screen to draw on (is DISPLAY set?)\n", from);
    else if (window == 0)
        fprintf(stderr, "scuffler: %s: \"%s\" is not a window id (a number, decimal or 0x hexadecimal)\n", from, given);
    else if (previewParent == 0)
        fprintf(stderr, "scuffler: %s: %s is not a window on this display\n", from, given);
    return -1;
}

}  // namespace

uint32_t ParseDecimal(const char* text) {
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + static_cast<uint32_t>(*text - '0');
    return value;
}

void ApplyHostChoices(Settings* s) {
    if (hostChoices.soundEffects >= 0) s->soundEffects = hostChoices.soundEffects != 0;
    if (hostChoices.gore >= 0) s->gore = hostChoices.gore != 0;
    if (hostChoices.wobbles >= 0) s->wobbles = hostChoices.wobbles != 0;
    if (hostChoices.shadowDetail >= 0) s->shadowDetail = hostChoices.shadowDetail;
    if (hostChoices.slowMotion >= 0) s->slowMotion = hostChoices.slowMotion;
}

int ParseCommandLine(const char* commandLine) {
    const char* p = commandLine;
    while (IsSkipped(*p)) ++p;

    // The words every command-line program answers. "h" counts only as a
    // word of its own: "/hx", like any other letter, still picks the game.
    if (AfterWord(p, "help") != nullptr || AfterWord(p, "h") != nullptr) {
        PrintUsage(stdout);
        return 0;
    }
    if (AfterWord(p, "version") != nullptr) {
        PrintVersion(stdout);
        return 0;
    }
    if (const char* rest = AfterWord(p, "root")) {
        const char* host = getenv("XSCREENSAVER_WINDOW");
        ReadHostChoices(rest);
        if (host != nullptr && *host != '\0') return StartHosted(ParseWindowId(host), host, "XSCREENSAVER_WINDOW");
        uint64_t root = PlatformRootWindowId();
        return StartHosted(root, root != 0 ? "the root window" : nullptr, "--root");
    }
    if (const char* rest = AfterWord(p, "window-id")) {
        std::string id;
        ReadHostChoices(NextWord(rest, &id));
        return StartHosted(ParseWindowId(id.c_str()), id.c_str(), "--window-id");
    }

    switch (*p) {
    case '\0':
        return RunDialog(false, 0);
    case 'c':
    case 'C': {
        // Windows passes its settings window as "/c:<number>"; the dialog is
        // modal to it. Without one (or one that is gone) the dialog belongs
        // to the window in the foreground.
        ++p;
        while (*p == ':' || *p == ' ' || *p == '\t') ++p;
        uint64_t owner = ParseDecimal(p);
        return RunDialog(true, owner != 0 && PlatformIsWindow(owner) ? owner : 0);
    }
    case 'a':
    case 'A':
        return 0;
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
