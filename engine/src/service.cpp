// The two exports of clipcore: the service table and libcurl's global
// state, whose set-up and release are serialised across threads.
#include <cstdlib>
#include <mutex>

#include "engine.h"

namespace {

// A function-local static is built on first use, by a single thread even when several arrive
// together, so the lock exists before its first caller needs it.
std::mutex& GlobalStateMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

extern "C" CLIPCORE_API ClipcoreService* CreateClipcoreService(void) {
  // calloc zeroes the table, so a member not filled in below reads as null.
  auto* service =
      static_cast<ClipcoreService*>(std::calloc(1, sizeof(ClipcoreService)));
  if (service == nullptr) return nullptr;
  service->DownloadThumbnail = clipcore::DownloadThumbnail;
  service->GetVideoInfo = clipcore::GetVideoInfo;
  service->DownloadFile = clipcore::DownloadFile;
  service->FreeVideoInfo = clipcore::FreeVideoInfo;
  service->SetTransferSpeedLimit = clipcore::SetTransferSpeedLimit;
  service->DownloadFileReporting = clipcore::DownloadFileReporting;
  service->SetConnectionsPerFile = clipcore::SetConnectionsPerFile;
  service->DownloadRequested = clipcore::DownloadRequested;

  std::lock_guard<std::mutex> lock(GlobalStateMutex());
  if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK) {
    // A failed initialisation must not be matched by a clean-up, so just the table's memory goes
    // back.
    std::free(service);
    return nullptr;
  }
  return service;
}

extern "C" CLIPCORE_API void FreeClipcoreService(ClipcoreService* service) {
  if (service == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(GlobalStateMutex());
    // libcurl counts successful initialisations and wants one clean-up for each, so a service must
    // be freed exactly once.
    curl_global_cleanup();
  }
  std::free(service);
}

namespace clipcore {

int FreeVideoInfo(ClipcoreService*, VideoInfoNode* list) {
  while (list != nullptr) {
    // The link is read before its node is freed; an empty list skips the loop and still returns 0.
    VideoInfoNode* next = list->next;
    std::free(list->url);
    std::free(list->label);
    std::free(list->extension);
    std::free(list->title);
    std::free(list);
    list = next;
  }
  return 0;
}

}  // namespace clipcore
