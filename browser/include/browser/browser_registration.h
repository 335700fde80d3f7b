// Which browsers may start the host: the host manifests they read, written
// for each browser family, where each browser looks for them (per user:
// files on Linux; files named in the registry on Windows; system-wide on
// Linux: what the package installs), and whether a browser is connected.
// Window-free.
#ifndef BROWSER_BROWSER_REGISTRATION_H
#define BROWSER_BROWSER_REGISTRATION_H

#include <string>
#include <vector>

namespace nativehost {

enum class BrowserFamily { kChromium, kFirefox };

struct KnownBrowser {
  std::string name;  // "Firefox", "Chromium", …
  BrowserFamily family;
  // The browser's own folders for this user: it is installed when one of
  // them exists (Firefox keeps its profiles in ~/.mozilla/firefox, or,
  // installed since version 143, in the desktop's configuration folder).
  std::vector<std::string> profileFolders;
  // Linux: the folders where it reads the user's and the system's host
  // manifests. Windows: the key below HKEY_CURRENT_USER whose subkey
  // names the manifest.
  std::string userHosts;
  std::string systemHosts;
  std::string registryKey;
};

// Whether one of the browser's profile folders exists.
bool IsInstalled(const KnownBrowser& browser);

// The browsers this user may have, their folders below this user's home
// and configuration folders (Linux) or application data (Windows).
std::vector<KnownBrowser> KnownBrowsers();

// The host manifest for a family, naming the host program at hostPath
// (absolute; on Windows it may be relative to the manifest).
std::string HostManifest(BrowserFamily family, const std::string& hostPath);

// The file name of a manifest in a browser's folder, and of one kept with
// the other family's beside the program (Windows).
std::string ManifestFileName();
std::string ManifestFileName(BrowserFamily family);

enum class Connection { kNotInstalled, kNotConnected, kConnected };

// Connected: a manifest the browser reads for this user names a host
// program that exists.
Connection ConnectionOf(const KnownBrowser& browser);

// Writes this user's manifest, naming hostPath, for every installed
// browser; on Windows the manifests go into manifestFolder. The names of
// the browsers now connected, and of those that could not be.
struct ConnectOutcome {
  std::vector<std::string> connected;
  std::vector<std::string> failed;
};
ConnectOutcome ConnectBrowsers(const std::string& hostPath,
                               const std::string& manifestFolder);

// What the settings show: "Connected: Firefox, Chromium. Not connected:
// Vivaldi." and a sentence for each browser whose sandbox (Snap, Flatpak)
// keeps the host out; "No browser found." when there is none.
std::string DescribeConnections();

// The program named stem in the running program's folder (".exe" added
// on Windows): the host beside the program, the program beside the host.
std::string SiblingProgram(const std::string& stem);

// The system-wide manifests (Linux), below root, naming hostPath: what
// the package installs.
bool WriteSystemManifests(const std::string& root, const std::string& hostPath);

}  // namespace nativehost

#endif
