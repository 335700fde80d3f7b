// logind's Manager on the system bus (org.freedesktop.login1), through
// GIO's D-Bus client.
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "core/power_control.h"

namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
// Long enough for a busy bus; a call never holds the program longer.
constexpr int kCallMs = 5000;

struct ActionNames {
  const char* can;
  const char* act;
};

// Can and Do both look their method up here, so a test and its action stay paired: kSleep gives
// "CanSuspend" to Can and "Suspend" to Do.
ActionNames NamesOf(PowerAction action) {
  switch (action) {
    case PowerAction::kSleep:
      return {"CanSuspend", "Suspend"};
    case PowerAction::kHibernate:
      return {"CanHibernate", "Hibernate"};
    case PowerAction::kShutDown:
      break;
  }
  return {"CanPowerOff", "PowerOff"};
}

// logind's answers: yes, no, challenge (a password would be asked), na.
wxString ReasonOf(const wxString& answer) {
  if (answer == "yes") return wxString();
  if (answer == "challenge")
    return wxGetTranslation("The system would ask for a password.");
  if (answer == "no")
    return wxGetTranslation("The system does not allow it for this user.");
  if (answer == "na") return wxGetTranslation("This computer cannot do it.");
  // An answer outside the four known ones is shown as it came, and Can still counts it as not
  // available.
  return wxString::Format(wxGetTranslation("The system answers \"%s\"."),
                          answer);
}

class LogindPower : public PowerControl {
 public:
  // A failed connection leaves bus_ null and the object usable: Can then gives a reason, Do
  // returns false and KeepAwake(true) takes no lock.
  LogindPower() {
    GError* error = nullptr;
    bus_ = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
    if (bus_ == nullptr) Forget(error);
  }
  // The inhibitor descriptor belongs to this object, not to the connection, so releasing bus_
  // alone would leave it open.
  ~LogindPower() override {
    KeepAwake(false);
    if (bus_ != nullptr) g_object_unref(bus_);
  }

  PowerChoice Can(PowerAction action) override {
    if (bus_ == nullptr) {
      return {false, wxGetTranslation("The system's login service is not "
                                      "reachable.")};
    }
    GVariant* answer = Call(NamesOf(action).can, nullptr);
    if (answer == nullptr) {
      return {false, wxGetTranslation("The system's login service does not "
                                      "answer.")};
    }
    // "&s" lends a pointer into answer instead of copying, so the text must become a wxString
    // before answer is released.
    const gchar* text = nullptr;
    g_variant_get(answer, "(&s)", &text);
    const wxString said = wxString::FromUTF8(text);
    g_variant_unref(answer);
    // Only "yes" counts as available. "challenge" does not, since Do calls with interaction off
    // and could not have the password asked.
    return {said == "yes", ReasonOf(said)};
  }

  bool Do(PowerAction action) override {
    if (bus_ == nullptr) return false;
    // Interactive off: the system acts or refuses, it asks no password.
    GVariant* answer = Call(NamesOf(action).act, g_variant_new("(b)", FALSE));
    if (answer == nullptr) return false;
    g_variant_unref(answer);
    return true;
  }

  // An open inhibitor_ is itself the record of being held, so repeated calls change nothing. When
  // Inhibit fails it stays -1, and the next KeepAwake(true) tries again.
  void KeepAwake(bool held) override {
    if (held == (inhibitor_ >= 0)) return;
    if (!held) {
      close(inhibitor_);
      inhibitor_ = -1;
      return;
    }
    if (bus_ != nullptr) inhibitor_ = Inhibit();
  }

 private:
  // Takes ownership of error and frees it; null, meaning the call succeeded, is accepted.
  static void Forget(GError* error) {
    if (error == nullptr) return;
    wxLogDebug("logind: %s", error->message);
    g_error_free(error);
  }

  // Needs a non-null bus_ and blocks the calling thread until the answer or the time-out. The
  // caller must unref the result, which is null on failure; a floating arguments value is
  // consumed.
  GVariant* Call(const char* method, GVariant* arguments) {
    GError* error = nullptr;
    GVariant* answer = g_dbus_connection_call_sync(
        bus_, kService, kPath, kManager, method, arguments, nullptr,
        G_DBUS_CALL_FLAGS_NONE, kCallMs, nullptr, &error);
    Forget(error);
    return answer;
  }

  // The lock lasts as long as its descriptor stays open.
  int Inhibit() {
    GError* error = nullptr;
    GUnixFDList* descriptors = nullptr;
    GVariant* answer = g_dbus_connection_call_with_unix_fd_list_sync(
        bus_, kService, kPath, kManager, "Inhibit",
        g_variant_new("(ssss)", "sleep:idle", "Brisko Clip Fetcher",
                      "Downloads are running", "block"),
        G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NONE, kCallMs, nullptr,
        &descriptors, nullptr, &error);
    Forget(error);
    int held = -1;
    if (answer != nullptr && descriptors != nullptr) {
      gint32 index = 0;
      // "h" carries an index into the descriptor list, not a descriptor: 0 means the list's first
      // entry.
      g_variant_get(answer, "(h)", &index);
      // The list hands out a duplicate, which stays open when the list is released below and
      // closes its own copy. On failure it gives -1, the same as no lock.
      held = g_unix_fd_list_get(descriptors, index, nullptr);
    }
    if (answer != nullptr) g_variant_unref(answer);
    if (descriptors != nullptr) g_object_unref(descriptors);
    return held;
  }

  GDBusConnection* bus_ = nullptr;
  int inhibitor_ = -1;
};

}  // namespace

std::unique_ptr<PowerControl> SystemPowerControl() {
  return std::make_unique<LogindPower>();
}
