#include "core/instance_channel.h"

#include <wx/filename.h>
#include <wx/ipc.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "core/app_util.h"
#include "platform/private_channel.h"

// The channel is DDE on Windows, which only this user's session reaches;
// wx/ipc.h falls back to TCP when it is read before the platform is known.
#if defined(_WIN32) && !wxUSE_DDE_FOR_IPC
#error "the instance channel must be DDE on Windows"
#endif

namespace {

const char* const kTopic = "request";
// What a taken request is answered with; anything else is the refusal.
const char* const kTaken = "taken";
constexpr auto kStartingInstanceWait = std::chrono::seconds(5);

class RequestConnection : public wxConnection {
 public:
  explicit RequestConnection(InstanceChannel::RequestHandler handler)
      : handler_(std::move(handler)) {}

  const void* OnRequest(const wxString&, const wxString& item, size_t* size,
                        wxIPCFormat) override {
    const wxString refusal = handler_(item);
    answer_ = (refusal.empty() ? wxString(kTaken) : refusal).utf8_string();
    *size = answer_.size();
    return answer_.data();
  }

 private:
  InstanceChannel::RequestHandler handler_;
  // Read by the channel after OnRequest returns.
  std::string answer_;
};

class RequestServer : public wxServer {
 public:
  explicit RequestServer(InstanceChannel::RequestHandler handler)
      : handler_(std::move(handler)) {}

  wxConnectionBase* OnAcceptConnection(const wxString& topic) override {
    return topic == kTopic ? new RequestConnection(handler_) : nullptr;
  }

 private:
  InstanceChannel::RequestHandler handler_;
};

// Instances of one data folder share one channel, so that tests and users
// with several homes do not meet.
wxString DataFolderKey() {
  const std::size_t hash =
      std::hash<std::string>()(AppUtil::GetDataDir().utf8_string());
  return wxString::Format("%016zx", hash);
}

wxString LockPath() {
  return AppUtil::GetDataDir() + "/.instance.lock";
}

}  // namespace

wxString InstanceChannel::ServiceName() {
#ifdef _WIN32
  return "BriskoClipFetcher-" + DataFolderKey();
#else
  wxString folder;
  if (!wxGetEnv("XDG_RUNTIME_DIR", &folder) || !wxDirExists(folder)) {
    folder = wxFileName::GetTempDir();
  }
  return folder + "/brisko-clip-fetcher-" + DataFolderKey() + ".socket";
#endif
}

InstanceChannel::InstanceChannel(std::unique_ptr<platform::FileLock> lock)
    : lock_(std::move(lock)) {}

InstanceChannel::~InstanceChannel() = default;

InstanceChannel::Start InstanceChannel::Open(
    const wxString& request, std::unique_ptr<InstanceChannel>& first,
    wxString& refusal) {
  const auto until = std::chrono::steady_clock::now() + kStartingInstanceWait;
  while (true) {
    if (auto lock = platform::FileLock::TryAcquire(LockPath().utf8_string())) {
      first.reset(new InstanceChannel(std::move(lock)));
      return Start::kFirst;
    }
    if (ChannelIsForeign()) return Start::kRefused;
    if (HandOver(request, refusal)) return Start::kHandedOver;
    // The first instance may still be starting, or just ending.
    if (std::chrono::steady_clock::now() > until) return Start::kUnanswered;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

InstanceChannel::Delivery InstanceChannel::Deliver(const wxString& request,
                                                   wxString& refusal) {
  if (ChannelIsForeign()) return Delivery::kRefused;
  if (HandOver(request, refusal)) return Delivery::kHandedOver;
  // The system lets go of the lock however an instance ends: when it is
  // free, none runs.
  if (platform::FileLock::TryAcquire(LockPath().utf8_string())) {
    return Delivery::kNoInstance;
  }
  return Delivery::kUnanswered;
}

bool InstanceChannel::ChannelIsForeign() {
  const wxString service = ServiceName();
  return wxFileName::Exists(service,
                            wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW) &&
         !platform::IsPrivateChannel(service.utf8_string());
}

// Handed over once the instance answered, whatever it answered: an
// instance that took nothing says why.
bool InstanceChannel::HandOver(const wxString& request, wxString& refusal) {
  wxLogNull quiet;
  wxClient client;
  std::unique_ptr<wxConnectionBase> connection(
      client.MakeConnection("localhost", ServiceName(), kTopic));
  if (!connection) return false;
  size_t size = 0;
  const void* answer = connection->Request(request, &size);
  const std::string text =
      answer != nullptr ? std::string(static_cast<const char*>(answer), size)
                        : std::string();
  connection->Disconnect();
  if (answer == nullptr) return false;
  refusal = text == kTaken ? wxString() : wxString::FromUTF8(text);
  return true;
}

void InstanceChannel::Listen(RequestHandler onRequest) {
  auto server = std::make_unique<RequestServer>(std::move(onRequest));
  if (server->Create(ServiceName())) server_ = std::move(server);
}
