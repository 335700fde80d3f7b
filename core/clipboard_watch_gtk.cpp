// The toolkit's clipboard: each change of its owner asks first which
// targets the copy offers and reads the text only when neither the
// password managers' hint is among them nor a newer copy came meanwhile.
#include <gtk/gtk.h>

#include <cstring>
#include <memory>

#include "core/clipboard_watch.h"

namespace {

constexpr const char* kSecretHint = "x-kde-passwordManagerHint";

struct WatchState {
  ClipboardWatch::Copied copied;
  // Counts the copies, so that an answer about an older one is dropped.
  unsigned long copies = 0;
};

// An answer may come after the watch ended.
struct PendingRead {
  std::weak_ptr<WatchState> state;
  unsigned long copy;
};

bool OffersSecretHint(GdkAtom* targets, gint count) {
  for (gint i = 0; i < count; ++i) {
    gchar* name = gdk_atom_name(targets[i]);
    const bool hint = name != nullptr && std::strcmp(name, kSecretHint) == 0;
    g_free(name);
    if (hint) return true;
  }
  return false;
}

// The read's own state is alive and still about the newest copy.
std::shared_ptr<WatchState> Current(const PendingRead& read) {
  std::shared_ptr<WatchState> state = read.state.lock();
  return state && state->copies == read.copy ? state : nullptr;
}

void OnText(GtkClipboard*, const gchar* text, gpointer data) {
  std::unique_ptr<PendingRead> read(static_cast<PendingRead*>(data));
  const std::shared_ptr<WatchState> state = Current(*read);
  if (state && text != nullptr) state->copied(wxString::FromUTF8(text));
}

void OnTargets(GtkClipboard* clipboard, GdkAtom* targets, gint count,
               gpointer data) {
  std::unique_ptr<PendingRead> read(static_cast<PendingRead*>(data));
  if (!Current(*read) || targets == nullptr ||
      OffersSecretHint(targets, count) ||
      !gtk_targets_include_text(targets, count)) {
    return;
  }
  gtk_clipboard_request_text(clipboard, OnText, read.release());
}

void OnOwnerChange(GtkClipboard* clipboard, GdkEvent*, gpointer data) {
  auto* owner = static_cast<std::shared_ptr<WatchState>*>(data);
  const unsigned long copy = ++(*owner)->copies;
  gtk_clipboard_request_targets(clipboard, OnTargets,
                                new PendingRead{*owner, copy});
}

class GtkClipboardWatch : public ClipboardWatch {
 public:
  GtkClipboardWatch(GtkClipboard* clipboard, Copied copied)
      : clipboard_(clipboard),
        state_(std::make_shared<WatchState>(WatchState{std::move(copied)})) {
    handler_ = g_signal_connect(clipboard_, "owner-change",
                                G_CALLBACK(OnOwnerChange), &state_);
  }
  ~GtkClipboardWatch() override {
    g_signal_handler_disconnect(clipboard_, handler_);
  }

 private:
  GtkClipboard* clipboard_;
  std::shared_ptr<WatchState> state_;
  gulong handler_ = 0;
};

}  // namespace

std::unique_ptr<ClipboardWatch> WatchSystemClipboard(
    ClipboardWatch::Copied copied) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr ||
      !gdk_display_supports_selection_notification(display)) {
    return nullptr;
  }
  auto watch = std::make_unique<GtkClipboardWatch>(
      gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD),
      std::move(copied));
  // The display hears of changes once it has the request to tell them,
  // which may wait in the output queue until the loop next turns.
  gdk_display_sync(display);
  return watch;
}
