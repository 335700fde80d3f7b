// Continues one download through the shared library until it ends, for
// tests that kill it midway: engine_fetch URL FILE CONNECTIONS. Says on
// standard output why it failed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clipcore.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  ClipcoreService* service = CreateClipcoreService();
  if (service == nullptr) return 1;
  service->SetConnectionsPerFile(service, std::atoi(argv[3]));
  const std::wstring path(argv[2], argv[2] + std::strlen(argv[2]));
  TransferOutcome outcome{};
  service->DownloadFileReporting(service, argv[1], path.c_str(), 1, nullptr,
                                 nullptr, nullptr, &outcome);
  FreeClipcoreService(service);
  if (outcome.kind == TRANSFER_FINISHED) return 0;
  std::printf("%d %d %s\n", outcome.kind, outcome.httpStatus, outcome.cause);
  return 1;
}
