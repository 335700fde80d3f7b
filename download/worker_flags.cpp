/*
 * Defines the shared flags with their idle values and counts running downloads, so that
 * TransfersIdle turns true when the last one ends.
 */
#include "worker_flags.h"

#include <mutex>

std::atomic<bool> QuitRequested{false};
std::atomic<bool> TransfersIdle{true};
std::atomic<bool> AnalysisCancelRequested{false};
std::atomic<bool> AnalysisFinished{true};

namespace {

std::mutex countMutex;
int runningTransfers = 0;

}  // namespace

void CountTransferStart() {
  // Count and flag change under one lock: otherwise an ending download could set the flag after a
  // new one had cleared it.
  std::lock_guard<std::mutex> lock(countMutex);
  ++runningTransfers;
  TransfersIdle = false;
}

void CountTransferEnd() {
  std::lock_guard<std::mutex> lock(countMutex);
  if (--runningTransfers == 0) TransfersIdle = true;
}
