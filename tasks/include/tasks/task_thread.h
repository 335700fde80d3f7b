// TaskThread: a detached worker thread that runs one function and deletes
// itself. onCreate runs on the creating thread inside the constructor;
// onDestroy runs on the worker thread after the entry has returned.
#ifndef TASKS_TASK_THREAD_H
#define TASKS_TASK_THREAD_H

#include <wx/thread.h>

class TaskThread : public wxThread {
 public:
  using EntryFunction = int (*)(void* userData);
  using Hook = void (*)(void* userData);

  TaskThread(void* userData, EntryFunction entry, Hook onCreate,
             Hook onDestroy);
  ~TaskThread() override;

 protected:
  ExitCode Entry() override;

 private:
  void* userData_;
  EntryFunction entry_;
  Hook onCreate_;
  Hook onDestroy_;
};

#endif
