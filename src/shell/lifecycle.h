// What a window lifetime sets up and tears down: GL state, catalogues,
// character resources and the title picture.
#pragma once

#include <cstdint>

#include "shell/app_globals.h"

bool Initialize(GlWindow* window, uint32_t* keyArray);
void Deinitialize();
