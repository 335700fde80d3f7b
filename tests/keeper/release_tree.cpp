#include "release_tree.h"

#include <botan/hash.h>
#include <botan/hex.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

#include <filesystem>

#include "keeper/tool_keeper.h"

namespace releasetest {

std::string ZipOf(const std::string& name, const std::string& content) {
  wxMemoryOutputStream bytes;
  {
    // The zip stream writes its central directory when it closes, here by leaving the block, so
    // bytes is complete before it is copied.
    wxZipOutputStream zip(bytes);
    auto* entry = new wxZipEntry(name);
    entry->SetMode(0755);
    // The stream takes ownership of entry, hence no delete.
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
  // False asks for lowercase digits.
  return Botan::hex_encode(hash->final(), false);
}

std::string YtdlpPath(const std::string& tag, const std::string& name) {
  return "/yt-dlp/yt-dlp/releases/download/" + tag + "/" + name;
}

std::string PublishYtdlp(fixture::Server& server, const Signer& signer,
                         const std::string& tag, const std::string& program) {
  // The other file comes first, so a reader must pick its line by name.
  const std::string sums = Sha256Hex("another file") + "  yt-dlp.tar.gz\n" +
                           Sha256Hex(program) + "  " + YtdlpAssetName() + "\n";
  server.AddFile(YtdlpPath(tag, YtdlpAssetName()), program);
  server.AddFile(YtdlpPath(tag, "SHA2-256SUMS"), sums);
  server.AddFile(YtdlpPath(tag, "SHA2-256SUMS.sig"), signer.Sign(sums));
  return sums;
}

DenoRelease PublishDeno(fixture::Server& server, const std::string& version) {
  // Starts from the pinned record, so the asset name stays the one the keeper expects.
  DenoRelease release = PinnedDeno();
  release.version = version;
  const std::string zip =
      ZipOf(std::filesystem::u8path(KeptToolPath("", KeptTool::kDeno))
                .filename()
                .u8string(),
            VersionProgram("deno " + version + " (stand-in)"));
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
