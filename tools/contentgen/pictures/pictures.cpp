// The program's pictures: the brightness-alpha effect and sky pictures, the
// maker's logo, the title picture, the dialogs' product pictures and the two
// icons. Each is painted in full colour and stored at the depth its loader
// expects; everything is deterministic.
#include "pictures/pictures.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "formats/bmp_writer.h"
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
    bool (*paint)(IconPicture&);
};
constexpr int kIconSize = 64;
const IconEntry kIcons[] = {
    {100, PaintProgramIcon},
    {102, PaintLauncherIcon},
};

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
bool WriteIcon(const std::string& folder, const IconEntry& entry) {
    IconPicture icon(kIconSize, kIconSize);
    if (!entry.paint(icon)) return false;
    RgbImage image = ToImage(icon.colour);
    std::vector<uint8_t> rgba(size_t(kIconSize) * kIconSize * 4);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            float a = Clamp01(icon.alpha.At(x, y));
            const uint8_t* p = image.At(x, y);
            uint8_t* out = &rgba[(size_t(y) * kIconSize + x) * 4];
            for (int c = 0; c < 3; ++c) out[c] = a > 0 ? uint8_t(std::min(255.0f, p[c] / a + 0.5f)) : 0;
            out[3] = uint8_t(a * 255.0f + 0.5f);
        }
    std::string path = folder + "/icon_" + std::to_string(entry.id) + ".bmp";
    return Write(path, EncodeBmp32(kIconSize, kIconSize, rgba));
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
        if (!WriteIcon(folder, entry)) return false;
    return true;
}
