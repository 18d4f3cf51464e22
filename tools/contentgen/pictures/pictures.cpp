// Placeholder until this domain's content exists.
#include "generators.h"

bool GeneratePictures(const std::string&) { return true; }
