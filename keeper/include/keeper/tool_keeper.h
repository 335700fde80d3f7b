// Keeps a current yt-dlp and the Deno it runs its JavaScript with in the
// user's data folder. An install downloads beside the kept copy, checks
// the file, asks it for its version and only then renames it into place,
// so a kill at any moment leaves the old copy, the new one or none, never
// a part; a lock file keeps two program instances from installing at
// once. Runs on a worker thread; nothing here touches a window.
#ifndef KEEPER_TOOL_KEEPER_H
#define KEEPER_TOOL_KEEPER_H

#include <chrono>
#include <string>

#include "keeper/release_addresses.h"
#include "keeper/release_fetch.h"

enum class KeptTool { kYtdlp, kDeno };

// $XDG_DATA_HOME/brisko-clip-fetcher/tools (~/.local/share/...); on
// Windows %LOCALAPPDATA%\Brisko Clip Fetcher\tools. Made when missing;
// empty when there is no data folder.
std::string KeptToolsDir();
std::string KeptToolPath(const std::string& folder, KeptTool tool);

struct InstallRequest {
  std::string folder;
  YtdlpChannel channel = YtdlpChannel::kStable;
  ProxySettings proxy;
  FetchLimits limits;
  // A new copy that does not answer "--version" within this is refused.
  std::chrono::milliseconds versionTimeLimit{60000};
  FetchProgress progress;  // of the large file; false cancels
};

enum class InstallStatus {
  kInstalled,  // a new copy is in place
  kCurrent,    // the kept copy is the release's: nothing was downloaded
  kRefused,    // failed or not trusted: the old copy stays in use
  kBusy,       // another instance is installing
  kCancelled,
};

struct InstallResult {
  InstallStatus status = InstallStatus::kRefused;
  std::string version;  // of the copy in place after the install
  std::string problem;  // one line, for a refused install
};

InstallResult InstallYtdlp(const InstallRequest& request);
InstallResult InstallDeno(const InstallRequest& request,
                          const DenoRelease& release = PinnedDeno());

// Removes what a killed install left behind; a no-op while another
// instance installs.
void RecoverKeptTools(const std::string& folder);

// The first line a program prints for "--version"; empty when it does not
// run, ends with an error or takes longer than timeLimit.
std::string AskVersion(const std::string& program,
                       std::chrono::milliseconds timeLimit);

#endif
