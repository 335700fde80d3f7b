// Fetches a watch page into memory. An address that answers with a file
// is recognised at its first bytes and not fetched further.
#include <memory>

#include "engine.h"
#include "progress_bridge.h"

namespace clipcore {
namespace {

constexpr const char* kPageUserAgent = "test-agent/1.0";
// Announced sizes up to this are reserved at once; fresh memory is costly
// to grow into, a hostile size must not be.
constexpr curl_off_t kLargestReservation = 64 * 1024 * 1024;

struct PageSink {
  CURL* handle;
  std::string body;
  std::optional<DirectFile> file;
};

std::string HeaderValue(CURL* handle, const char* name) {
  curl_header* header = nullptr;
  if (curl_easy_header(handle, name, 0, CURLH_HEADER, -1, &header) !=
      CURLHE_OK) {
    return "";
  }
  return header->value;
}

// Decided once, at the first bytes of the final answer.
std::optional<DirectFile> FileAnswer(CURL* handle) {
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  const char* type = nullptr;
  curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &type);
  const std::string contentType = type != nullptr ? type : "";
  const std::string disposition = HeaderValue(handle, "Content-Disposition");
  if (!IsFileAnswer(status, contentType, disposition)) return std::nullopt;
  const char* finalUrl = nullptr;
  curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &finalUrl);
  return DirectFile{contentType, DispositionFileName(disposition),
                    finalUrl != nullptr ? finalUrl : ""};
}

struct PageBridge {
  ProgressCallback progress;
  void* userData;
  CURL* handle;
};

size_t AppendToBody(char* data, size_t size, size_t count, void* sink) {
  auto* page = static_cast<PageSink*>(sink);
  try {
    if (page->body.empty()) {
      page->file = FileAnswer(page->handle);
      // A page that claims to be a file is read as the page it is.
      if (page->file && SniffWebPage(data, size * count) == PageSniff::kPage) {
        page->file.reset();
      }
      // Returning less than was given ends the transfer.
      if (page->file) return 0;
      curl_off_t announced = -1;
      curl_easy_getinfo(page->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                        &announced);
      if (announced > 0 && announced <= kLargestReservation) {
        page->body.reserve(static_cast<size_t>(announced));
      }
    }
    page->body.append(data, size * count);
    return size * count;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// Passes every call on, also while the page's size is not known yet.
int ReportPageProgress(void* data, curl_off_t total, curl_off_t now, curl_off_t,
                       curl_off_t) {
  auto* bridge = static_cast<PageBridge*>(data);
  const int result =
      bridge->progress(bridge->userData, static_cast<double>(now),
                       static_cast<double>(total), 0);
  return ActOnProgressResult(bridge->handle, result);
}

struct HandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

}  // namespace

FetchedPage FetchPage(const char* watchUrl, const ProxyInfo* proxy,
                      void* userData, ProgressCallback progress) {
  if (!IsWebAddress(watchUrl)) return {};
  std::unique_ptr<CURL, HandleDeleter> handle(curl_easy_init());
  if (!handle) return {};
  CURL* h = handle.get();
  PageSink sink{h, {}, {}};
  curl_easy_setopt(h, CURLOPT_URL, watchUrl);
  ApplyProxy(h, proxy);
  curl_easy_setopt(h, CURLOPT_USERAGENT, kPageUserAgent);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendToBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  ApplyTransferLimits(h);

  PageBridge bridge{progress, userData, h};
  // Without a caller to report to, libcurl would print its own meter.
  if (progress != nullptr) {
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &bridge);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, ReportPageProgress);
  }
  curl_easy_perform(h);
  return {std::move(sink.body), std::move(sink.file)};
}

}  // namespace clipcore
