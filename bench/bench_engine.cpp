// Runs one engine operation through the shared library, for timing by
// bench/engine-bench.sh:
//   bench_engine download URL FILE
//   bench_engine analyse WATCH_URL
#include <cstdio>
#include <cstring>
#include <string>

#include "clipcore.h"

namespace {

std::wstring Wide(const char* ascii) {
  return std::wstring(ascii, ascii + std::strlen(ascii));
}

int Progress(void*, double, double, int) {
  return PROGRESS_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: bench_engine download URL FILE | analyse URL\n");
    return 2;
  }
  ClipcoreService* service = CreateClipcoreService();
  int status = 0;
  if (std::strcmp(argv[1], "download") == 0 && argc == 4) {
    status = service->DownloadFile(service, argv[2], Wide(argv[3]).c_str(), 0,
                                   nullptr, nullptr, Progress);
  } else if (std::strcmp(argv[1], "analyse") == 0) {
    VideoInfoNode* list =
        service->GetVideoInfo(service, argv[2], nullptr, nullptr, nullptr);
    int streams = 0;
    for (VideoInfoNode* node = list; node != nullptr; node = node->next) {
      ++streams;
    }
    std::printf("%d streams\n", streams);
    service->FreeVideoInfo(service, list);
  } else {
    status = 2;
  }
  FreeClipcoreService(service);
  return status;
}
