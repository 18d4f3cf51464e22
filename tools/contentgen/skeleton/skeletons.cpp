// Placeholder until this domain's content exists.
#include "generators.h"

bool GenerateSkeletons(const std::string&) { return true; }
