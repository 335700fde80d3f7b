// Where the kept tools come from: yt-dlp's releases (stable or nightly)
// and one pinned Deno release, on GitHub or, for tests, on the host that
// CLIP_RELEASES_BASE names, with the same paths.
#ifndef KEEPER_RELEASE_ADDRESSES_H
#define KEEPER_RELEASE_ADDRESSES_H

#include <string>

enum class YtdlpChannel { kStable, kNightly };

// "https://github.com", or CLIP_RELEASES_BASE without its last '/'.
std::string ReleasesBase();
// The protocols a release transfer may use, redirects included: HTTPS
// alone, unless CLIP_RELEASES_BASE names a plain HTTP test host.
std::string ReleaseProtocols();

// The release file of yt-dlp for this system: "yt-dlp_linux", "yt-dlp.exe".
std::string YtdlpAssetName();
std::string YtdlpReleaseAddress(YtdlpChannel channel, const std::string& name);

// Deno's releases are not signed: the program accepts exactly one file,
// whose checksum it carries, and moves to a newer one with its own
// releases.
struct DenoRelease {
  std::string version;  // as "deno --version" prints it: "2.5.6"
  std::string asset;    // the zip of this system
  std::string sha256;   // of the zip, lower-case hex
};
const DenoRelease& PinnedDeno();
std::string DenoReleaseAddress(const DenoRelease& release);

#endif
