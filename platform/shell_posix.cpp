#include <limits.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/shell.h"

extern char** environ;

namespace platform {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs, with $HOME expanded;
// empty when the file does not name one.
std::string XdgDocumentsDir(const std::string& home) {
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::ifstream dirs(config + "/user-dirs.dirs");
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  for (std::string line; std::getline(dirs, line);) {
    if (line.compare(0, key.size(), key) != 0) continue;
    const size_t end = line.find('"', key.size());
    if (end == std::string::npos) return "";
    std::string value = line.substr(key.size(), end - key.size());
    if (value.compare(0, 5, "$HOME") == 0) {
      value = home + value.substr(5);
    }
    // A documents folder equal to home means "none" to the desktop.
    const bool usable = !value.empty() && value[0] == '/' && value != home &&
                        value != home + "/";
    return usable ? value : "";
  }
  return "";
}

}  // namespace

std::string DocumentsDir() {
  const std::string home = Environment("HOME");
  if (home.empty()) return "";
  std::string documents = XdgDocumentsDir(home);
  if (documents.empty()) documents = home + "/Documents";
  // Desktops create this folder, bare systems may not have it; the user
  // folders below it need it.
  mkdir(documents.c_str(), 0755);
  return documents;
}

std::string UserDataDir() {
  const std::string data = Environment("XDG_DATA_HOME");
  // A relative value is invalid and to be ignored.
  if (!data.empty() && data[0] == '/') return data;
  const std::string home = Environment("HOME");
  return home.empty() ? "" : home + "/.local/share";
}

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : "";
}

std::vector<std::string> StartArgumentBytes() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> arguments;
  for (std::string argument; std::getline(file, argument, '\0');) {
    arguments.push_back(argument);
  }
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return arguments;
}

bool MakeOneDir(const std::string& path) {
  return mkdir(path.c_str(), 0777) == 0;
}

bool ShowFolder(const std::string& path) {
  char program[] = "xdg-open";
  std::string argument = path;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) {
    return false;
  }
  // Reaped in the background: the file manager may outlive the call.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return true;
}

}  // namespace platform
