// PNG files, for looking at generated content outside the engine (contact
// sheets, previews). 8-bit RGB or RGBA, no interlacing; each row takes the
// PNG filter that suits it best and the image data is deflated with zlib.
// An empty result means zlib failed (out of memory).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/bmp_writer.h"

std::vector<uint8_t> EncodePng(const RgbImage& image);
// rgba: R, G, B, A per pixel, top row first.
std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba);

bool WritePng(const std::string& path, const RgbImage& image);
