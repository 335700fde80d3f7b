/*
 * Connects browsers to a native messaging host program by writing manifests that name it, and
 * tells which browsers are connected. KnownBrowsers supplies a table of profile folders and
 * registration places that the other functions walk; a browser counts as installed when one of its
 * profile folders exists. Connecting goes through Register and WriteManifest, while ConnectionOf
 * reads back what is registered and checks that the program named there exists. On Windows a
 * registry value points to the manifest; elsewhere the manifest's place and file name are the
 * registration. Nothing is cached: each call looks at the system again.
 */
#include "browser/browser_registration.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>
#ifdef _WIN32
#include <wx/msw/registry.h>
#endif

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "browser/browser_identity.h"
#include "platform/shell.h"
#include "tasks/safe_file.h"

namespace nativehost {
namespace {

using nlohmann::json;

// A variable that is not set gives the same "" as an empty one.
std::string Environment(const char* name) {
  wxString value;
  return wxGetEnv(name, &value) ? value.utf8_string() : "";
}

// Paths are kept as UTF-8 in std::string and converted here for wxWidgets. Text that is not valid
// UTF-8 becomes an empty string.
wxString Wide(const std::string& path) {
  return wxString::FromUTF8(path);
}

// True for a file as well as a folder, since it serves profile folders, manifests and host
// programs alike. An empty path means "none" and is never looked up.
bool Exists(const std::string& path) {
  return !path.empty() && wxFileName::Exists(Wide(path));
}

// The program a manifest names; "" when it is missing or unreadable. A
// relative path is taken from the manifest's folder, as browsers do.
std::string HostNamedIn(const std::string& manifestPath) {
  std::ifstream in(manifestPath, std::ios::binary);
  // With exceptions turned off, a missing file or broken JSON gives a discarded value, which is
  // not an object and ends in "" below.
  const json manifest = json::parse(in, nullptr, false);
  // The order matters: operator[] on a const object is undefined for a key that is not there, so
  // contains must come before it.
  if (!manifest.is_object() || !manifest.contains("path") ||
      !manifest["path"].is_string()) {
    return "";
  }
  wxFileName host(Wide(manifest["path"].get<std::string>()));
  // A manifest /a/b/x.json that names "bin/host" means /a/b/bin/host.
  if (host.IsRelative()) host.MakeAbsolute(wxPathOnly(Wide(manifestPath)));
  return host.GetFullPath().utf8_string();
}

// A manifest left behind after its program was removed does not count as a registration.
bool ManifestNamesAHost(const std::string& manifestPath) {
  return Exists(manifestPath) && Exists(HostNamedIn(manifestPath));
}

bool WriteManifest(const std::string& path, BrowserFamily family,
                   const std::string& hostPath) {
  // Creates the missing parent folders too, and succeeds when the folder is already there.
  if (!wxFileName::Mkdir(wxPathOnly(Wide(path)), wxS_DIR_DEFAULT,
                         wxPATH_MKDIR_FULL)) {
    return false;
  }
  const std::string text = HostManifest(family, hostPath);
  return ReplaceFileSafely(Wide(path), [&text](wxOutputStream& out) {
    return out.WriteAll(text.data(), text.size());
  });
}

#ifdef _WIN32
// Browsers with the same registryKey share one registration: connecting Chrome also connects Brave
// and Vivaldi, and each of them writes the same value again.
wxString RegistryPath(const KnownBrowser& browser) {
  return "HKEY_CURRENT_USER\\" + Wide(browser.registryKey) + "\\" + kHostName;
}

std::string RegisteredManifest(const KnownBrowser& browser) {
  wxRegKey key(RegistryPath(browser));
  wxString value;
  // The empty name reads the key's default value. A missing key or value gives "", which Exists
  // turns down.
  if (!key.Exists() || !key.QueryValue("", value)) return "";
  return value.utf8_string();
}

bool Register(const KnownBrowser& browser, const std::string& hostPath,
              const std::string& manifestFolder) {
  // Manifests of both families lie in this one folder, so the file name carries the family;
  // browsers of one family share a file.
  const std::string manifest =
      manifestFolder + "/" + ManifestFileName(browser.family);
  // The manifest is written first, so the registry is not pointed to it when writing fails.
  if (!WriteManifest(manifest, browser.family, hostPath)) return false;
  wxRegKey key(RegistryPath(browser));
  wxString native = Wide(manifest);
  native.Replace("/", "\\");
  return key.Create() && key.SetValue("", native);
}
#else
std::string RegisteredManifest(const KnownBrowser& browser) {
  // The user's manifest hides the system's whenever it exists, even if the program it names is
  // gone. If neither exists, the path returned is of a missing file, which ConnectionOf reports as
  // not connected.
  const std::string user = browser.userHosts + "/" + ManifestFileName();
  if (Exists(user) || browser.systemHosts.empty()) return user;
  return browser.systemHosts + "/" + ManifestFileName();
}

// The manifest folder goes unused here, as the browser fixes the place; the parameter keeps the
// call in ConnectBrowsers the same on each platform.
bool Register(const KnownBrowser& browser, const std::string& hostPath,
              const std::string&) {
  return WriteManifest(browser.userHosts + "/" + ManifestFileName(),
                       browser.family, hostPath);
}
#endif

// Browsers packed in a sandbox that does not let them start other
// programs, by the folder they keep below home.
std::vector<std::pair<std::string, std::string>> SandboxedBrowsers() {
#ifdef _WIN32
  return {};
#else
  return {{"Firefox (Snap)", "snap/firefox"},
          {"Chromium (Snap)", "snap/chromium"},
          {"Firefox (Flatpak)", ".var/app/org.mozilla.firefox"},
          {"Chromium (Flatpak)", ".var/app/org.chromium.Chromium"},
          {"Chrome (Flatpak)", ".var/app/com.google.Chrome"},
          {"Brave (Flatpak)", ".var/app/com.brave.Browser"}};
#endif
}

std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ", ") + name;
  }
  return text;
}

}  // namespace

// The order of the entries is the order of the names in messages. An empty systemHosts means that
// no system-wide place is used for that browser, and WriteSystemManifests skips it.
std::vector<KnownBrowser> KnownBrowsers() {
  const auto chromium = BrowserFamily::kChromium;
#ifdef _WIN32
  const std::string local = platform::UserDataDir();
  const std::string roaming = Environment("APPDATA");
  const std::string chrome = "Software\\Google\\Chrome\\NativeMessagingHosts";
  // Brave and Vivaldi read Chrome's registrations. The installer writes
  // the same keys for every user.
  return {
      {"Firefox",
       BrowserFamily::kFirefox,
       {roaming + "/Mozilla/Firefox"},
       "",
       "",
       "Software\\Mozilla\\NativeMessagingHosts"},
      {"Chrome",
       chromium,
       {local + "/Google/Chrome/User Data"},
       "",
       "",
       chrome},
      {"Chromium",
       chromium,
       {local + "/Chromium/User Data"},
       "",
       "",
       "Software\\Chromium\\NativeMessagingHosts"},
      {"Edge",
       chromium,
       {local + "/Microsoft/Edge/User Data"},
       "",
       "",
       "Software\\Microsoft\\Edge\\NativeMessagingHosts"},
      {"Brave",
       chromium,
       {local + "/BraveSoftware/Brave-Browser/User Data"},
       "",
       "",
       chrome},
      {"Vivaldi", chromium, {local + "/Vivaldi/User Data"}, "", "", chrome},
  };
#else
  const std::string home = wxGetHomeDir().utf8_string();
  std::string config = Environment("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored like an unset one, so "conf" leads to ~/.config.
  if (config.empty() || config[0] != '/') config = home + "/.config";
  const auto hosts = [](const std::string& folder) {
    return folder + "/NativeMessagingHosts";
  };
  const std::string brave = config + "/BraveSoftware/Brave-Browser";
  // Firefox of either profile folder reads this user's host manifests
  // from ~/.mozilla still (Firefox 153).
  return {
      {"Firefox",
       BrowserFamily::kFirefox,
       {home + "/.mozilla/firefox", config + "/mozilla/firefox"},
       home + "/.mozilla/native-messaging-hosts",
       "/usr/lib/mozilla/native-messaging-hosts",
       ""},
      {"Chromium",
       chromium,
       {config + "/chromium"},
       hosts(config + "/chromium"),
       "/etc/chromium/native-messaging-hosts",
       ""},
      {"Chrome",
       chromium,
       {config + "/google-chrome"},
       hosts(config + "/google-chrome"),
       "/etc/opt/chrome/native-messaging-hosts",
       ""},
      {"Brave", chromium, {brave}, hosts(brave), "", ""},
      {"Edge",
       chromium,
       {config + "/microsoft-edge"},
       hosts(config + "/microsoft-edge"),
       "",
       ""},
      {"Vivaldi",
       chromium,
       {config + "/vivaldi"},
       hosts(config + "/vivaldi"),
       "",
       ""},
  };
#endif
}

std::string HostManifest(BrowserFamily family, const std::string& hostPath) {
  json manifest = {
      {"name", kHostName},
      {"description", "Brisko Clip Fetcher: pages and links from the browser"},
      {"path", hostPath},
      {"type", "stdio"}};
  // The families name their permitted extensions under different keys, so a manifest for one does
  // not serve the other.
  if (family == BrowserFamily::kChromium) {
    manifest["allowed_origins"] = kAllowedOrigins;
  } else {
    manifest["allowed_extensions"] = kAllowedExtensions;
  }
  // dump throws on text that is not valid UTF-8, so hostPath must be UTF-8.
  return manifest.dump(2) + "\n";
}

// Outside Windows the browser looks for a file named after the host, so this name must match the
// "name" in the manifest.
std::string ManifestFileName() {
  return std::string(kHostName) + ".json";
}

std::string ManifestFileName(BrowserFamily family) {
  return std::string(kHostName) +
         (family == BrowserFamily::kChromium ? ".chromium" : ".firefox") +
         ".json";
}

// One folder is enough: Firefox has two possible ones on Linux.
bool IsInstalled(const KnownBrowser& browser) {
  return std::any_of(browser.profileFolders.begin(),
                     browser.profileFolders.end(), Exists);
}

Connection ConnectionOf(const KnownBrowser& browser) {
  // Asked first, so that a registration left over from a removed browser is not reported as a
  // connection.
  if (!IsInstalled(browser)) return Connection::kNotInstalled;
  return ManifestNamesAHost(RegisteredManifest(browser))
             ? Connection::kConnected
             : Connection::kNotConnected;
}

ConnectOutcome ConnectBrowsers(const std::string& hostPath,
                               const std::string& manifestFolder) {
  ConnectOutcome outcome;
  for (const KnownBrowser& browser : KnownBrowsers()) {
    if (!IsInstalled(browser)) continue;
    // A failure does not stop the loop: the browser goes into failed and the next one is tried.
    // Browsers that are not installed appear in neither list.
    const bool done = Register(browser, hostPath, manifestFolder);
    (done ? outcome.connected : outcome.failed).push_back(browser.name);
  }
  return outcome;
}

std::string DescribeConnections() {
  std::vector<std::string> connected, notConnected;
  for (const KnownBrowser& browser : KnownBrowsers()) {
    switch (ConnectionOf(browser)) {
      case Connection::kConnected:
        connected.push_back(browser.name);
        break;
      case Connection::kNotConnected:
        notConnected.push_back(browser.name);
        break;
      case Connection::kNotInstalled:
        break;
    }
  }
  // Each part ends in a full stop and a space, as in "Connected: Firefox, Chrome. Not connected:
  // Edge. ", and the last space is cut off at the end.
  std::string text;
  if (!connected.empty()) text += "Connected: " + Listed(connected) + ". ";
  if (!notConnected.empty()) {
    text += "Not connected: " + Listed(notConnected) + ". ";
  }
  const std::string home = wxGetHomeDir().utf8_string();
  for (const auto& [name, folder] : SandboxedBrowsers()) {
    // Found by the folder alone; a sandboxed browser is mentioned besides the lists above and
    // never counted in them.
    if (Exists(home + "/" + folder)) {
      text += name + " keeps other programs out of its sandbox. ";
    }
  }
  // Must come before pop_back, which is undefined on an empty string.
  if (text.empty()) return "No browser found.";
  text.pop_back();
  return text;
}

std::string SiblingProgram(const std::string& stem) {
  const std::string running = platform::ExecutablePath();
  // Keeps the separator: "/opt/app/clip" gives "/opt/app/". Without a separator, npos + 1 wraps to
  // 0, the folder is empty and the bare program name is returned.
  const std::string folder = running.substr(0, running.find_last_of("/\\") + 1);
#ifdef _WIN32
  return folder + stem + ".exe";
#else
  return folder + stem;
#endif
}

// root is put before the absolute system folders, so "/tmp/pkg" gives
// "/tmp/pkg/etc/chromium/native-messaging-hosts"; hostPath is written as given, without root.
// Installed or not, each browser with a system folder gets its manifest. On Windows none has one,
// so nothing is written and the result is true.
bool WriteSystemManifests(const std::string& root,
                          const std::string& hostPath) {
  bool written = true;
  for (const KnownBrowser& browser : KnownBrowsers()) {
    if (browser.systemHosts.empty()) continue;
    // WriteManifest stands left of && so that it still runs after an earlier failure; the other
    // way round, the first failure would skip the remaining browsers.
    written =
        WriteManifest(root + browser.systemHosts + "/" + ManifestFileName(),
                      browser.family, hostPath) &&
        written;
  }
  return written;
}

}  // namespace nativehost
