// Contact sheets of the parts, rendered with the content preview: whole
// fighters at the size a player sees them, head close-ups, every colourway
// of every pack, and fighters bent at the joints to look for tearing.
#pragma once

#include <string>

bool RenderPartSheets(const std::string& folder);
