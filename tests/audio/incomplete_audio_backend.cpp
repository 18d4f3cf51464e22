// A back end that lacks most of its operations: only the first is there.
#include "audio/audio_backend_contract.h"

AUDIO_EXPORT int32_t AudioInit(int32_t, uint32_t, uint32_t, void*) { return 1; }
