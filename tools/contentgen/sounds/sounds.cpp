// Placeholder until this domain's content exists.
#include "generators.h"

bool GenerateSounds(const std::string&) { return true; }
