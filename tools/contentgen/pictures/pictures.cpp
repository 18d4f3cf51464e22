// The program's pictures: the brightness-alpha effect and sky pictures, the
// maker's logo, the title picture, the dialogs' product pictures and the two
// icons. Each is painted in full colour and stored at the depth its loader
// expects; everything is deterministic.
#include "pictures/pictures.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "formats/bmp_writer.h"
#include "formats/png_writer.h"
#include "pictures/font_files.h"
#include "generators.h"

namespace {

enum class Storage { Grey8, Rgb24 };

struct PictureEntry {
    int id;
    int width, height;
    Storage storage;
    bool (*paint)(Canvas&);
};

// Sizes and depths are the ones the loaders and dialogs rely on.
const PictureEntry kPictures[] = {
    {106, 32, 32, Storage::Grey8, PaintSplatBlot},
    {126, 256, 256, Storage::Grey8, PaintSun},
    {127, 256, 256, Storage::Grey8, PaintMoon},
    {128, 8, 8, Storage::Grey8, PaintStarSpot},
    {129, 128, 128, Storage::Grey8, PaintShadowBlob},
    {130, 3072, 32, Storage::Grey8, PaintFlatFont},
    {134, 1024, 1024, Storage::Rgb24, PaintMakerLogo},
    {138, 512, 256, Storage::Rgb24, PaintTitle},
    // 236 x 95 dialog units at the dialog font's 1.5 and 1.625 pixels a unit.
    {199, 354, 154, Storage::Rgb24, PaintSettingsPicture},
    {103, 354, 154, Storage::Rgb24, PaintLauncherPicture},
};

struct IconEntry {
    int id;
    const char* desktopName;  // the icon's name in the desktop's icon theme
    bool (*paint)(IconPicture&);
    std::string (*svg)();
};
constexpr int kIconSize = 64;
const IconEntry kIcons[] = {
    {100, "scuffler", PaintProgramIcon, ProgramIconSvg},
    {102, "scuffler-launcher", PaintLauncherIcon, LauncherIconSvg},
};
// The desktop's icon theme gets every icon at these sizes, each painted at
// its own size rather than scaled.
constexpr int kThemeIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (WriteFileBytes(path, bytes)) return true;
    std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
    return false;
}

bool WritePicture(const std::string& folder, const PictureEntry& entry) {
    Canvas canvas(entry.width, entry.height);
    if (!entry.paint(canvas)) {
        std::fprintf(stderr, "contentgen: picture %d could not be painted\n", entry.id);
        return false;
    }
    RgbImage image = ToImage(canvas);
    std::string path = folder + "/bitmap_" + std::to_string(entry.id) + ".bmp";
    return Write(path, entry.storage == Storage::Grey8 ? EncodeBmp8Grey(image) : EncodeBmp24(image));
}

// Icon colours are stored unpremultiplied: the painter's colour at partly
// covered pixels has been blended over black, so it is divided back out.
bool PaintIconRgba(const IconEntry& entry, int size, std::vector<uint8_t>* rgba) {
    IconPicture icon(size, size);
    if (!entry.paint(icon)) return false;
    RgbImage image = ToImage(icon.colour);
    rgba->assign(size_t(size) * size * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float a = Clamp01(icon.alpha.At(x, y));
            const uint8_t* p = image.At(x, y);
            uint8_t* out = &(*rgba)[(size_t(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) out[c] = a > 0 ? uint8_t(std::min(255.0f, p[c] / a + 0.5f)) : 0;
            out[3] = uint8_t(a * 255.0f + 0.5f);
        }
    return true;
}

bool WriteIcon(const std::string& folder, const IconEntry& entry) {
    std::vector<uint8_t> rgba;
    if (!PaintIconRgba(entry, kIconSize, &rgba)) return false;
    std::string path = folder + "/icon_" + std::to_string(entry.id) + ".bmp";
    return Write(path, EncodeBmp32(kIconSize, kIconSize, rgba));
}

// hicolor/<n>x<n>/apps/<name>.png, the layout of the desktop's icon theme.
bool WriteThemeIcons(const std::string& outDir, const IconEntry& entry) {
    for (int size : kThemeIconSizes) {
        std::vector<uint8_t> rgba;
        if (!PaintIconRgba(entry, size, &rgba)) return false;
        std::string folder = outDir + "/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        if (!MakeFolders(folder)) return false;
        std::vector<uint8_t> png = EncodePngRgba(size, size, rgba);
        if (png.empty() || !Write(folder + "/" + entry.desktopName + ".png", png)) return false;
    }
    std::string scalable = outDir + "/icons/hicolor/scalable/apps";
    std::string svg = entry.svg();
    return MakeFolders(scalable) &&
           Write(scalable + "/" + entry.desktopName + ".svg", std::vector<uint8_t>(svg.begin(), svg.end()));
}

}  // namespace

bool GeneratePictures(const std::string& outDir) {
    // All fonts up front: a machine without one learns which package to
    // install before any picture is half made.
    std::string fontError;
    if (!CheckFontFiles(SCUFFLER_FONT_DIR, &fontError)) {
        std::fprintf(stderr, "%s\n", fontError.c_str());
        return false;
    }
    std::string folder = outDir + "/program";
    if (!MakeFolders(folder)) return false;
    for (const PictureEntry& entry : kPictures)
        if (!WritePicture(folder, entry)) return false;
    for (const IconEntry& entry : kIcons)
        if (!WriteIcon(folder, entry) || !WriteThemeIcons(outDir, entry)) return false;
    return true;
}
