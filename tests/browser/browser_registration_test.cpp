// Connecting browsers for this user: manifests written where each
// installed browser reads them, naming the host, and each browser's state.
#include "browser/browser_registration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "browser/browser_identity.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nativehost::BrowserFamily;
using nativehost::Connection;
using nlohmann::json;

// Read afresh: the folders follow the test's home.
nativehost::KnownBrowser Browser(const std::string& name) {
  // The list is kept in a local, so the iterators of the search below stay valid until the found
  // entry is copied out.
  const std::vector<nativehost::KnownBrowser> browsers =
      nativehost::KnownBrowsers();
  const auto found = std::find_if(
      browsers.begin(), browsers.end(),
      [&name](const auto& browser) { return browser.name == name; });
  // The result of the search is not compared with end(), so name must be spelled exactly as in
  // KnownBrowsers(). The entry is returned by value and outlives the local list.
  return *found;
}

// A test starts with a home that holds the host and no browser. It makes a browser count as
// installed by creating that browser's profile folder below home_, and then asks for its state
// again, because the answers come from what is on disk at that moment.
class BrowserRegistrationTest : public ::testing::Test {
 protected:
  BrowserRegistrationTest() {
    fs::create_directories(home_ / "bin");
    host_ = (home_ / "bin/clipdesk-host").string();
    // The file has to exist: a manifest whose host is missing does not count as a connection, so
    // without this line the kConnected checks below would fail.
    testsupport::WriteFile(host_, "#!/bin/sh\n");
  }

  // json::parse throws on text that is not JSON, so a damaged manifest fails the test here, before
  // its members are compared.
  json ManifestIn(const std::string& folder) {
    return json::parse(testsupport::ReadFile(fs::path(folder) /
                                             nativehost::ManifestFileName()));
  }

  testsupport::TempHome home_;
  std::string host_;
};

TEST_F(BrowserRegistrationTest, InstalledBrowsersAreConnectedOthersLeftAlone) {
  fs::create_directories(home_ / ".mozilla/firefox");
  fs::create_directories(home_ / ".config/chromium/Default");
  fs::create_directories(home_ / ".config/vivaldi");
  // The profile folder is there but no manifest yet, which is a state of its own, distinct from
  // kNotInstalled.
  EXPECT_EQ(nativehost::ConnectionOf(Browser("Vivaldi")),
            Connection::kNotConnected);

  const nativehost::ConnectOutcome outcome =
      nativehost::ConnectBrowsers(host_, "");
  // Comparing whole vectors also fixes the order of the names, and shows that Brave and Edge,
  // which have no profile folder here, are not reported.
  EXPECT_EQ(outcome.connected,
            (std::vector<std::string>{"Firefox", "Chromium", "Vivaldi"}));
  EXPECT_TRUE(outcome.failed.empty());

  const json chromium = ManifestIn(Browser("Chromium").userHosts);
  EXPECT_EQ(Browser("Chromium").userHosts,
            (home_ / ".config/chromium/NativeMessagingHosts").string());
  EXPECT_EQ(chromium["name"], nativehost::kHostName);
  EXPECT_EQ(chromium["path"], host_);
  EXPECT_EQ(chromium["type"], "stdio");
  // The list must hold exactly this one origin; a second entry in the manifest would fail the
  // comparison.
  EXPECT_EQ(chromium["allowed_origins"],
            json::array({nativehost::kAllowedOrigins[0]}));
  // The two families name their permitted callers under different keys, and a manifest carries the
  // key of its own family without the other's.
  EXPECT_FALSE(chromium.contains("allowed_extensions"));

  const json firefox = ManifestIn(Browser("Firefox").userHosts);
  // Firefox's manifests lie beside the profile folder in .mozilla, not inside it, whereas
  // Chromium's lie within its own configuration folder.
  EXPECT_EQ(Browser("Firefox").userHosts,
            (home_ / ".mozilla/native-messaging-hosts").string());
  EXPECT_EQ(firefox["allowed_extensions"],
            json::array({nativehost::kAllowedExtensions[0]}));
  EXPECT_FALSE(firefox.contains("allowed_origins"));

  for (const char* name : {"Firefox", "Chromium", "Vivaldi"}) {
    EXPECT_EQ(nativehost::ConnectionOf(Browser(name)), Connection::kConnected)
        << name;
  }
  for (const char* name : {"Brave", "Edge"}) {
    EXPECT_EQ(nativehost::ConnectionOf(Browser(name)),
              Connection::kNotInstalled)
        << name;
    // Connecting must leave no folder behind for a browser that is not installed.
    EXPECT_FALSE(fs::exists(Browser(name).userHosts)) << name;
  }
}

// A manifest left by a program that has moved or gone connects nothing;
// connecting again names the host of now.
TEST_F(BrowserRegistrationTest, AManifestNamingAMissingHostIsNotAConnection) {
  fs::create_directories(home_ / ".config/microsoft-edge");
  // Connecting is done here with a path where no file exists. The state below then shows that
  // ConnectionOf looks beyond the manifest to the host it names.
  nativehost::ConnectBrowsers((home_ / "gone/clipdesk-host").string(), "");
  EXPECT_EQ(nativehost::ConnectionOf(Browser("Edge")),
            Connection::kNotConnected);
  nativehost::ConnectBrowsers(host_, "");
  EXPECT_EQ(nativehost::ConnectionOf(Browser("Edge")), Connection::kConnected);
  // The second call replaced the path of the first one in the same manifest.
  EXPECT_EQ(ManifestIn(Browser("Edge").userHosts)["path"], host_);
}

// A Firefox installed today keeps its profiles in the desktop's
// configuration folder, and still reads host manifests from ~/.mozilla.
TEST_F(BrowserRegistrationTest, AFirefoxOfTodayIsFoundInEitherFolder) {
  for (const bool desktopsFolderSet : {false, true}) {
    SCOPED_TRACE(desktopsFolderSet ? "XDG_CONFIG_HOME set" : "~/.config");
    // The manifest of the round before lies in .mozilla. If it stayed, the second round would
    // start as connected and the first expectation would fail.
    fs::remove_all(home_ / ".mozilla");
    const fs::path config =
        home_ / (desktopsFolderSet ? "settings" : ".config");
    const testsupport::ScopedEnv named("XDG_CONFIG_HOME", config.string());
    fs::create_directories(config / "mozilla/firefox");
    EXPECT_EQ(nativehost::DescribeConnections(), "Not connected: Firefox.");
    EXPECT_EQ(nativehost::ConnectBrowsers(host_, "").connected,
              std::vector<std::string>{"Firefox"});
    EXPECT_EQ(ManifestIn((home_ / ".mozilla/native-messaging-hosts")
                             .string())["allowed_extensions"],
              json::array({nativehost::kAllowedExtensions[0]}));
    EXPECT_EQ(nativehost::DescribeConnections(), "Connected: Firefox.");
    // The folder goes at the end of a round, so the next one can find Firefox only through the
    // folder it makes itself.
    fs::remove_all(config);
  }
}

TEST_F(BrowserRegistrationTest, TheConfigurationFolderIsTheDesktops) {
  const testsupport::ScopedEnv config("XDG_CONFIG_HOME",
                                      (home_ / "settings").string());
  // Chromium is taken by its position here, second after Firefox, so a change in the order of
  // KnownBrowsers() needs a change to this index.
  EXPECT_EQ(nativehost::KnownBrowsers()[1].userHosts,
            (home_ / "settings/chromium/NativeMessagingHosts").string());
}

TEST_F(BrowserRegistrationTest, TheSettingsLineSaysWhichAreConnected) {
  EXPECT_EQ(nativehost::DescribeConnections(), "No browser found.");
  fs::create_directories(home_ / ".mozilla/firefox");
  nativehost::ConnectBrowsers(host_, "");
  // Vivaldi's folder is made after the connecting, which leaves it installed but without a
  // manifest. Made earlier, it would be listed among the connected ones.
  fs::create_directories(home_ / ".config/vivaldi");
  fs::create_directories(home_ / "snap/chromium");
  EXPECT_EQ(nativehost::DescribeConnections(),
            "Connected: Firefox. Not connected: Vivaldi. Chromium (Snap) "
            "keeps other programs out of its sandbox.");
}

TEST(SystemManifests, EachBrowserFamilyReadsItsOwnList) {
  const testsupport::TempDir root;
  // The root is put before the folders that are written to, but not before the host's path, which
  // must appear in the manifests as given. No host file is created for this.
  ASSERT_TRUE(nativehost::WriteSystemManifests(root.Path().string(),
                                               "/opt/x/bin/clipdesk-host"));
  const struct {
    const char* folder;
    const char* list;
  } expected[] = {
      {"etc/chromium/native-messaging-hosts", "allowed_origins"},
      {"etc/opt/chrome/native-messaging-hosts", "allowed_origins"},
      {"usr/lib/mozilla/native-messaging-hosts", "allowed_extensions"},
  };
  for (const auto& e : expected) {
    const json manifest = json::parse(testsupport::ReadFile(
        root.Path() / e.folder / nativehost::ManifestFileName()));
    EXPECT_EQ(manifest["path"], "/opt/x/bin/clipdesk-host") << e.folder;
    // Just the presence of the family's key is checked; its contents are compared in the tests for
    // a user's own manifests.
    EXPECT_TRUE(manifest.contains(e.list)) << e.folder;
  }
}

}  // namespace
