// The flags that the GUI thread and the workers share. Each is written by
// one side and polled by the other.
#ifndef DOWNLOAD_WORKER_FLAGS_H
#define DOWNLOAD_WORKER_FLAGS_H

#include <atomic>

// The user confirmed closing the program: downloads save and stop.
extern std::atomic<bool> QuitRequested;
// No download thread runs.
extern std::atomic<bool> TransfersIdle;
// The New Task dialog is closing: the analysis stops, its result is
// dropped.
extern std::atomic<bool> AnalysisCancelRequested;
// No analysis thread exists.
extern std::atomic<bool> AnalysisFinished;

// The running-download count behind TransfersIdle.
void CountTransferStart();
void CountTransferEnd();

#endif
