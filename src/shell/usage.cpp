// The help and version texts of the command line.
#include "shell/usage.h"

#ifndef SCUFFLER_VERSION
// This must be a quoted string, because PrintVersion joins it to the literals around it. A build
// that defines the version as a bare 0.1.0 would not compile.
#define SCUFFLER_VERSION "unknown"
#endif

// The caller picks the stream, which stays open afterwards. The text is written by hand, so a
// change to the modes, options, file locations or exit codes has to be repeated here.
void PrintUsage(FILE* out) {
    // The lines are adjacent literals that the compiler joins into one string, so they take no
    // commas between them. fputs adds no line break, hence the \n in each, and gives a percent
    // sign no special meaning.
    std::fputs(
        "Usage: scuffler [/c | /s | /p WINDOW | /R]\n"
        "       scuffler --root [HOST OPTIONS]\n"
        "       scuffler --window-id ID [HOST OPTIONS]\n"
        "       scuffler --help | --version\n"
        "\n"
        "Scuffler 3D: a 3D fighting screensaver that is also an arcade fighting game.\n"
        "A leading '/' or '-' is optional and the letters may be of either case.\n"
        "\n"
        "Modes:\n"
        "  (none), /c          the screensaver settings dialog\n"
        "  /s                  the full-screen screensaver; input ends it, Space starts the game\n"
        "  /p WINDOW           the small preview drawn inside that X11 window\n"
        "  /R                  the game (any other letter too), full screen or windowed\n"
        "                      as the launcher's settings say\n"
        "  --root              the screensaver for a host such as xscreensaver, drawn on\n"
        "                      XSCREENSAVER_WINDOW or else the root window\n"
        "  --window-id ID      the same, drawn into the X11 window ID (decimal or 0x hex)\n"
        "  -h, --help          this text\n"
        "  --version           the version\n"
        "\n"
        "Host options, after --root or --window-id, replace the screensaver settings:\n"
        "  --no-sound, --sound            sound effects\n"
        "  --no-gore, --gore              blood and severed heads\n"
        "  --no-wobbles, --wobbles        hair and body physics\n"
        "  --shadows low|medium|high      shadow detail\n"
        "  --slow-motion never|always|random\n"
        "\n"
        "Files:\n"
        "  $XDG_CONFIG_HOME/Quernwick/Scuffler3D.reg\n"
        "                      the settings of the game and of the screensaver\n"
        "                      (~/.config when XDG_CONFIG_HOME is unset)\n"
        "  $XDG_DATA_HOME/scuffler/hiscore.s3d\n"
        "                      the high scores of an installed copy\n"
        "                      (~/.local/share when XDG_DATA_HOME is unset); a build tree\n"
        "                      or a copy in a folder of your own keeps them in gamedata/\n"
        "  gamedata/           content packs beside the program, else those of the install\n"
        "\n"
        "Exit status: 0 after a normal end, 1 when the program could not run\n"
        "(no display, no OpenGL window, missing data).\n",
        out);
}

// The first line holds just the program name and version, so it reads "scuffler unknown" when the
// build names no version.
void PrintVersion(FILE* out) {
    // No comma may stand between these literals, or the second would become an argument of its own
    // to fputs.
    std::fputs("scuffler " SCUFFLER_VERSION "\n"
               "Scuffler 3D Interactive Screensaver\n",
               out);
}
