// The tool keeper against release trees on the fixture service: installs
// from nothing and over an older copy, a current copy left alone, and
// every release it must refuse, with the old copy kept; Deno from its zip;
// the rules of versions, checksums and signatures.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/file_lock.h"
#include "release_check.h"
#include "release_tree.h"
#include "signing_key.h"
#include "temp_dir.h"
#ifndef _WIN32
#include "tinyproxy.h"
#endif
#include "keeper/tool_keeper.h"
#include "keeper/tool_update.h"
#include "keeper/tool_version.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using releasetest::Signer;

// The tag of the newest release in these tests. It must be later than the version that KeepOldCopy
// writes, or there would be nothing to update.
constexpr const char* kTag = "2026.12.01";

// Gives each test its own server, signing key and empty folder for the tools. A test publishes a
// release, runs the keeper with Request() and then looks at the result, the kept files and the
// server's list of requests.
class KeeperTest : public ::testing::Test {
 protected:
  InstallRequest Request() const {
    InstallRequest request;
    request.folder = folder_.Path().string();
    request.limits.connect = 5s;
    // Short, so that the case of a stalled server ends after about two seconds; the limit for the
    // whole transfer must stay well above it, or that one would strike first.
    request.limits.stall = 2s;
    request.limits.whole = 60s;
    request.versionTimeLimit = 30s;
    return request;
  }
  fs::path Kept(KeptTool tool) const {
    return fs::u8path(KeptToolPath(folder_.Path().u8string(), tool));
  }
  fs::path KeptYtdlp() const { return Kept(KeptTool::kYtdlp); }
  fs::path KeptDeno() const { return Kept(KeptTool::kDeno); }
  // Writes a small program that reports 2022.01.01. It has to be executable, because the keeper
  // runs a copy to learn its version.
  void KeepOldCopy() {
    testsupport::WriteFile(KeptYtdlp(),
                           releasetest::VersionProgram("2022.01.01"));
    fs::permissions(KeptYtdlp(), fs::perms::owner_all);
  }
  // Only the kept copies and the lock file: no part of a download.
  std::vector<std::string> Leftovers() const {
    // An empty result shows that no partial download stayed behind. The lock file is allowed to
    // remain after an install.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) {
      const std::string name = entry.path().filename().string();
      if (name != KeptYtdlp().filename() && name != KeptDeno().filename() &&
          name != ".install.lock") {
        names.push_back(name);
      }
    }
    return names;
  }
  // Compares the whole path, so a file asked for under another tag or under "latest" does not
  // count.
  bool Requested(const std::string& path) const {
    for (const auto& request : server_.Requests()) {
      if (request.path == path) return true;
    }
    return false;
  }

  fixture::Server server_;
  Signer signer_;
  // Built from the two members above, so it must stay declared after them: members are constructed
  // in this order and destroyed in reverse.
  releasetest::ReleaseHost host_{server_, signer_};
  testsupport::TempDir folder_;
};

// Checks the file byte for byte and also runs it, so that a copy that is complete but not
// executable would be noticed.
TEST_F(KeeperTest, InstallsFromNothing) {
  releasetest::PublishYtdlp(server_, signer_, kTag,
                            releasetest::ReleasedYtdlp());
  const InstallResult result = InstallYtdlp(Request());
  ASSERT_EQ(result.status, InstallStatus::kInstalled) << result.problem;
  EXPECT_EQ(result.version, releasetest::kReleasedYtdlpVersion);
  EXPECT_EQ(testsupport::ReadFile(KeptYtdlp()), releasetest::ReleasedYtdlp());
  EXPECT_EQ(AskVersion(KeptYtdlp().string(), 30s),
            releasetest::kReleasedYtdlpVersion);
  // With no copy in the folder the keeper asks for the "latest" address, without knowing the tag
  // beforehand.
  EXPECT_TRUE(
      Requested("/yt-dlp/yt-dlp/releases/latest/download/" + YtdlpAssetName()));
  EXPECT_EQ(Leftovers(), std::vector<std::string>());
}

TEST_F(KeeperTest, UpdatesOverAnOlderCopyFromTheLatestTag) {
  KeepOldCopy();
  releasetest::PublishYtdlp(server_, signer_, "2026.01.01",
                            releasetest::VersionProgram("2026.01.01"));
  // Published second, so this is the release that "latest" leads to; the older one must not be
  // downloaded on the way.
  releasetest::PublishYtdlp(server_, signer_, kTag,
                            releasetest::ReleasedYtdlp());
  const InstallResult result = InstallYtdlp(Request());
  ASSERT_EQ(result.status, InstallStatus::kInstalled) << result.problem;
  EXPECT_EQ(testsupport::ReadFile(KeptYtdlp()), releasetest::ReleasedYtdlp());
  EXPECT_FALSE(
      Requested(releasetest::YtdlpPath("2026.01.01", YtdlpAssetName())));
}

TEST_F(KeeperTest, ACurrentCopyDownloadsNothing) {
  // The kept copy reports the same version as the tag, so the program's file under that tag must
  // not be requested.
  const std::string program = releasetest::VersionProgram("2026.12.01");
  testsupport::WriteFile(KeptYtdlp(), program);
  fs::permissions(KeptYtdlp(), fs::perms::owner_all);
  releasetest::PublishYtdlp(server_, signer_, kTag, program);
  const InstallResult result = InstallYtdlp(Request());
  EXPECT_EQ(result.status, InstallStatus::kCurrent) << result.problem;
  EXPECT_EQ(result.version, "2026.12.01");
  EXPECT_FALSE(Requested(releasetest::YtdlpPath(kTag, YtdlpAssetName())));
}

// Goes through the ways a release can fail, from its signature to a program that does not run.
// Each must be refused with its own message, leave the old copy untouched and leave no partial
// file.
TEST_F(KeeperTest, RefusedReleasesLeaveTheOldCopyInUse) {
  const std::string released = releasetest::ReleasedYtdlp();
  const std::string asset = releasetest::YtdlpPath(kTag, YtdlpAssetName());
  const std::string sums = releasetest::YtdlpPath(kTag, "SHA2-256SUMS");
  const std::string sig = releasetest::YtdlpPath(kTag, "SHA2-256SUMS.sig");
  std::string altered = released;
  // Flips one bit in the middle, so that the size stays right and only the checksum can tell.
  altered[altered.size() / 2] ^= 1;
  fixture::Faults stall;
  stall.stall = true;
  fixture::Faults cut;
  cut.dropAfterBytes = 100000;
  // The spoilers capture this by reference: it is empty while the table is built and is filled in
  // each round before spoil runs.
  std::string published;
  // Each case names the program to publish, what is then changed on the server, and a part of the
  // expected message. The last case changes nothing: its release is properly signed but the
  // program reports failure, so the new copy must be tried before it replaces the old one.
  const struct {
    const char* what;
    std::string program;
    std::function<void()> spoil;
    const char* problem;
  } cases[] = {
      {"signed by another key", released,
       [&] { server_.AddFile(sig, signer_.Sign(published, false)); },
       "signed by an unknown key"},
      {"no signature file", released, [&] { server_.RemoveFile(sig); },
       "not signed"},
      {"checksums changed after signing", released,
       [&] {
         // The new list matches the altered file but not the signature, which still belongs to the
         // old list. The message must therefore be about the signature, not about a checksum.
         server_.AddFile(sums, releasetest::Sha256Hex(altered) + "  " +
                                   YtdlpAssetName() + "\n");
       },
       "do not match its signature"},
      {"a signature that is none", released,
       [&] { server_.AddFile(sig, "not a signature"); }, "cannot be read"},
      {"file changed", released, [&] { server_.AddFile(asset, altered); },
       "does not match the release's checksum"},
      {"truncated file", released,
       [&] { server_.AddFile(asset, released.substr(0, released.size() / 2)); },
       "does not match the release's checksum"},
      {"connection cut", released, [&] { server_.SetFileFaults(asset, cut); },
       "cut short"},
      {"no such file", released, [&] { server_.RemoveFile(asset); },
       "HTTP 404"},
      {"server stalls", released, [&] { server_.SetFileFaults(asset, stall); },
       "stopped sending"},
      {"new copy fails --version", releasetest::VersionProgram("2026.12.01", 1),
       [] {}, "does not run"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeepOldCopy();
    // Order matters: publishing puts back the files that an earlier case changed or removed,
    // clearing the faults ends an earlier cut or stall, and only then is this case's damage done.
    published = releasetest::PublishYtdlp(server_, signer_, kTag, c.program);
    server_.SetFileFaults(asset, {});
    c.spoil();
    const InstallResult result = InstallYtdlp(Request());
    EXPECT_EQ(result.status, InstallStatus::kRefused);
    EXPECT_NE(result.problem.find(c.problem), std::string::npos)
        << result.problem;
    // The message must fit on one line, even when its text comes from a failed program or
    // transfer.
    EXPECT_EQ(result.problem.find('\n'), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(KeptYtdlp()),
              releasetest::VersionProgram("2022.01.01"));
    EXPECT_EQ(Leftovers(), std::vector<std::string>());
  }
}

TEST_F(KeeperTest, NoReleaseServerIsNamedInOneLine) {
  KeepOldCopy();
  InstallRequest request = Request();
  // Replaces the address of the test server with a local port where nothing is expected to listen,
  // until the end of the test.
  const testsupport::ScopedEnv nowhere("CLIP_RELEASES_BASE",
                                       "http://127.0.0.1:1");
  const InstallResult result = InstallYtdlp(request);
  EXPECT_EQ(result.status, InstallStatus::kRefused);
  EXPECT_NE(result.problem.find("could not be reached"), std::string::npos)
      << result.problem;
  EXPECT_EQ(testsupport::ReadFile(KeptYtdlp()),
            releasetest::VersionProgram("2022.01.01"));
}

// Holds the lock for the whole test, as another running install would. Both tools share this one
// lock, so both must report kBusy at once.
TEST_F(KeeperTest, OnlyOneInstallAtATime) {
  releasetest::PublishYtdlp(server_, signer_, kTag,
                            releasetest::ReleasedYtdlp());
  const auto held =
      platform::FileLock::TryAcquire((folder_ / ".install.lock").string());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(InstallYtdlp(Request()).status, InstallStatus::kBusy);
  EXPECT_EQ(InstallDeno(Request()).status, InstallStatus::kBusy);
  // The lock is taken before anything is fetched, so a second install causes no traffic.
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(KeeperTest, ACancelledDownloadLeavesNothing) {
  KeepOldCopy();
  releasetest::PublishYtdlp(server_, signer_, kTag,
                            releasetest::ReleasedYtdlp());
  InstallRequest request = Request();
  // Returning false cancels: the transfer goes on at 99999 bytes received and stops at 100000. The
  // released program has to be larger than that for the cancel to take effect.
  request.progress = [](std::uint64_t received, std::uint64_t) {
    return received < 100000;
  };
  EXPECT_EQ(InstallYtdlp(request).status, InstallStatus::kCancelled);
  EXPECT_EQ(testsupport::ReadFile(KeptYtdlp()),
            releasetest::VersionProgram("2022.01.01"));
  EXPECT_EQ(Leftovers(), std::vector<std::string>());
}

// tinyproxy runs beside the Linux tests only.
#ifndef _WIN32
TEST_F(KeeperTest, ThroughTheProxyWithItsLogin) {
  // Fails the test rather than skipping it when tinyproxy is not installed.
  ASSERT_TRUE(testsupport::Tinyproxy::Available());
  testsupport::Tinyproxy proxy;
  ASSERT_TRUE(proxy.Running());
  releasetest::PublishYtdlp(server_, signer_, kTag,
                            releasetest::ReleasedYtdlp());
  InstallRequest request = Request();
  request.proxy = {"127.0.0.1", proxy.Port(), testsupport::Tinyproxy::kUser,
                   testsupport::Tinyproxy::kPassword};
  ASSERT_EQ(InstallYtdlp(request).status, InstallStatus::kInstalled);
  // The proxy's log must name the signature file too, which shows that the small files take the
  // same way as the program.
  EXPECT_NE(proxy.Log().find("SHA2-256SUMS.sig"), std::string::npos);

  request.proxy.password = "wrong";
  // Starts again from nothing, so that the wrong password is what decides the result.
  fs::remove(KeptYtdlp());
  EXPECT_EQ(InstallYtdlp(request).status, InstallStatus::kRefused);
}
#endif

TEST_F(KeeperTest, DenoComesFromItsZipOnce) {
  // The returned release holds the version and checksum to expect, so the keeper compares with
  // these and not with the ones built into it.
  const DenoRelease release = releasetest::PublishDeno(server_, "2.5.6");
  const InstallResult first = InstallDeno(Request(), release);
  ASSERT_EQ(first.status, InstallStatus::kInstalled) << first.problem;
  EXPECT_EQ(first.version, "2.5.6");
  // The program answers with a whole line, while the result's version above is only the number
  // taken out of it.
  EXPECT_EQ(AskVersion(KeptDeno().string(), 10s), "deno 2.5.6 (stand-in)");
  EXPECT_EQ(Leftovers(), std::vector<std::string>());
  const size_t requests = server_.Requests().size();
  EXPECT_EQ(InstallDeno(Request(), release).status, InstallStatus::kCurrent);
  // The second call finds the pinned version in place and must decide that without a single
  // request.
  EXPECT_EQ(server_.Requests().size(), requests);
}

TEST_F(KeeperTest, OnlyThePinnedDenoIsAccepted) {
  DenoRelease release = releasetest::PublishDeno(server_, "2.5.6");
  // The zip on the server is intact; only the expected checksum differs. The keeper must go by the
  // pinned value and not by what the server offers.
  release.sha256 = releasetest::Sha256Hex("another zip");
  const InstallResult result = InstallDeno(Request(), release);
  EXPECT_EQ(result.status, InstallStatus::kRefused);
  EXPECT_NE(result.problem.find("checksum mismatch"), std::string::npos)
      << result.problem;
  EXPECT_FALSE(fs::exists(KeptDeno()));
  EXPECT_EQ(Leftovers(), std::vector<std::string>());
}

// A failure of one tool must not hold up the other, and the summary must name only the one that
// failed.
TEST_F(KeeperTest, YtdlpIsUpdatedWhenDenoFails) {
  releasetest::PublishYtdlp(server_, signer_, kTag,
                            releasetest::ReleasedYtdlp());
  DenoRelease missing = PinnedDeno();
  // This version was not published, so its download finds no file.
  missing.version = "9.9.9";
  ToolUpdateProgress progress;
  const ToolUpdateOutcome outcome = UpdateTools(Request(), progress, missing);
  EXPECT_EQ(outcome.ytdlp.status, InstallStatus::kInstalled);
  EXPECT_EQ(outcome.deno.status, InstallStatus::kRefused);
  const std::string problems = ToolUpdateProblems(outcome);
  EXPECT_EQ(
      problems.rfind("Deno was not installed: The release has no file ", 0), 0u)
      << problems;
  EXPECT_EQ(problems.find("yt-dlp was not updated"), std::string::npos);
  // The last tool worked on is Deno: the update handles yt-dlp first.
  EXPECT_EQ(progress.tool.load(), KeptTool::kDeno);

  const DenoRelease deno = releasetest::PublishDeno(server_, "2.5.6");
  // In the same folder yt-dlp is now current and only Deno is new. Neither state is a problem, so
  // the summary is empty.
  const ToolUpdateOutcome both = UpdateTools(Request(), progress, deno);
  EXPECT_EQ(both.ytdlp.status, InstallStatus::kCurrent);
  EXPECT_EQ(both.deno.status, InstallStatus::kInstalled);
  EXPECT_EQ(ToolUpdateProblems(both), "");
}

TEST_F(KeeperTest, ACancelledUpdateStopsBoth) {
  releasetest::PublishYtdlp(server_, signer_, kTag,
                            releasetest::ReleasedYtdlp());
  ToolUpdateProgress progress;
  // Set before the update begins, so both tools must notice it and not only the one in progress. A
  // cancel is the user's wish and gives no message.
  progress.cancel = true;
  const ToolUpdateOutcome outcome = UpdateTools(Request(), progress);
  EXPECT_EQ(outcome.ytdlp.status, InstallStatus::kCancelled);
  EXPECT_EQ(outcome.deno.status, InstallStatus::kCancelled);
  EXPECT_EQ(ToolUpdateProblems(outcome), "");
  EXPECT_FALSE(fs::exists(KeptYtdlp()));
}

TEST_F(KeeperTest, RecoveryRemovesWhatAKilledInstallLeft) {
  // Windows runs only what ends in ".exe": the mark goes before it there.
  for (const fs::path& kept : {KeptYtdlp(), KeptDeno()}) {
    // Puts the mark between stem and ending: "tool.exe" becomes "tool.partial.exe", and a name
    // without an ending becomes "tool.partial".
    testsupport::WriteFile(folder_ / (kept.stem().u8string() + ".partial" +
                                      kept.extension().u8string()),
                           "half");
  }
  testsupport::WriteFile(folder_ / "deno.zip.partial", "half");
  KeepOldCopy();
  // Must remove all three partial files but not the finished copy beside them.
  RecoverKeptTools(folder_.Path().string());
  EXPECT_EQ(Leftovers(), std::vector<std::string>());
  EXPECT_TRUE(fs::exists(KeptYtdlp()));
}

// The inner block ends before the second variable is set, so the two changes to the environment do
// not overlap.
TEST(ReleaseAddresses, FollowTheReleaseBase) {
  {
    const testsupport::ScopedEnv unset("CLIP_RELEASES_BASE");
    EXPECT_EQ(YtdlpReleaseAddress(YtdlpChannel::kStable, "SHA2-256SUMS"),
              "https://github.com/yt-dlp/yt-dlp/releases/latest/download/"
              "SHA2-256SUMS");
    // The built-in address allows https alone. Plain http is accepted only once a base such as the
    // local one below is set.
    EXPECT_EQ(ReleaseProtocols(), "https");
    EXPECT_EQ(DenoReleaseAddress(PinnedDeno()),
              "https://github.com/denoland/deno/releases/download/v" +
                  PinnedDeno().version + "/" + PinnedDeno().asset);
  }
  // The base ends in a slash, yet the expected address has no double slash after the port.
  const testsupport::ScopedEnv local("CLIP_RELEASES_BASE",
                                     "http://127.0.0.1:8080/");
  EXPECT_EQ(YtdlpReleaseAddress(YtdlpChannel::kNightly, "yt-dlp_linux"),
            "http://127.0.0.1:8080/yt-dlp/yt-dlp-nightly-builds/releases/"
            "latest/download/yt-dlp_linux");
  EXPECT_EQ(ReleaseProtocols(), "http,https");
}

// Covers the order of versions, the version from which JavaScript runtimes are accepted, the age
// at which a copy counts as stale, and how the version is picked out of a program's answer.
TEST(ToolVersion, Rules) {
  EXPECT_LT(CompareToolVersions("2023.03.04", "2025.11.12"), 0);
  // With equal parts in front, the longer version is the newer one.
  EXPECT_LT(CompareToolVersions("2025.11.12", "2025.11.12.232653"), 0);
  EXPECT_EQ(CompareToolVersions("2025.11.12", "2025.11.12"), 0);
  EXPECT_GT(CompareToolVersions("2026.1.2", "2025.12.31"), 0);
  // An empty version or one that is not a number sorts before a dated one, so a copy whose version
  // is unknown counts as older.
  EXPECT_LT(CompareToolVersions("", "2020.01.01"), 0);
  EXPECT_LT(CompareToolVersions("nightly", "2020.01.01"), 0);

  EXPECT_FALSE(TakesJsRuntimes("2025.10.22"));
  EXPECT_TRUE(TakesJsRuntimes("2025.11.12"));
  EXPECT_TRUE(TakesJsRuntimes("2026.01.02.010203"));
  // An unknown version is treated as too old for the option.
  EXPECT_FALSE(TakesJsRuntimes(""));

  const wxDateTime today(17, wxDateTime::Dec, 2026);
  EXPECT_FALSE(IsStaleYtdlp("2026.12.01", today));
  // The border: 17 November is 30 days before 17 December and still fresh, 16 November is 31 days
  // before and stale.
  EXPECT_FALSE(IsStaleYtdlp("2026.11.17", today));
  EXPECT_TRUE(IsStaleYtdlp("2026.11.16", today));
  EXPECT_TRUE(IsStaleYtdlp("2023.03.04", today));
  // A version that gives no date is stale, whether it is empty or names a day that does not exist,
  // such as 30 February.
  EXPECT_TRUE(IsStaleYtdlp("", today));
  EXPECT_TRUE(IsStaleYtdlp("2026.02.30", today));

  EXPECT_EQ(VersionWord("deno 2.5.6 (stable, release, x86_64)"), "2.5.6");
  EXPECT_EQ(VersionWord("2025.11.12"), "2025.11.12");
}

TEST(ReleaseCheck, ListedChecksums) {
  const std::string a(64, 'a');
  const std::string B(64, 'B');
  // Covers the forms of a checksum list: two spaces or a space and a star before the name, and
  // line ends with or without a carriage return.
  const std::string sums =
      a + "  yt-dlp\n" + B + " *yt-dlp_linux\r\n" + "short  yt-dlp.exe\n";
  EXPECT_EQ(ListedChecksum(sums, "yt-dlp"), a);
  // The list has capital letters and the result small ones, so it can be compared directly with a
  // computed checksum.
  EXPECT_EQ(ListedChecksum(sums, "yt-dlp_linux"), std::string(64, 'b'));
  // A checksum that is not 64 digits long is treated as if the file were not listed.
  EXPECT_EQ(ListedChecksum(sums, "yt-dlp.exe"), "");
  EXPECT_EQ(ListedChecksum(sums, "yt-dlp_macos"), "");
}

TEST(ReleaseCheck, Sha256OfAFile) {
  const testsupport::TempDir folder;
  testsupport::WriteFile(folder / "abc", "abc");
  // The published SHA-256 test value for the three bytes "abc". A file that cannot be read gives
  // an empty string, not the checksum of empty content.
  EXPECT_EQ(Sha256OfFile((folder / "abc").string()),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256OfFile((folder / "missing").string()), "");
}

TEST(ReleaseCheck, TheBuiltInKeyIsYtdlpsSigningKey) {
  // Ties the built-in key text to the fingerprint kept beside it, so that neither can be changed
  // alone.
  EXPECT_EQ(KeyFingerprints(kYtdlpSigningKey),
            std::vector<std::string>{kYtdlpSigningFingerprint});
  // Removes any override from the environment for this test; without one, the built-in key must be
  // the only one trusted.
  const testsupport::ScopedEnv none("CLIP_RELEASES_KEY");
  EXPECT_EQ(TrustedReleaseKeys(), std::vector<std::string>{kYtdlpSigningKey});
}

// Each check changes one thing, the key, the data, the trusted list or the signature, to show
// which verdict it leads to.
TEST(ReleaseCheck, SignaturesOfTheTrustedKeyOnly) {
  const Signer signer;
  const std::string data = "checksums\n";
  const std::vector<std::string> trusted = {
      testsupport::ReadFile(signer.TrustedKeyFile())};
  EXPECT_EQ(VerifyDetachedSignature(data, signer.Sign(data), trusted),
            SignatureVerdict::kGood);
  // The second argument false signs with a key outside the trusted list: an unknown key is
  // reported as such and not as a bad signature.
  EXPECT_EQ(VerifyDetachedSignature(data, signer.Sign(data, false), trusted),
            SignatureVerdict::kUnknownKey);
  EXPECT_EQ(VerifyDetachedSignature("checksums!\n", signer.Sign(data), trusted),
            SignatureVerdict::kBad);
  // The same good signature is unknown once the list holds only another key, so the verdict
  // depends on the list passed in.
  EXPECT_EQ(
      VerifyDetachedSignature(data, signer.Sign(data), {kYtdlpSigningKey}),
      SignatureVerdict::kUnknownKey);
  EXPECT_EQ(VerifyDetachedSignature(data, "", trusted),
            SignatureVerdict::kUnreadable);
}

}  // namespace
