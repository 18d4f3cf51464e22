// Placeholder until this domain's content exists.
#include "generators.h"

bool GenerateParts(const std::string&) { return true; }
