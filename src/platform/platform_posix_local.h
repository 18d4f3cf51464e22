// What the POSIX files of the platform layer share among themselves.
// Nothing outside src/platform/ includes this.
#pragma once

#include <signal.h>

#include <string>

// The user's home folder with a trailing '/': $HOME, else the password
// database's entry; empty when neither names one.
std::string HomeFolder();

// A save under way in a folder: the folder's lock held, so two copies of
// the program take turns, and the ending signals held back, so a signal
// arriving mid-save waits until the file is whole again.
struct FolderSave {
    int folder = -1;
    sigset_t previousSignals;
};
bool BeginFolderSave(const std::string& folder, FolderSave* save);
void EndFolderSave(FolderSave* save);
