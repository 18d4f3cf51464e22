// The resource lookup of the model and sound readers: the bytes of one
// resource of a loaded module, straight from where the module maps them.
#include "assets/ms3d_model.h"

const uint8_t* LoadResourceBytes(PlatformModule* module, int id, const char* typeName, uint32_t* sizeOut) {
    uint32_t size = 0;
    const void* bytes = PlatformFindResource(module, typeName, id & 0xFFFF, &size);
    if (bytes == nullptr) return nullptr;
    if (sizeOut != nullptr) *sizeOut = size;
    return static_cast<const uint8_t*>(bytes);
}
