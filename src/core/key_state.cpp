#include "core/key_state.h"

uint32_t* keys = nullptr;
