/*
 * Downloads a short text with libcurl, compares dotted version numbers and words the result for
 * the user. FetchUpdateFile fills the caller's string and can be stopped from another thread
 * through an atomic flag. BuildUpdateMessage takes the remote version separately and relies on
 * CompareVersions, which turns both versions into fixed-length byte keys. The time limit is the
 * one piece of shared state, and each fetch reads it once at its start.
 */
#include "core/update_check.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/app_util.h"

wxDEFINE_EVENT(EVT_UPDATE_RESULT, wxCommandEvent);

namespace {

constexpr size_t kKeyBytes = 9;
// Each part is stored plus one, so 254 becomes 255, the largest value a byte can hold.
constexpr unsigned long kLargestPart = 254;
constexpr size_t kLargestUpdateFile = 1024 * 1024;
std::atomic<long> updateTimeoutMs{15000};

// Returning fewer bytes than offered makes libcurl fail the transfer. The limit also counts text
// already in the string.
size_t AppendBounded(char* data, size_t size, size_t count, void* sink) {
  auto* text = static_cast<std::string*>(sink);
  if (text->size() + size * count > kLargestUpdateFile) return 0;
  text->append(data, size * count);
  return size * count;
}

int StopWhenAsked(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

}  // namespace

// wxURL's HTTP client uses blocking sockets whose reads ignore its
// time-out, so a silent server would hold the check for ever; libcurl
// bounds the whole fetch.
bool FetchUpdateFile(const wxString& address, std::string& body,
                     const std::atomic<bool>& stop) {
  CURL* handle = curl_easy_init();
  if (handle == nullptr) return false;
  const std::string url = address.utf8_string();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, updateTimeoutMs.load());
  // This refuses a file whose stated length is too large; AppendBounded covers a length the server
  // does not state.
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(kLargestUpdateFile));
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, AppendBounded);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // libcurl calls StopWhenAsked only while progress reporting is on.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, StopWhenAsked);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA,
                   const_cast<std::atomic<bool>*>(&stop));
  // After a failure, body may still hold the part that arrived.
  const bool fetched = curl_easy_perform(handle) == CURLE_OK;
  curl_easy_cleanup(handle);
  return fetched;
}

void SetUpdateTimeout(std::chrono::milliseconds timeout) {
  updateTimeoutMs = static_cast<long>(timeout.count());
}

// "1.10.2" gives the bytes 2, 11, 3 and then six ones, so 1.10 sorts after 1.9. A part without
// leading digits counts as 0.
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
  // Padding with the byte for 0 makes "1.2" equal to "1.2.0".
  key.resize(kKeyBytes, '\x01');
  return key;
}

int CompareVersions(const wxString& local, const wxString& remote) {
  char localKey[kKeyBytes + 1] = {};
  char remoteKey[kKeyBytes + 1] = {};
  std::memcpy(localKey, VersionKey(local).data(), kKeyBytes);
  std::memcpy(remoteKey, VersionKey(remote).data(), kKeyBytes);
  // No key byte is zero, so strncmp compares the full length, and it compares bytes as unsigned.
  return std::strncmp(localKey, remoteKey, kKeyBytes);
}

UpdateMessage BuildUpdateMessage(const wxString& remoteVersion) {
  const wxString title = AppUtil::GetProductName();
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
