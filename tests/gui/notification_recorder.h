// A desktop notification service for one test: a D-Bus session bus of its
// own on which a thread owns
// org.freedesktop.Notifications and records what it is asked to show.
// Made before the program's first notification, since libnotify keeps the
// bus it first finds.
#ifndef CLIP_TEST_NOTIFICATION_RECORDER_H
#define CLIP_TEST_NOTIFICATION_RECORDER_H

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "session_bus.h"

typedef struct _GMainLoop GMainLoop;
typedef struct _GDBusConnection GDBusConnection;

namespace guitest {

class NotificationRecorder {
 public:
  struct Notice {
    std::string summary;
    std::string body;
    // Each action's key and label, in turn.
    std::vector<std::string> actions;
    unsigned id = 0;
  };

  NotificationRecorder();
  ~NotificationRecorder();
  NotificationRecorder(const NotificationRecorder&) = delete;
  NotificationRecorder& operator=(const NotificationRecorder&) = delete;

  bool Ready() const { return ready_; }
  std::vector<Notice> Notices() const;

  // As the desktop does when the user chooses an action of a notice.
  void InvokeAction(const Notice& notice, const std::string& label);

  // Called on the service's thread: the notice's id.
  unsigned Record(Notice notice);

 private:
  void Serve();

  testsupport::SessionBus sessionBus_;
  GMainLoop* loop_ = nullptr;
  GDBusConnection* bus_ = nullptr;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<Notice> notices_;
  bool ready_ = false;
};

}  // namespace guitest

#endif
