// The release's programs on Linux: signed by gpg, yt-dlp as Debian's own
// packed into one zipimport program, stand-ins as shell scripts.
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "platform/child_process.h"
#include "release_tree.h"

namespace releasetest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a test tool to its end; its standard output, or an exception when
// it fails.
std::string Run(const std::string& program,
                const std::vector<std::string>& arguments,
                const std::vector<std::pair<std::string, std::string>>& env) {
  std::string out;
  std::string err;
  const platform::ChildOutcome outcome = platform::RunChild(
      {program, arguments, env},
      [&](platform::ChildStream stream, const std::string& line) {
        (stream == platform::ChildStream::kOut ? out : err) += line + "\n";
      },
      nullptr, 120s);
  if (!outcome.started || outcome.exitCode != 0) {
    throw std::runtime_error(program + " failed: " + err);
  }
  return out;
}

}  // namespace

Signer::Signer() {
  fs::permissions(home_.Path(), fs::perms::owner_all);
  for (const char* who : {kTrustedSigner, kOtherSigner}) {
    Run("/usr/bin/gpg",
        {"--batch", "--quiet", "--passphrase", "", "--quick-gen-key", who,
         "ed25519", "sign", "never"},
        {{"GNUPGHOME", home_.Path().string()}});
  }
  const std::string key =
      Run("/usr/bin/gpg", {"--batch", "--armor", "--export", kTrustedSigner},
          {{"GNUPGHOME", home_.Path().string()}});
  testsupport::WriteFile(home_ / "trusted.asc", key);
}

std::string Signer::Sign(const std::string& data, bool trusted) const {
  const fs::path input = home_ / "data";
  const fs::path signature = home_ / "data.sig";
  testsupport::WriteFile(input, data);
  fs::remove(signature);
  Run("/usr/bin/gpg",
      {"--batch", "--quiet", "--local-user",
       trusted ? kTrustedSigner : kOtherSigner, "--output", signature.string(),
       "--detach-sign", input.string()},
      {{"GNUPGHOME", home_.Path().string()}});
  return testsupport::ReadFile(signature);
}

std::string Signer::TrustedKeyFile() const {
  return (home_ / "trusted.asc").string();
}

const std::string& ReleasedYtdlp() {
  static const std::string program = [] {
    const testsupport::TempDir work;
    fs::create_directories(work / "app");
    fs::copy("/usr/lib/python3/dist-packages/yt_dlp", work / "app/yt_dlp",
             fs::copy_options::recursive);
    // Compiled beside the sources, where zipimport finds them: it cannot
    // cache what it compiles, and would compile yt-dlp at every start.
    Run("/usr/bin/python3",
        {"-m", "compileall", "-q", "-b", (work / "app").string()}, {});
    Run("/usr/bin/python3",
        {"-m", "zipapp", (work / "app").string(), "-m", "yt_dlp:main", "-p",
         "/usr/bin/python3", "-o", (work / "yt-dlp").string()},
        {});
    return testsupport::ReadFile(work / "yt-dlp");
  }();
  return program;
}

std::string VersionProgram(const std::string& version, int exitCode) {
  return "#!/bin/sh\n[ \"$1\" = --version ] || exit 2\necho '" + version +
         "'\nexit " + std::to_string(exitCode) + "\n";
}

}  // namespace releasetest
