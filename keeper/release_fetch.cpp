/*
 * Downloads one address over HTTP with libcurl, into a string or a file, and reduces the way the
 * transfer ended to a FetchError and the HTTP status. FetchText and FetchFile each supply a write
 * callback to Fetch, which blocks until the transfer on its own curl handle is over. While it
 * runs, Write and Progress share a Sink on Fetch's stack; Write notes there why it refused data.
 * ErrorOf reads those notes afterwards, because curl's code says only that a callback stopped it.
 */
#include "keeper/release_fetch.h"

#include <curl/curl.h>
#include <wx/file.h>
#include <wx/log.h>

#include "keeper/release_addresses.h"

namespace {

struct Sink {
  const FetchRequest& request;
  std::function<bool(const char*, size_t)> write;
  std::uint64_t received = 0;
  bool tooLarge = false;
  bool notWritten = false;
};

// Returning fewer bytes than were offered makes curl end the transfer with a write error, so the
// matching flag has to be set before each return of 0.
size_t Write(char* data, size_t size, size_t count, void* opaque) {
  auto* sink = static_cast<Sink*>(opaque);
  const size_t bytes = size * count;
  // The running total is checked because a server may announce no length at all. Zero means no
  // limit. With a largest of 1048576 and 1040000 bytes received, a block of 8576 is still taken
  // and one of 8577 is refused.
  if (sink->request.largest != 0 &&
      sink->received + bytes > sink->request.largest) {
    sink->tooLarge = true;
    return 0;
  }
  if (!sink->write(data, bytes)) {
    sink->notWritten = true;
    return 0;
  }
  sink->received += bytes;
  return bytes;
}

// Any result but 0 makes curl abort, which ErrorOf reports as kCancelled; the request's callback
// therefore returns true to go on. The total is 0 while curl does not know the size.
int Progress(void* opaque, curl_off_t total, curl_off_t received, curl_off_t,
             curl_off_t) {
  auto* sink = static_cast<Sink*>(opaque);
  if (!sink->request.progress) return 0;
  return sink->request.progress(static_cast<std::uint64_t>(received),
                                static_cast<std::uint64_t>(total))
             ? 0
             : 1;
}

void SetProxy(CURL* handle, const ProxySettings& proxy) {
  // A host without a port, or a port without a host, counts as no proxy. The empty string turns
  // proxies off, while leaving the option unset would let curl read the environment.
  if (proxy.host.empty() || proxy.port.empty()) {
    // The environment's proxy variables are not the user's choice here.
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    return;
  }
  const std::string address =
      "http://" + proxy.host.utf8_string() + ":" + proxy.port.utf8_string();
  curl_easy_setopt(handle, CURLOPT_PROXY, address.c_str());
  if (!proxy.user.empty()) {
    // curl copies string options, so these temporaries may end with the statement. Setting name
    // and password apart lets the name contain a colon.
    curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME,
                     proxy.user.utf8_string().c_str());
    curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD,
                     proxy.password.utf8_string().c_str());
  }
}

FetchError ErrorOf(CURLcode code, long status, const Sink& sink) {
  if (code == CURLE_OK) return FetchError::kNone;
  // The sink's flags come before the switch: a refused write reaches here as a general write
  // error, which the default case would report as kNoConnection.
  if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    return FetchError::kTooLarge;
  }
  if (sink.notWritten) return FetchError::kNotWritten;
  switch (code) {
    case CURLE_HTTP_RETURNED_ERROR:
      // A missing file has its own error because InstallYtdlp tells an unsigned release by it.
      return status == 404 ? FetchError::kNotFound : FetchError::kHttpStatus;
    case CURLE_OPERATION_TIMEDOUT:
      return FetchError::kTimedOut;
    case CURLE_ABORTED_BY_CALLBACK:
      return FetchError::kCancelled;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
      return FetchError::kInterrupted;
    default:
      return FetchError::kNoConnection;
  }
}

FetchOutcome Fetch(const FetchRequest& request,
                   std::function<bool(const char*, size_t)> write) {
  Sink sink{request, std::move(write)};
  CURL* handle = curl_easy_init();
  if (handle == nullptr) return {FetchError::kNoConnection, 0};
  const std::string protocols =
      request.protocols.empty() ? ReleaseProtocols() : request.protocols;
  curl_easy_setopt(handle, CURLOPT_URL, request.address.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, protocols.c_str());
  // The same protocols bind redirects, so a redirect cannot lead to one that the first address
  // could not have used.
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, protocols.c_str());
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
  // Makes a status of 400 or more an error; without it the server's error page would be stored as
  // the file.
  curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
  // Keeps curl from using signals for its timeouts, which is unfit for a program with several
  // threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "Brisko Clip Fetcher");
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(request.limits.connect.count()));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(request.limits.whole.count()));
  // Less than a byte a second for the stall time: the server has stopped.
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Whole seconds, rounded down: 2500 ms gives 2. A stall time of 400 ms gives 0, which would
  // switch the check off, so it is raised to 1.
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME,
                   static_cast<long>(std::max<long long>(
                       1, std::chrono::duration_cast<std::chrono::seconds>(
                              request.limits.stall)
                              .count())));
  if (request.largest != 0) {
    // Refuses at once when the announced length is too large; Write covers lengths that were not
    // announced.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(request.largest));
  }
  SetProxy(handle, request.proxy);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Write);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &sink);
  // curl calls Progress only when this is off, and cancelling depends on that call.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  const CURLcode code = curl_easy_perform(handle);
  long status = 0;
  // Has to be read before the handle is cleaned up; it stays 0 when no response came.
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(handle);
  return {ErrorOf(code, status, sink), status};
}

}  // namespace

std::string FetchOutcome::Describe(const std::string& fileName) const {
  switch (error) {
    case FetchError::kNone:
      return fileName + " was downloaded.";
    case FetchError::kNoConnection:
      return "The release server could not be reached (no network, or the "
             "proxy refused).";
    case FetchError::kNotFound:
      return "The release has no file " + fileName + " (HTTP 404).";
    case FetchError::kHttpStatus:
      return "The release server refused " + fileName + " (HTTP " +
             std::to_string(status) + ").";
    case FetchError::kTimedOut:
      return "The release server stopped sending " + fileName + ".";
    case FetchError::kInterrupted:
      return "The download of " + fileName + " was cut short.";
    case FetchError::kTooLarge:
      return fileName + " is larger than a release file can be.";
    case FetchError::kCancelled:
      return "The download was cancelled.";
    case FetchError::kNotWritten:
      return fileName + " could not be written to the disk.";
  }
  return "";
}

// After a failure the body may hold the part that had arrived, so callers look at the outcome
// first.
FetchOutcome FetchText(const FetchRequest& request, std::string& body) {
  body.clear();
  return Fetch(request, [&body](const char* data, size_t size) {
    body.append(data, size);
    return true;
  });
}

FetchOutcome FetchFile(const FetchRequest& request, const std::string& path) {
  // Runs on a worker thread: its failure is this function's answer, not a
  // message box.
  wxLogNull quiet;
  wxFile file;
  // Replaces an existing file and gives only the owner read and write access; PutInPlace adds the
  // rest later.
  if (!file.Create(wxString::FromUTF8(path), true, wxS_IRUSR | wxS_IWUSR)) {
    return {FetchError::kNotWritten, 0};
  }
  FetchOutcome outcome = Fetch(request, [&file](const char* data, size_t size) {
    return file.Write(data, size) == size;
  });
  // A write error may show only when the data is flushed or the file closed, so success waits for
  // both. On failure the file stays, and removing it is left to the caller.
  if (outcome.ok() && !(file.Flush() && file.Close())) {
    outcome.error = FetchError::kNotWritten;
  }
  return outcome;
}
