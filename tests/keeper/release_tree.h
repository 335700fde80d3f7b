// Release trees for the keeper's tests, served by the fixture service as
// GitHub serves yt-dlp's and Deno's: a yt-dlp, its SHA2-256SUMS signed by a
// key made here, and a Deno stand-in zipped as Deno ships it. On Linux the
// yt-dlp is real (Debian's, packed as a zipimport program) and gpg makes
// the keys and signatures; on Windows, under Wine, a stand-in program
// answers for yt-dlp and RNP signs.
#ifndef CLIP_TEST_RELEASE_TREE_H
#define CLIP_TEST_RELEASE_TREE_H

#include <string>

#include "fixture_server.h"
#include "keeper/release_addresses.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace releasetest {

// Two keys, one that the program is told to trust and one it is not.
inline constexpr const char* kTrustedSigner = "release@test.invalid";
inline constexpr const char* kOtherSigner = "other@test.invalid";
class Signer {
 public:
  Signer();
  std::string Sign(const std::string& data, bool trusted = true) const;
  std::string TrustedKeyFile() const;

 private:
  testsupport::TempDir home_;
};

// The yt-dlp of the release, made once per test program; it answers
// "--version" with kReleasedYtdlpVersion.
inline constexpr const char* kReleasedYtdlpVersion = "2023.03.04";
const std::string& ReleasedYtdlp();
// A program that answers "--version" with version and fails at all else,
// or, with exitCode, fails at "--version" too.
std::string VersionProgram(const std::string& version, int exitCode = 0);
// A zip that holds one file, named name, executable.
std::string ZipOf(const std::string& name, const std::string& content);
std::string Sha256Hex(const std::string& bytes);

std::string YtdlpPath(const std::string& tag, const std::string& name);
// The release files of yt-dlp under tag: the program as YtdlpAssetName(),
// SHA2-256SUMS listing it and another file, and its signature. Returns
// the SHA2-256SUMS.
std::string PublishYtdlp(fixture::Server& server, const Signer& signer,
                         const std::string& tag, const std::string& program);

// A Deno release of the stand-in that prints "deno VERSION (stand-in)";
// the release record the program must be given to accept it.
DenoRelease PublishDeno(fixture::Server& server, const std::string& version);

// The release addresses point at the server, and the signer's key is
// trusted, while the object lives.
class ReleaseHost {
 public:
  ReleaseHost(const fixture::Server& server, const Signer& signer);

 private:
  testsupport::ScopedEnv base_;
  testsupport::ScopedEnv key_;
};

}  // namespace releasetest

#endif
