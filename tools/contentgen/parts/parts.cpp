// The parts domain: the program's skin texture set and the head, top and
// bottom packs. Setting SCUFFLER_PART_SHEETS to a folder also renders
// contact sheets of the parts there, for looking at them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/bmp_writer.h"
#include "generators.h"
#include "parts/catalogue.h"
#include "parts/heads.h"
#include "parts/sheets.h"

namespace {

// Reports the failed path on stderr; the false result makes GenerateParts stop.
bool WriteBitmap(const std::string& path, const RgbImage& image) {
    if (WriteFileBytes(path, EncodeBmp24(image))) return true;
    std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
    return false;
}

bool WriteModel(const std::string& path, Ms3dFile model) {
    if (WriteFileBytes(path, EncodeMs3d(model))) return true;
    std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
    return false;
}

// The style number means something different for each kind of part: it goes to the head builder as
// it is and is cast to the matching enum for tops and bottoms.
Ms3dFile BuildPackModel(const PartPackContent& pack, const PackModel& model) {
    switch (pack.kind) {
        case HeadPart: return BuildHeadModel(model.style);
        case TopPart: return BuildTopModel(TopStyle(model.style));
        default: return BuildBottomModel(BottomStyle(model.style));
    }
}

}  // namespace

// Stops at the first failure and leaves the files written so far in place.
bool GenerateParts(const std::string& outDir) {
    for (const ProgramBitmap& bitmap : SkinTextureSet())
        if (!WriteBitmap(outDir + "/program/bitmap_" + std::to_string(bitmap.id) + ".bmp", bitmap.paint())) return false;

    for (const PartPackContent& pack : PartPacks()) {
        std::string folder = outDir + "/packs/" + pack.name;
        if (!MakeFolders(folder)) return false;
        for (const PackModel& model : pack.models)
            if (!WriteModel(folder + "/model_" + std::to_string(model.id) + ".ms3d", BuildPackModel(pack, model))) return false;
        for (const auto& list : pack.texIds)
            for (int id : list) {
                if (!WriteBitmap(folder + "/bitmap_" + std::to_string(id) + ".bmp", PaintPackBitmap(pack, id, false)))
                    return false;
                // The second bitmap takes the next number: id 10 fills bitmap_10 and bitmap_11.
                // Ids in such a pack must therefore leave a gap, or one texture overwrites
                // another.
                if (pack.twoBitmapsPerTexture &&
                    !WriteBitmap(folder + "/bitmap_" + std::to_string(id + 1) + ".bmp", PaintPackBitmap(pack, id, true)))
                    return false;
            }
    }

    // Without the variable the sheets are skipped and the run still succeeds; once it is set, a
    // sheet that fails makes the whole run fail.
    if (const char* sheets = std::getenv("SCUFFLER_PART_SHEETS"))
        if (!MakeFolders(sheets) || !RenderPartSheets(sheets)) return false;
    return true;
}
