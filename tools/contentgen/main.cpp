// contentgen <output folder>: writes all generated content.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "generators.h"

bool MakeFolders(const std::string& path) {
    // Makes each parent before its child: "a/b" gives "a", then "a/b". Starting at 1 skips the
    // empty prefix of an absolute path.
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
    // mkdir also fails when a folder already exists, so its result is ignored and this check
    // decides; a plain file at the path gives false.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct Domain {
    const char* name;
    bool (*generate)(const std::string&);
    bool onRequestOnly;  // run only when named
};

static const Domain kDomains[] = {
    {"pictures", GeneratePictures, false},
    {"skeletons", GenerateSkeletons, false},
    {"parts", GenerateParts, false},
    {"sounds", GenerateSounds, false},
    {"arenas", GenerateArenas, false},
    {"fonts", GenerateFonts, false},
    {"listening", GenerateListeningPage, true},
};

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: contentgen <output folder> [domain]\n");
        return 2;
    }
    std::string out = argv[1];
    const char* only = argc > 2 ? argv[2] : nullptr;
    // Creating the subfolder also creates the output folder above it.
    if (!MakeFolders(out + "/program")) {
        std::fprintf(stderr, "contentgen: cannot create %s\n", out.c_str());
        return 1;
    }
    for (const Domain& d : kDomains) {
        // A named domain runs even if it is on request only; without a name, those are skipped.
        if (only ? std::string(only) != d.name : d.onRequestOnly) continue;
        if (!d.generate(out)) {
            std::fprintf(stderr, "contentgen: %s failed\n", d.name);
            return 1;
        }
    }
    return 0;
}
