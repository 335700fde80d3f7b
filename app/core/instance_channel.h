// InstanceChannel: one program per user and data folder. The first start
// holds a lock in the data folder and listens on a channel only its user
// can reach (a socket of mode 0600 in the runtime folder; DDE on Windows);
// a later start hands its command line over, hears whether the first one
// took it, and ends. The system lets go of the lock however the first
// instance ends, so a crash blocks nothing.
#ifndef APP_CORE_INSTANCE_CHANNEL_H
#define APP_CORE_INSTANCE_CHANNEL_H

#include <wx/arrstr.h>
#include <wx/ipc.h>
#include <wx/string.h>

#include <functional>
#include <memory>

#include "platform/file_lock.h"

class InstanceChannel {
 public:
  // Takes arguments handed over, or says why not: "" when taken. It runs
  // inside the channel's answer, so it opens no window itself.
  using ArgumentsHandler = std::function<wxString(const wxArrayString&)>;

  enum class Start { kFirst, kHandedOver, kRefused, kUnanswered };
  enum class Delivery { kHandedOver, kNoInstance, kRefused, kUnanswered };

  // Claims the first place, or hands arguments to the instance that has
  // it; handed over, refusal holds why that instance did not take them
  // ("" when it did). A channel that is not this user's own is refused:
  // nothing is sent. An instance that holds the place but does not answer
  // for a while leaves the arguments unanswered.
  static Start Open(const wxArrayString& arguments,
                    std::unique_ptr<InstanceChannel>& first, wxString& refusal);

  // Hands arguments to the running instance without ever taking its place
  // (for the browser's host): no instance runs, or one holds the place but
  // does not answer (yet), or its channel is not this user's own. Handed
  // over, refusal as for Open.
  static Delivery Deliver(const wxArrayString& arguments, wxString& refusal);

  // Arguments that later starts hand over reach onArguments on the GUI
  // thread, whose answer goes back to them.
  void Listen(ArgumentsHandler onArguments);
  ~InstanceChannel();

  // Where the channel is: the socket's path, or the DDE service's name.
  static wxString ServiceName();

 private:
  explicit InstanceChannel(std::unique_ptr<platform::FileLock> lock);
  static bool HandOver(const wxArrayString& arguments, wxString& refusal);
  static bool ChannelIsForeign();

  std::unique_ptr<platform::FileLock> lock_;
  std::unique_ptr<wxServer> server_;
};

#endif
