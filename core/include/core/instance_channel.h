// InstanceChannel: one program per user and data folder. The first start
// holds a lock in the data folder and listens on a channel only its user
// can reach (a socket of mode 0600 in the runtime folder; DDE on Windows);
// a later start hands its request over (a text: the program's JSON), hears
// whether the first one took it, and ends. The system lets go of the lock
// however the first instance ends, so a crash blocks nothing.
#ifndef CORE_INSTANCE_CHANNEL_H
#define CORE_INSTANCE_CHANNEL_H

// Before wx/ipc.h, which picks DDE on Windows only once the platform is known.
#include <wx/defs.h>
#include <wx/ipc.h>
#include <wx/string.h>

#include <functional>
#include <memory>

#include "platform/file_lock.h"

class InstanceChannel {
 public:
  // Takes a request handed over, or says why not: "" when taken. It runs
  // inside the channel's answer, so it opens no window itself.
  using RequestHandler = std::function<wxString(const wxString&)>;

  enum class Start { kFirst, kHandedOver, kRefused, kUnanswered };
  enum class Delivery { kHandedOver, kNoInstance, kRefused, kUnanswered };

  // Claims the first place, or hands request to the instance that has
  // it; handed over, refusal holds why that instance did not take it
  // ("" when it did). A channel that is not this user's own is refused:
  // nothing is sent. An instance that holds the place but does not answer
  // for a while leaves the request unanswered.
  static Start Open(const wxString& request,
                    std::unique_ptr<InstanceChannel>& first, wxString& refusal);

  // Hands request to the running instance without ever taking its place
  // (for the browser's host): no instance runs, or one holds the place but
  // does not answer (yet), or its channel is not this user's own. Handed
  // over, refusal as for Open.
  static Delivery Deliver(const wxString& request, wxString& refusal);

  // Requests that later starts hand over reach onRequest on the GUI
  // thread, whose answer goes back to them.
  void Listen(RequestHandler onRequest);
  ~InstanceChannel();

  // Where the channel is: the socket's path, or the DDE service's name.
  static wxString ServiceName();

 private:
  explicit InstanceChannel(std::unique_ptr<platform::FileLock> lock);
  static bool HandOver(const wxString& request, wxString& refusal);
  static bool ChannelIsForeign();

  std::unique_ptr<platform::FileLock> lock_;
  std::unique_ptr<wxServer> server_;
};

#endif
