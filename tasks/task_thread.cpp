/*
 * Runs a plain function on a detached wxThread. Such a thread deletes itself when it ends, so it
 * must be created with new. The create hook runs in the constructor, on the creating thread, and
 * the destroy hook in the destructor.
 */
#include "tasks/task_thread.h"

TaskThread::TaskThread(void* userData, EntryFunction entry, Hook onCreate,
                       Hook onDestroy)
    : wxThread(wxTHREAD_DETACHED),
      userData_(userData),
      entry_(entry),
      onCreate_(onCreate),
      onDestroy_(onDestroy) {
  if (onCreate_ != nullptr) onCreate_(userData_);
}

TaskThread::~TaskThread() {
  if (onDestroy_ != nullptr) onDestroy_(userData_);
}

wxThread::ExitCode TaskThread::Entry() {
  if (entry_ != nullptr) entry_(userData_);
  return 0;
}
