// placeholder
#include "assets/bitmap_reader.h"
