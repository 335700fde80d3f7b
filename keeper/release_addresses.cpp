/*
 * Builds the download addresses of yt-dlp and Deno from one base, which the environment can
 * replace. The base is read anew at each call, so addresses and allowed protocols follow the same
 * setting.
 */
#include "keeper/release_addresses.h"

#include <cstdlib>

namespace {

constexpr const char* kGitHub = "https://github.com";

}  // namespace

std::string ReleasesBase() {
  // A variable that is set but empty counts as not set. Slashes at the end are dropped because the
  // appended paths begin with one.
  const char* chosen = std::getenv("CLIP_RELEASES_BASE");
  std::string base = chosen != nullptr && *chosen != '\0' ? chosen : kGitHub;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

std::string ReleaseProtocols() {
  return ReleasesBase().rfind("http://", 0) == 0 ? "http,https" : "https";
}

std::string YtdlpAssetName() {
#ifdef _WIN32
  return "yt-dlp.exe";
#else
  return "yt-dlp_linux";
#endif
}

std::string YtdlpReleaseAddress(YtdlpChannel channel, const std::string& name) {
  const char* repository = channel == YtdlpChannel::kNightly
                               ? "/yt-dlp/yt-dlp-nightly-builds"
                               : "/yt-dlp/yt-dlp";
  return ReleasesBase() + repository + "/releases/latest/download/" + name;
}

const DenoRelease& PinnedDeno() {
#ifdef _WIN32
  static const DenoRelease release{
      "2.5.6", "deno-x86_64-pc-windows-msvc.zip",
      "1327356cd63e23d0da7d11d5f5ca6b45902b1b62ee2debd4fbbd0aad2aab9786"};
#else
  static const DenoRelease release{
      "2.5.6", "deno-x86_64-unknown-linux-gnu.zip",
      "fd4f6abc1b6a134fa9a4dba56519f1631f44c88e04e4e3e9a8ff5975dfa66e1a"};
#endif
  return release;
}

std::string DenoReleaseAddress(const DenoRelease& release) {
  return ReleasesBase() + "/denoland/deno/releases/download/v" +
         release.version + "/" + release.asset;
}
