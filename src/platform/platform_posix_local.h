// What the POSIX files of the platform layer share among themselves.
// Nothing outside src/platform/ includes this.
#pragma once

#include <string>

// The user's home folder with a trailing '/': $HOME, else the password
// database's entry; empty when neither names one.
std::string HomeFolder();
