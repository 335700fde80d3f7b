/*
 * Installs yt-dlp and Deno into one folder, and replaces a kept copy only by a download that
 * matched its checksum and then ran. InstallYtdlp takes the checksum from a list whose signature
 * it verifies first, InstallDeno from the DenoRelease it is given. Both hold the folder's lock
 * until they return, download under a partial name and leave the last step to PutInPlace, which
 * renames the file over the target. RecoverKeptTools removes partial files that a broken-off
 * install left, under the same lock.
 */
#include "keeper/tool_keeper.h"

#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "keeper/tool_version.h"
#include "platform/child_process.h"
#include "platform/file_lock.h"
#include "platform/shell.h"
#include "release_check.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLockName = ".install.lock";
constexpr const char* kPartialMark = ".partial";
// 1048576 bytes, the limit for the checksum list and its signature, which are held in memory.
constexpr std::uint64_t kLargestList = 1 << 20;
// 512 MiB, the limit for the downloads that go to the disk.
constexpr std::uint64_t kLargestTool = std::uint64_t{512} << 20;

#ifdef _WIN32
constexpr const char* kProgramSuffix = ".exe";
constexpr const char* kOwnFolder = "Brisko Clip Fetcher";
#else
constexpr const char* kProgramSuffix = "";
constexpr const char* kOwnFolder = "brisko-clip-fetcher";
#endif

const char* ToolStem(KeptTool tool) {
  return tool == KeptTool::kYtdlp ? "yt-dlp" : "deno";
}

// Windows runs only what ends in ".exe": the mark goes before it.
std::string PartialPath(const std::string& folder, KeptTool tool) {
  // Gives "yt-dlp.partial.exe" on Windows and "yt-dlp.partial" elsewhere. It lies in the target's
  // folder, so the final rename stays within one file system.
  return folder + "/" + ToolStem(tool) + kPartialMark + kProgramSuffix;
}

std::string PartialZipPath(const std::string& folder) {
  return folder + "/deno.zip" + kPartialMark;
}

// A file that is not there is no error, and the error_code overload keeps other failures from
// throwing, so this can run on any failure path.
void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  fs::remove(fs::u8path(path), ignored);
}

InstallResult Refused(const std::string& problem) {
  return {InstallStatus::kRefused, "", problem};
}

InstallResult FetchFailure(const FetchOutcome& outcome,
                           const std::string& fileName) {
  // Cancelling is kept apart from refusal: UpdateTools stops on it, and ToolUpdateProblems does
  // not report it.
  if (outcome.error == FetchError::kCancelled) {
    return {InstallStatus::kCancelled, "", outcome.Describe(fileName)};
  }
  return Refused(outcome.Describe(fileName));
}

FetchRequest ListRequest(const InstallRequest& request,
                         const std::string& address) {
  // Without a progress callback these small fetches leave the shown counts alone and do not ask
  // whether to cancel.
  return {address, request.proxy, request.limits, kLargestList, nullptr};
}

FetchRequest ToolRequest(const InstallRequest& request,
                         const std::string& address) {
  return {address, request.proxy, request.limits, kLargestTool,
          request.progress};
}

// Null when the lock is not obtained, which the installers answer with Busy. They keep the pointer
// in a local variable so that the lock covers every step up to their return.
std::unique_ptr<platform::FileLock> LockFolder(const std::string& folder) {
  return platform::FileLock::TryAcquire(folder + "/" + kLockName);
}

InstallResult Busy() {
  return {InstallStatus::kBusy, "",
          "Another Brisko Clip Fetcher is installing its tools."};
}

// A checked file goes into place only once it has answered "--version";
// until then the kept copy is untouched, and it stays when the new one
// fails.
InstallResult PutInPlace(const std::string& partial, const std::string& target,
                         const InstallRequest& request, const char* name) {
  std::error_code error;
  // The download was created without execute permission, so AskVersion could not start it before
  // this. The result is mode 0755.
  fs::permissions(fs::u8path(partial),
                  fs::perms::owner_all | fs::perms::group_read |
                      fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec,
                  error);
  const std::string version = AskVersion(partial, request.versionTimeLimit);
  // The error is still the one from setting the permissions, as AskVersion does not touch it; an
  // empty version means that the program did not start or did not exit with 0.
  if (error || version.empty()) {
    RemoveQuietly(partial);
    return Refused(std::string("The downloaded ") + name +
                   " does not run on this system.");
  }
  // Replaces an existing target. When that fails, as it can on Windows while the old program runs,
  // the kept copy remains and only the partial file is removed.
  fs::rename(fs::u8path(partial), fs::u8path(target), error);
  if (error) {
    RemoveQuietly(partial);
    return Refused(std::string("The ") + name +
                   " in use could not be replaced (" + error.message() + ").");
  }
  return {InstallStatus::kInstalled, version, ""};
}

// Copies what remains of in to a new file at path, flushed to the disk.
bool CopyToFile(wxInputStream& in, const std::string& path) {
  wxFile out;
  if (!out.Create(wxString::FromUTF8(path), true, wxS_IRUSR | wxS_IWUSR)) {
    return false;
  }
  std::vector<char> buffer(1 << 16);
  while (!in.Eof()) {
    in.Read(buffer.data(), buffer.size());
    const size_t read = in.LastRead();
    // A read of nothing ends the loop for an error as well as for the end; the return below tells
    // them apart.
    if (read == 0) break;
    if (out.Write(buffer.data(), read) != read) return false;
  }
  // Only a stream that stopped at its end was copied whole: a damaged zip entry ends in another
  // state and gives false. The file is closed here so that it can be run and renamed afterwards.
  return in.GetLastError() == wxSTREAM_EOF && out.Flush() && out.Close();
}

// The program of Deno's zip, written to path; false when the zip holds
// none or cannot be read whole.
bool ExtractDeno(const std::string& zipPath, const std::string& path) {
  wxFFileInputStream file(wxString::FromUTF8(zipPath));
  if (!file.IsOk()) return false;
  wxZipInputStream zip(file);
  const wxString wanted = wxString("deno") + kProgramSuffix;
  // GetNextEntry hands over ownership of the entry, hence the unique_ptr. It also moves the zip
  // stream to that entry's data, so CopyToFile has to read before the next call.
  for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
       entry.reset(zip.GetNextEntry())) {
    // The whole entry name has to match: "deno" at the top of the zip is found, "bin/deno" is not.
    if (entry->GetName() == wanted) return CopyToFile(zip, path);
  }
  return false;
}

}  // namespace

// Empty when there is no data folder or the tools folder cannot be made. A folder that already
// exists is no error.
std::string KeptToolsDir() {
  const std::string data = platform::UserDataDir();
  if (data.empty()) return "";
  const fs::path folder = fs::u8path(data) / kOwnFolder / "tools";
  std::error_code error;
  fs::create_directories(folder, error);
  return error ? "" : folder.u8string();
}

std::string KeptToolPath(const std::string& folder, KeptTool tool) {
  return folder + "/" + ToolStem(tool) + kProgramSuffix;
}

// Takes the first line of standard output that is not empty, since RunChild passes on no empty
// lines; what goes to standard error is ignored. The answer is empty when the program is missing,
// fails or runs into the time limit, and callers treat that as not working.
std::string AskVersion(const std::string& program,
                       std::chrono::milliseconds timeLimit) {
  std::string firstLine;
  const platform::ChildOutcome outcome = platform::RunChild(
      {program, {"--version"}, {}},
      [&firstLine](platform::ChildStream stream, const std::string& line) {
        if (stream == platform::ChildStream::kOut && firstLine.empty()) {
          firstLine = line;
        }
      },
      nullptr, timeLimit);
  return outcome.started && outcome.exitCode == 0 ? firstLine : "";
}

InstallResult InstallYtdlp(const InstallRequest& request) {
  // Comes before the partial file is touched, because another instance may be writing it.
  const auto lock = LockFolder(request.folder);
  if (lock == nullptr) return Busy();
  const std::string partial = PartialPath(request.folder, KeptTool::kYtdlp);
  RemoveQuietly(partial);

  std::string sums;
  FetchOutcome fetched = FetchText(
      ListRequest(request,
                  YtdlpReleaseAddress(request.channel, "SHA2-256SUMS")),
      sums);
  if (!fetched.ok()) return FetchFailure(fetched, "SHA2-256SUMS");
  std::string signature;
  fetched = FetchText(
      ListRequest(request,
                  YtdlpReleaseAddress(request.channel, "SHA2-256SUMS.sig")),
      signature);
  // A missing signature ends the install; there is no way on with an unsigned list.
  if (fetched.error == FetchError::kNotFound) {
    return Refused("The release is not signed (no SHA2-256SUMS.sig).");
  }
  if (!fetched.ok()) return FetchFailure(fetched, "SHA2-256SUMS.sig");
  // Nothing in sums is used before this verdict. Every verdict but kGood returns, so the checksum
  // looked up below comes from a signed list.
  switch (VerifyDetachedSignature(sums, signature, TrustedReleaseKeys())) {
    case SignatureVerdict::kGood:
      break;
    case SignatureVerdict::kUnknownKey:
      return Refused("The release is signed by an unknown key.");
    case SignatureVerdict::kBad:
      return Refused("The release's checksums do not match its signature.");
    case SignatureVerdict::kUnreadable:
      return Refused("The release's signature cannot be read.");
  }

  const std::string asset = YtdlpAssetName();
  const std::string expected = ListedChecksum(sums, asset);
  if (expected.empty()) {
    return Refused("The release lists no " + asset + ".");
  }
  const std::string target = KeptToolPath(request.folder, KeptTool::kYtdlp);
  // Compares the content and not the version, so a kept copy that was changed is downloaded again,
  // while an identical one costs no large download.
  if (Sha256OfFile(target) == expected) {
    return {InstallStatus::kCurrent,
            AskVersion(target, request.versionTimeLimit), ""};
  }
  fetched = FetchFile(
      ToolRequest(request, YtdlpReleaseAddress(request.channel, asset)),
      partial);
  if (!fetched.ok()) {
    RemoveQuietly(partial);
    return FetchFailure(fetched, asset);
  }
  // Hashes the file as it was stored, and does so before PutInPlace runs it for the first time.
  if (Sha256OfFile(partial) != expected) {
    RemoveQuietly(partial);
    return Refused("The downloaded " + asset +
                   " does not match the release's checksum.");
  }
  return PutInPlace(partial, target, request, "yt-dlp");
}

InstallResult InstallDeno(const InstallRequest& request,
                          const DenoRelease& release) {
  const auto lock = LockFolder(request.folder);
  if (lock == nullptr) return Busy();
  const std::string target = KeptToolPath(request.folder, KeptTool::kDeno);
  // The version decides here because release.sha256 belongs to the zip and not to the program in
  // it. A missing Deno gives an empty word, which differs from the release's version, and so is
  // installed.
  if (VersionWord(AskVersion(target, request.versionTimeLimit)) ==
      release.version) {
    return {InstallStatus::kCurrent, release.version, ""};
  }
  const std::string zip = PartialZipPath(request.folder);
  const std::string partial = PartialPath(request.folder, KeptTool::kDeno);
  const FetchOutcome fetched =
      FetchFile(ToolRequest(request, DenoReleaseAddress(release)), zip);
  if (!fetched.ok()) {
    RemoveQuietly(zip);
    return FetchFailure(fetched, release.asset);
  }
  // Comes before the zip is opened, so only the expected archive is unpacked.
  if (Sha256OfFile(zip) != release.sha256) {
    RemoveQuietly(zip);
    return Refused("The downloaded " + release.asset + " is not the Deno " +
                   release.version +
                   " this program trusts (checksum mismatch).");
  }
  const bool extracted = ExtractDeno(zip, partial);
  // The zip is no longer needed whether or not the program came out of it.
  RemoveQuietly(zip);
  if (!extracted) {
    // A copy that broke off may have left part of the program here.
    RemoveQuietly(partial);
    return Refused("The downloaded " + release.asset + " holds no Deno.");
  }
  InstallResult result = PutInPlace(partial, target, request, "Deno");
  if (result.status == InstallStatus::kInstalled) {
    // PutInPlace returns the whole line that Deno printed; reduced to its second word it has the
    // same form as the version returned with kCurrent.
    result.version = VersionWord(result.version);
  }
  return result;
}

void RecoverKeptTools(const std::string& folder) {
  const auto lock = LockFolder(folder);
  // Without the lock the partial files may belong to an install that is still running, so they are
  // left alone.
  if (lock == nullptr) return;
  RemoveQuietly(PartialPath(folder, KeptTool::kYtdlp));
  RemoveQuietly(PartialPath(folder, KeptTool::kDeno));
  RemoveQuietly(PartialZipPath(folder));
}
