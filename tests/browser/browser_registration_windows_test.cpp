// Connecting browsers on Windows (here Wine): the manifest written into the
// given folder and named by the browser's key below HKEY_CURRENT_USER.
#include <gtest/gtest.h>
#include <wx/buffer.h>
#include <wx/string.h>
// Its header needs the two above first.
#include <wx/msw/registry.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "browser/browser_identity.h"
#include "browser/browser_registration.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nativehost::Connection;

// The name must be one in KnownBrowsers(), since the search result is dereferenced without a
// comparison with end(). The entry is copied out before the local list goes.
nativehost::KnownBrowser Browser(const std::string& name) {
  const std::vector<nativehost::KnownBrowser> browsers =
      nativehost::KnownBrowsers();
  return *std::find_if(
      browsers.begin(), browsers.end(),
      [&name](const auto& browser) { return browser.name == name; });
}

TEST(BrowserRegistrationWindows, AnInstalledBrowsersKeyNamesTheManifest) {
  const nativehost::KnownBrowser edge = Browser("Edge");
  const fs::path profile = fs::u8path(edge.profileFolders.front());
  // The profile folder is the one the user's Edge would use, not one below a temporary folder.
  // Whether it was there before is noted, so that the end of the test removes it only if the test
  // made it.
  const bool hadProfile = fs::exists(profile);
  fs::create_directories(profile);
  const testsupport::TempDir folder;
  const fs::path host = folder / "clipdesk-host.exe";
  testsupport::WriteFile(host, "MZ");
  wxRegKey key("HKEY_CURRENT_USER\\" + wxString(edge.registryKey) + "\\" +
               nativehost::kHostName);

  const nativehost::ConnectOutcome outcome = nativehost::ConnectBrowsers(
      host.generic_u8string(), folder.Path().generic_u8string());
  EXPECT_NE(
      std::find(outcome.connected.begin(), outcome.connected.end(), "Edge"),
      outcome.connected.end());
  wxString named;
  // An empty value name reads the key's default value, which is where the path of the manifest is
  // expected.
  ASSERT_TRUE(key.QueryValue("", named));
  const fs::path manifest = folder / nativehost::ManifestFileName(
                                         nativehost::BrowserFamily::kChromium);
  // Comparing as paths makes the kind of slash irrelevant; a comparison of strings would not.
  EXPECT_EQ(fs::path(named.ToStdWstring()), manifest);
  const nlohmann::json written =
      nlohmann::json::parse(testsupport::ReadFile(manifest));
  // The manifest keeps the host's path with forward slashes, just as it was passed in.
  EXPECT_EQ(written["path"], host.generic_u8string());
  EXPECT_EQ(written["allowed_origins"][0], nativehost::kAllowedOrigins[0]);
  EXPECT_EQ(nativehost::ConnectionOf(edge), Connection::kConnected);

  fs::remove(host);
  // The key and the manifest are still in place, so the missing host alone ends the connection.
  EXPECT_EQ(nativehost::ConnectionOf(edge), Connection::kNotConnected);
  key.DeleteSelf();
  if (!hadProfile) fs::remove_all(profile);
}

}  // namespace
