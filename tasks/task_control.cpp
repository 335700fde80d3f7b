/*
 * Keeps a task to one thread at a time: a start asked for while one runs is remembered, and the
 * running thread takes it up instead of ending.
 */
#include "tasks/task_control.h"

bool TaskControl::ClaimThread() {
  std::lock_guard<std::mutex> lock(threadMutex_);
  if (threadRunning_) {
    startPending_ = true;
    return false;
  }
  threadRunning_ = true;
  return true;
}

bool TaskControl::ContinueOrReleaseThread() {
  std::lock_guard<std::mutex> lock(threadMutex_);
  // Test and release share one lock, so no start is lost between them.
  if (startPending_) {
    startPending_ = false;
    return true;
  }
  threadRunning_ = false;
  return false;
}
