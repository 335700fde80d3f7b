/*
 * Plays the desktop's notification service on D-Bus, so that a GUI test can see what was sent and
 * choose an action. The constructor starts a thread that connects, registers the object, takes the
 * service's name and then runs a main loop; the constructor waits until that setup has succeeded
 * or failed. After that OnCall runs on the service's thread and stores notices through Record,
 * while the test reads copies with Notices and answers with InvokeAction. The mutex guards the
 * list of notices; loop_, bus_ and ready_ are written during setup, before the constructor
 * returns.
 */
#include "notification_recorder.h"

#include <gio/gio.h>

#include <condition_variable>

namespace guitest {
namespace {

// GDBus checks incoming calls against this description before it calls OnCall, so the argument
// types read there must agree with the signatures here.
const char kIntrospection[] =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'>"
    "<arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='as' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
    "<arg type='u' direction='out'/></method>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "<method name='GetServerInformation'>"
    "<arg type='s' direction='out'/><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/><arg type='s' direction='out'/>"
    "</method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "</interface></node>";

void OnCall(GDBusConnection*, const char*, const char*, const char*,
            const char* method, GVariant* parameters,
            GDBusMethodInvocation* invocation, void* data) {
  const std::string name = method;
  if (name == "Notify") {
    const char* summary = nullptr;
    const char* body = nullptr;
    const char** actions = nullptr;
    // Children count from 0, so 3, 4 and 5 are the fourth to sixth arguments. The strings point
    // into parameters; building the Notice copies them.
    g_variant_get_child(parameters, 3, "&s", &summary);
    g_variant_get_child(parameters, 4, "&s", &body);
    g_variant_get_child(parameters, 5, "^a&s", &actions);
    NotificationRecorder::Notice notice{summary, body, {}, 0};
    for (const char** action = actions; action && *action; ++action) {
      notice.actions.emplace_back(*action);
    }
    // The "^a&s" format allocates the array alone and borrows its strings, so g_free is right and
    // g_strfreev would free memory that belongs to parameters.
    g_free(actions);
    const unsigned id =
        static_cast<NotificationRecorder*>(data)->Record(std::move(notice));
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
  } else if (name == "GetCapabilities") {
    const char* capabilities[] = {"body", "actions", nullptr};
    g_dbus_method_invocation_return_value(invocation,
                                          g_variant_new("(^as)", capabilities));
  } else if (name == "GetServerInformation") {
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(ssss)", "recorder", "test", "1", "1.2"));
  } else {
    // CloseNotification ends here: its reply carries no values, but the caller still waits for
    // one.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

}  // namespace

NotificationRecorder::NotificationRecorder() {
  // Without a bus no thread is started, and Ready() stays false.
  if (sessionBus_.Address().empty()) return;
  std::mutex mutex;
  std::condition_variable started;
  bool done = false;
  thread_ = std::thread([&] {
    Serve();
    {
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
    }
    started.notify_one();
    if (loop_ != nullptr) g_main_loop_run(loop_);
  });
  std::unique_lock<std::mutex> lock(mutex);
  // The predicate also covers a thread that finished its setup before this wait began.
  started.wait(lock, [&] { return done; });
}

NotificationRecorder::~NotificationRecorder() {
  if (loop_ != nullptr) g_main_loop_quit(loop_);
  if (thread_.joinable()) thread_.join();
  if (loop_ != nullptr) g_main_loop_unref(loop_);
  if (bus_ != nullptr) g_object_unref(bus_);
  // The program's connection to the bus would end the process when the
  // bus goes away.
  if (GDBusConnection* session =
          ready_ ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)
                 : nullptr) {
    // sessionBus_ is a member, so it is destroyed after this body and the setting is in place by
    // then.
    g_dbus_connection_set_exit_on_close(session, FALSE);
    g_object_unref(session);
  }
}

std::vector<NotificationRecorder::Notice> NotificationRecorder::Notices()
    const {
  std::lock_guard<std::mutex> lock(mutex_);
  return notices_;
}

unsigned NotificationRecorder::Record(Notice notice) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Ids count from 1 and nothing is removed from the list, so they stay unique; 0 remains the mark
  // of a notice not recorded yet.
  notice.id = static_cast<unsigned>(notices_.size() + 1);
  notices_.push_back(std::move(notice));
  return notices_.back().id;
}

void NotificationRecorder::InvokeAction(const Notice& notice,
                                        const std::string& label) {
  // Labels sit at odd places, each after its key: with {"open", "Open", "dir", "Folder"} the label
  // "Folder" matches at i = 3 and sends the key "dir".
  for (std::size_t i = 1; i < notice.actions.size(); i += 2) {
    if (notice.actions[i] != label) continue;
    g_dbus_connection_emit_signal(
        bus_, nullptr, "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "ActionInvoked",
        g_variant_new("(us)", notice.id, notice.actions[i - 1].c_str()),
        nullptr);
    // Sends the signal out before returning, rather than leaving it in the connection's queue.
    g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
  }
}

// On the service's thread, with a main context of its own: the program
// calls the service synchronously from the GUI thread.
void NotificationRecorder::Serve() {
  GMainContext* context = g_main_context_new();
  // Must come before the object is registered: GDBus delivers calls to the context that is the
  // thread's default at that moment. Otherwise they would go to the GUI thread, which is blocked
  // waiting for the reply.
  g_main_context_push_thread_default(context);
  GError* error = nullptr;
  GDBusConnection* bus = bus_ = g_dbus_connection_new_for_address_sync(
      sessionBus_.Address().c_str(),
      static_cast<GDBusConnectionFlags>(
          G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, &error);
  static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
  // The object is registered before the name is requested, so whoever finds the name also finds
  // the object.
  const bool registered =
      bus != nullptr && node != nullptr &&
      g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications",
                                        node->interfaces[0], &vtable, this,
                                        nullptr, &error) > 0;
  GVariant* reply =
      registered
          ? g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                &error)
          : nullptr;
  if (reply != nullptr) {
    guint32 answer = 0;
    g_variant_get(reply, "(u)", &answer);
    ready_ = answer == 1;  // primary owner
    g_variant_unref(reply);
  }
  if (error != nullptr) g_error_free(error);
  if (node != nullptr) g_dbus_node_info_unref(node);
  // The loop keeps its own reference to the context. If setup failed, loop_ stays null and the
  // thread ends without running a loop.
  if (ready_) loop_ = g_main_loop_new(context, FALSE);
  g_main_context_unref(context);
}

}  // namespace guitest
