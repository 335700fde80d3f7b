// Runs one engine operation through the shared library, for timing by
// bench/engine-bench.sh, bench/limit-bench.sh and bench/ranges-bench.sh:
//   bench_engine download URL FILE [CONNECTIONS]
//   bench_engine analyse WATCH_URL
//   bench_engine shared URL FOLDER COUNT TOTAL_BYTES_PER_SECOND SECONDS
//     COUNT downloads at once, each limited to an even share of the total,
//     stopped after SECONDS; prints what each received a second.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "clipcore.h"

namespace {

// Widens char by char without decoding, which is right for ASCII only.
std::wstring Wide(const char* ascii) {
  return std::wstring(ascii, ascii + std::strlen(ascii));
}

int Progress(void*, double, double, int) {
  return PROGRESS_CONTINUE;
}

// One per download: its thread writes received through the callback, and RunShared reads it after
// the join.
struct Shared {
  std::chrono::steady_clock::time_point end;
  std::atomic<double> received{0};
};

int CountUntilTheEnd(void* data, double downloaded, double, int) {
  auto& shared = *static_cast<Shared*>(data);
  // The callback that finds the time over aborts before storing, so received keeps the last count
  // reported before the end.
  if (std::chrono::steady_clock::now() >= shared.end) return PROGRESS_ABORT;
  shared.received = downloaded;
  return PROGRESS_CONTINUE;
}

int RunShared(ClipcoreService* service, char** argv) {
  const std::string url = argv[2], folder = argv[3];
  const int count = std::atoi(argv[4]);
  const long long total = std::atoll(argv[5]);
  const int seconds = std::atoi(argv[6]);
  if (count <= 0 || seconds <= 0) return 2;
  // Set before any thread starts. The division drops the remainder: 10000000 over 3 downloads
  // gives 3333333 each.
  service->SetTransferSpeedLimit(service, total / count);
  // Made at full size at once: an atomic member cannot be moved, and the threads keep pointers to
  // the elements.
  std::vector<Shared> shared(count);
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    // Counted from the common start, so the downloads share one deadline however late their
    // threads begin.
    shared[i].end = start + std::chrono::seconds(seconds);
    // i is captured by value because the loop goes on changing it; the references stay valid, as
    // the threads are joined before the function returns.
    threads.emplace_back([&, i] {
      const std::wstring path =
          Wide((folder + "/" + std::to_string(i)).c_str());
      service->DownloadFile(service, url.c_str(), path.c_str(), 0, nullptr,
                            &shared[i], CountUntilTheEnd);
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Taken after the last join, so the time the downloads need to stop is included and lowers the
  // rates slightly.
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  // least starts far above any real rate so that the first one replaces it; count is above 0 here,
  // so there is a first one.
  double sum = 0, least = 1e300, most = 0;
  for (const Shared& one : shared) {
    const double rate = one.received / took;
    sum += rate;
    least = std::min(least, rate);
    most = std::max(most, rate);
  }
  // A megabyte is 1048576 bytes here, so a total of 10485760 prints as a limit of 10.00.
  const double mb = 1024.0 * 1024.0;
  std::printf(
      "total %.2f MB/s (limit %.2f), per download min %.2f max %.2f "
      "MB/s (min/max %.3f)\n",
      sum / mb, total / mb, least / mb, most / mb, least / most);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: bench_engine download URL FILE [CONNECTIONS] | "
                 "analyse URL\n");
    return 2;
  }
  ClipcoreService* service = CreateClipcoreService();
  int status = 0;
  // A known command with the wrong number of arguments matches no branch before the last and ends
  // with status 2, after the service has been freed.
  if (std::strcmp(argv[1], "download") == 0 && (argc == 4 || argc == 5)) {
    if (argc == 5) service->SetConnectionsPerFile(service, std::atoi(argv[4]));
    status = service->DownloadFile(service, argv[2], Wide(argv[3]).c_str(), 0,
                                   nullptr, nullptr, Progress);
  } else if (std::strcmp(argv[1], "shared") == 0 && argc == 7) {
    status = RunShared(service, argv);
  } else if (std::strcmp(argv[1], "analyse") == 0) {
    VideoInfoNode* list =
        service->GetVideoInfo(service, argv[2], nullptr, nullptr, nullptr);
    int streams = 0;
    // The nodes are counted before FreeVideoInfo takes the list back; an empty list prints 0
    // streams.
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
