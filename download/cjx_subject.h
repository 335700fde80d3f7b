// CjxSubject and CjxObserver: the observer link through which the New Task
// dialog hands a confirmed task to the download list. GUI thread.
#ifndef DOWNLOAD_CJX_SUBJECT_H
#define DOWNLOAD_CJX_SUBJECT_H

#include <vector>

class CjxSubject;

class CjxObserver {
 public:
  virtual ~CjxObserver() = default;
  virtual void Update(CjxSubject* subject, void* data) = 0;
};

class CjxSubject {
 public:
  virtual ~CjxSubject() = default;
  void Attach(CjxObserver* observer) { observers_.push_back(observer); }
  virtual void Notify(void* data) {
    for (CjxObserver* observer : observers_) observer->Update(this, data);
  }

 private:
  std::vector<CjxObserver*> observers_;
};

#endif
