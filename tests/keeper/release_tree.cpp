#include "release_tree.h"

#include <botan/hash.h>
#include <botan/hex.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "platform/child_process.h"

namespace releasetest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kTrusted = "release@test.invalid";
constexpr const char* kOther = "other@test.invalid";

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
  for (const char* who : {kTrusted, kOther}) {
    Run("/usr/bin/gpg",
        {"--batch", "--quiet", "--passphrase", "", "--quick-gen-key", who,
         "ed25519", "sign", "never"},
        {{"GNUPGHOME", home_.Path().string()}});
  }
  const std::string key =
      Run("/usr/bin/gpg", {"--batch", "--armor", "--export", kTrusted},
          {{"GNUPGHOME", home_.Path().string()}});
  testsupport::WriteFile(home_ / "trusted.asc", key);
}

std::string Signer::Sign(const std::string& data, bool trusted) const {
  const fs::path input = home_ / "data";
  const fs::path signature = home_ / "data.sig";
  testsupport::WriteFile(input, data);
  fs::remove(signature);
  Run("/usr/bin/gpg",
      {"--batch", "--quiet", "--local-user", trusted ? kTrusted : kOther,
       "--output", signature.string(), "--detach-sign", input.string()},
      {{"GNUPGHOME", home_.Path().string()}});
  return testsupport::ReadFile(signature);
}

std::string Signer::TrustedKeyFile() const {
  return (home_ / "trusted.asc").string();
}

const std::string& ZipappYtdlp() {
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

std::string VersionScript(const std::string& version, int exitCode) {
  return "#!/bin/sh\n[ \"$1\" = --version ] || exit 2\necho '" + version +
         "'\nexit " + std::to_string(exitCode) + "\n";
}

std::string ZipOf(const std::string& name, const std::string& content) {
  wxMemoryOutputStream bytes;
  {
    wxZipOutputStream zip(bytes);
    auto* entry = new wxZipEntry(name);
    entry->SetMode(0755);
    zip.PutNextEntry(entry);
    zip.Write(content.data(), content.size());
    zip.CloseEntry();
  }
  std::string out(bytes.GetSize(), '\0');
  bytes.CopyTo(out.data(), out.size());
  return out;
}

std::string Sha256Hex(const std::string& bytes) {
  const auto hash = Botan::HashFunction::create_or_throw("SHA-256");
  hash->update(bytes);
  return Botan::hex_encode(hash->final(), false);
}

std::string YtdlpPath(const std::string& tag, const std::string& name) {
  return "/yt-dlp/yt-dlp/releases/download/" + tag + "/" + name;
}

std::string PublishYtdlp(fixture::Server& server, const Signer& signer,
                         const std::string& tag, const std::string& program) {
  const std::string sums = Sha256Hex("another file") + "  yt-dlp.tar.gz\n" +
                           Sha256Hex(program) + "  " + YtdlpAssetName() + "\n";
  server.AddFile(YtdlpPath(tag, YtdlpAssetName()), program);
  server.AddFile(YtdlpPath(tag, "SHA2-256SUMS"), sums);
  server.AddFile(YtdlpPath(tag, "SHA2-256SUMS.sig"), signer.Sign(sums));
  return sums;
}

DenoRelease PublishDeno(fixture::Server& server, const std::string& version) {
  DenoRelease release = PinnedDeno();
  release.version = version;
  const std::string zip =
      ZipOf("deno", "#!/bin/sh\necho 'deno " + version + " (stand-in)'\n");
  release.sha256 = Sha256Hex(zip);
  server.AddFile(
      "/denoland/deno/releases/download/v" + version + "/" + release.asset,
      zip);
  return release;
}

ReleaseHost::ReleaseHost(const fixture::Server& server, const Signer& signer)
    : base_("CLIP_RELEASES_BASE", server.BaseUrl()),
      key_("CLIP_RELEASES_KEY", signer.TrustedKeyFile()) {}

}  // namespace releasetest
