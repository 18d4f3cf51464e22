// scuffler-viewer: looking at the fighters' content.
//
//   scuffler-viewer [--data DIR] batch [OUT]          contact sheet and clip strip
//   scuffler-viewer [--data DIR] check [OUT]          every clip with every part combination
//   scuffler-viewer [--data DIR] window [OUT]         interactive, needs a display
//   scuffler-viewer [--data DIR] model FILE|program ID OUT.png [SCALE]
//   scuffler-viewer [--data DIR] part FILE MODEL_ID FRAME OUT.png [SKELETON]
//   scuffler-viewer [--data DIR] clip SPEC CLIP FRAMES OUT.png [nophysics] [closeup]
//   scuffler-viewer [--data DIR] scene ARENA WEATHER SHOT DETAIL OUT.png [CLIP SECONDS]
//   scuffler-viewer [--data DIR] arenas [OUT]          arena sheet and one sheet per arena
//   scuffler-viewer [--data DIR] fight [OUT.png [N]]   a real bout in every arena (or arena N), seven moments each
//
// SPEC is the fifteen numbers of a character description separated by
// commas; CLIP indexes the viewer's clip list (0..25 moves 1..26, 26..28
// the preview clips). Pictures default to the build's review folder.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/ms3d_model.h"
#include "characters/character_draw.h"
#include "characters/pose.h"
#include "platform/platform.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "viewer.h"

namespace {

constexpr int kPictureWidth = 320, kPictureHeight = 480;

int Usage() {
    std::fprintf(stderr,
                 "usage: scuffler-viewer [--data DIR] batch|check|window [OUT]\n"
                 "       scuffler-viewer [--data DIR] model FILE|program ID OUT.png [SCALE]\n"
                 "       scuffler-viewer [--data DIR] part FILE MODEL_ID FRAME OUT.png [SKELETON]\n"
                 "       scuffler-viewer [--data DIR] clip SPEC CLIP FRAMES OUT.png [nophysics] [closeup]\n"
                 "       scuffler-viewer [--data DIR] fight [OUT.png [ARENA]]\n");
    return 2;
}

PlatformModule* OpenModule(const char* name) {
    if (std::strcmp(name, "program") == 0) return PlatformProgramModule();
    std::string path = name;
    if (path.find('/') == std::string::npos) path = std::string(settings.dataPath) + path;
    return PlatformLoadModule(path.c_str());
}

void CloseModule(PlatformModule* module) {
    if (module != PlatformProgramModule()) PlatformFreeModule(module);
}

// Frames a box of model space from the front and a little to the side.
void FrameBox(Vec3 lo, Vec3 hi) {
    const Vec3 centre = (lo + hi) * 0.5;
    const double size = std::fmax(Length(hi - lo), 0.5);
    BeginPicture(kPictureWidth, kPictureHeight, centre + Vec3(0.35f, 0.25f, 1.0f) * (size * 1.6), centre);
}

int FirstPackMaterial(const char* file) {
    const char* dot = std::strrchr(file, '.');
    if (!dot) return 0;
    if (std::strcmp(dot, ".pk0") == 0) return 4;
    if (std::strcmp(dot, ".pk1") == 0 || std::strcmp(dot, ".pk2") == 0) return 2;
    return 0;
}

bool ParseSpec(const char* text, CharacterSpec& spec) {
    int32_t* fields = &spec.skinTone;
    for (int i = 0; i < 15; ++i) {
        char* end = nullptr;
        fields[i] = static_cast<int32_t>(std::strtol(text, &end, 10));
        if (end == text || (i < 14 && *end != ',') || (i == 14 && *end != 0)) return false;
        text = end + 1;
    }
    return true;
}

}  // namespace

// Any model resource, untextured, in model space at the given scale.
int RunModelCommand(int argc, char** argv) {
    if (argc < 3) return Usage();
    PlatformModule* module = OpenModule(argv[0]);
    if (!module) {
        std::fprintf(stderr, "scuffler-viewer: cannot load %s\n", argv[0]);
        return 1;
    }
    Ms3dModel model;
    const bool loaded = model.Load(module, std::atoi(argv[1]));
    if (loaded) {
        model.Scale(argc > 3 ? static_cast<float>(std::atof(argv[3])) : kCharacterScale);
        model.PrepareSkeleton();
        if (model.jointCount > 0) model.ToModelSpace();
    }
    Vec3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (int v = 0; v < model.vertexCount; ++v) {
        const float* p = model.vertices[v].position;
        lo = Vec3(std::fmin(lo.x, p[0]), std::fmin(lo.y, p[1]), std::fmin(lo.z, p[2]));
        hi = Vec3(std::fmax(hi.x, p[0]), std::fmax(hi.y, p[1]), std::fmax(hi.z, p[2]));
    }
    if (model.vertexCount == 0) lo = hi = Vec3();
    FrameBox(lo, hi);
    glDisable(GL_TEXTURE_2D);
    model.DrawAll();
    const bool saved = loaded && SavePng(argv[2], ReadPicture(kPictureWidth, kPictureHeight));
    CloseModule(module);
    return saved ? 0 : 1;
}

// One part model driven by a skeleton, posed at a frame.
int RunPartCommand(int argc, char** argv) {
    if (argc < 4) return Usage();
    PlatformModule* module = OpenModule(argv[0]);
    if (!module) {
        std::fprintf(stderr, "scuffler-viewer: cannot load %s\n", argv[0]);
        return 1;
    }
    const int skeleton = argc > 4 ? std::atoi(argv[4]) : 0;
    CharacterModel model;
    model.skeleton = &skeletons[skeleton < 0 || skeleton >= kSkeletonCount ? 0 : skeleton];
    model.poses = new JointPose[model.skeleton->jointCount];
    for (int j = 0; j < model.skeleton->jointCount; ++j) model.poses[j].parent = model.skeleton->joints[j].parent;
    model.head = new PartMesh();
    settings.wobbles = false;
    const bool built = BuildPartMesh(*model.head, module, std::atoi(argv[1]), 0, kCharacterScale, FirstPackMaterial(argv[0]));
    CloseModule(module);
    if (!built) {
        FreeCharacter(model);
        return 1;
    }
    const double frame = std::atof(argv[2]);
    SetAnimation(model, 0, model.skeleton->totalFrames, 1000, false, false);
    scaledDelta = frame / model.skeleton->framesPerSecond;
    UpdatePose(model);
    BeginPicture(kPictureWidth, kPictureHeight, Vec3(2.2f, 2.6f, 6.5f), Vec3(0, 2.0f, 0));
    DrawCharacter(model);
    const bool saved = SavePng(argv[3], ReadPicture(kPictureWidth, kPictureHeight));
    FreeCharacter(model);
    return saved ? 0 : 1;
}

// A character playing one clip, as a strip of evenly spaced frames.
bool HasOption(int argc, char** argv, int from, const char* option) {
    for (int i = from; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

int RunClipCommand(int argc, char** argv) {
    if (argc < 4) return Usage();
    CharacterSpec spec;
    const int clip = std::atoi(argv[1]), frames = std::atoi(argv[2]);
    if (!ParseSpec(argv[0], spec) || clip < 0 || clip >= kViewerClipCount || frames < 1 || frames > 64) return Usage();
    const ViewerClip& c = kViewerClips[clip];
    const bool closeUp = HasOption(argc, argv, 4, "closeup");
    CharacterModel model;
    if (!BuildViewerCharacter(model, spec, c.skeleton, !HasOption(argc, argv, 4, "nophysics"))) {
        FreeCharacter(model);
        return 1;
    }
    // Start from the settled stance, as a fighter does.
    PlayClipFor(model, kViewerClips[0], 0.5);
    const int w = kPictureWidth / 2, h = kPictureHeight / 2;
    RgbImage strip(w * frames, h);
    SetAnimation(model, c.firstFrame, c.lastFrame, c.rate, c.loops, false);
    const double length = ClipSeconds(c);
    double t = 0;
    scaledDelta = 1.0 / 60;
    for (int f = 0; f < frames; ++f) {
        const double at = frames > 1 ? length * f / (frames - 1) : 0;
        for (; t < at; t += scaledDelta) UpdatePose(model);
        // The close-up follows the head joint.
        const Vec3 head = MatrixTranslation(model.poses[JointHead].absolute);
        if (closeUp)
            BeginPicture(w, h, head + Vec3(0.9f, 0.1f, 2.2f), head + Vec3(0, -0.3f, 0));
        else
            BeginPicture(w, h, Vec3(2.2f, 2.6f, 6.5f), Vec3(0, 2.0f, 0));
        DrawCharacter(model);
        Blit(strip, ReadPicture(w, h), f * w, 0);
    }
    FreeCharacter(model);
    return SavePng(argv[3], strip) ? 0 : 1;
}

int main(int argc, char** argv) {
    std::string data = SCUFFLER_DATA_DIR;
    int a = 1;
    if (a + 1 < argc && std::strcmp(argv[a], "--data") == 0) {
        data = argv[a + 1];
        a += 2;
    }
    if (a >= argc) return Usage();
    const std::string command = argv[a++];
    const bool interactive = command == "window";
    if (interactive && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "scuffler-viewer: the window needs a display\n");
        return 1;
    }
    if (!StartViewer(data.c_str(), interactive, 960, 720)) return 1;
    const std::string out = a < argc ? argv[a] : SCUFFLER_REVIEW_DIR;
    int result = 2;
    if (command == "batch") result = RunBatch(out);
    else if (command == "check") result = RunChecks(out);
    else if (interactive) result = RunInteractive(out);
    else if (command == "model") result = RunModelCommand(argc - a, argv + a);
    else if (command == "part") result = RunPartCommand(argc - a, argv + a);
    else if (command == "clip") result = RunClipCommand(argc - a, argv + a);
    else if (command == "scene") result = RunSceneCommand(argc - a, argv + a);
    else if (command == "arenas") result = RunArenaSheet(argc - a, argv + a);
    else if (command == "fight") result = RunFightStrip(argc - a, argv + a);
    else Usage();
    StopViewer();
    return result;
}
