/*
 * Reduces dotted version strings to byte keys of a fixed length, so that versions compare number
 * by number and not as text. The user's message is chosen from that comparison of the running
 * version with the remote one, or reports a failure when there is no remote version.
 */
#include "update_check.h"

#include <algorithm>
#include <cstring>

#include "app_util.h"

wxDEFINE_EVENT(EVT_UPDATE_RESULT, wxCommandEvent);

namespace {

constexpr size_t kKeyBytes = 9;
// A part is stored plus one, so 254 becomes 255, the most a byte holds.
constexpr unsigned long kLargestPart = 254;

}  // namespace

// "1.2.10" gives the bytes 2, 3, 11 and six ones; "1.2" therefore equals "1.2.0".
std::string VersionKey(const wxString& version) {
  const std::string narrow(version.mb_str(wxConvLibc));
  std::string key;
  size_t at = 0;
  while (key.size() < kKeyBytes && at < narrow.size()) {
    unsigned long part = 0;
    while (at < narrow.size() && narrow[at] >= '0' && narrow[at] <= '9') {
      part = std::min(kLargestPart, part * 10 + (narrow[at] - '0'));
      ++at;
    }
    key += static_cast<char>(part + 1);
    at = narrow.find('.', at);
    if (at == std::string::npos) break;
    ++at;
  }
  key.resize(kKeyBytes, '\x01');
  return key;
}

int CompareVersions(const wxString& local, const wxString& remote) {
  char localKey[kKeyBytes + 1] = {};
  char remoteKey[kKeyBytes + 1] = {};
  std::memcpy(localKey, VersionKey(local).data(), kKeyBytes);
  std::memcpy(remoteKey, VersionKey(remote).data(), kKeyBytes);
  // No key byte is zero, so strncmp cannot stop early.
  return std::strncmp(localKey, remoteKey, kKeyBytes);
}

UpdateMessage BuildUpdateMessage(const wxString& remoteVersion) {
  const wxString title = AppUtil::GetProductName();
  // Tested first, since an empty version's key is all ones and would pass for an old release.
  if (remoteVersion.empty()) {
    return {UpdateMessage::Kind::kFailed,
            "Update failed!Please check if the network is available."};
  }
  if (CompareVersions(AppUtil::GetVersion(), remoteVersion) < 0) {
    return {UpdateMessage::Kind::kNewer,
            "A new version of " + title + "(" + remoteVersion +
                ") is available. Click Yes to open download page."};
  }
  return {UpdateMessage::Kind::kLatest, "This version of " + title + "(" +
                                            AppUtil::GetVersion() +
                                            ") is the latest version."};
}
