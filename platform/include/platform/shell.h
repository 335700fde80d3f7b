// What the program needs of the desktop: the user's documents and data
// folders, its own executable, one folder level, and showing a folder in the
// file manager. Paths are UTF-8 with '/' on POSIX systems.
#ifndef PLATFORM_SHELL_H
#define PLATFORM_SHELL_H

#include <string>
#include <vector>

namespace platform {

// The user's documents folder; empty when there is none to be found.
std::string DocumentsDir();

// The folder where programs keep the user's own data that is no document:
// $XDG_DATA_HOME, else ~/.local/share; on Windows the local application
// data folder. Empty when there is none to be found.
std::string UserDataDir();

// The full path of the running executable; empty when unknown.
std::string ExecutablePath();

// The running program's arguments after its name as the system handed
// them over, bytes that need not be text (Linux). On Windows, where
// arguments are always text, none.
std::vector<std::string> StartArgumentBytes();

// Creates one folder level; false when it was not created (it exists
// already, or cannot be made).
bool MakeOneDir(const std::string& path);

// Shows the folder in the desktop's file manager, without waiting for it.
// The path is handed over as one argument, never through a shell.
bool ShowFolder(const std::string& path);

}  // namespace platform

#endif
