// Owns the desktop's clipboard as another program would: a text, with
// --secret beside the x-kde-passwordManagerHint target as a password
// manager offers a secret. Writes "owned" to its log once it owns the
// clipboard and each target it is asked for after (TARGETS too, which the
// toolkit answers itself), so that a test sees what anyone read; ends
// when another program copies.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum Target : guint { kText = 1, kHint = 2 };

struct Owner {
  std::string text;
  std::string log;
};

void Log(const Owner& owner, const char* line) {
  if (std::FILE* file = std::fopen(owner.log.c_str(), "a")) {
    std::fprintf(file, "%s\n", line);
    std::fclose(file);
  }
}

void Give(GtkClipboard*, GtkSelectionData* selection, guint target,
          gpointer data) {
  const auto* owner = static_cast<const Owner*>(data);
  if (target == kText) {
    gtk_selection_data_set_text(selection, owner->text.c_str(), -1);
  } else {
    static const guchar kSecret[] = "secret";
    gtk_selection_data_set(selection, gtk_selection_data_get_target(selection),
                           8, kSecret, 6);
  }
}

GdkFilterReturn SeeRequest(GdkXEvent* native, GdkEvent*, gpointer data) {
  const auto* event = static_cast<XEvent*>(native);
  if (event->type == SelectionRequest) {
    char* name = XGetAtomName(event->xselectionrequest.display,
                              event->xselectionrequest.target);
    Log(*static_cast<const Owner*>(data), name);
    XFree(name);
  }
  return GDK_FILTER_CONTINUE;
}

void Lost(GtkClipboard*, gpointer) {
  gtk_main_quit();
}

gboolean GiveUp(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: clipboard_owner TEXT LOG [--secret]\n");
    return 2;
  }
  Owner owner{argv[1], argv[2]};
  const bool secret = argc > 3 && std::strcmp(argv[3], "--secret") == 0;
  GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_text_targets(targets, kText);
  if (secret) {
    gtk_target_list_add(
        targets, gdk_atom_intern_static_string("x-kde-passwordManagerHint"), 0,
        kHint);
  }
  gint count = 0;
  GtkTargetEntry* entries = gtk_target_table_new_from_list(targets, &count);
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (!gtk_clipboard_set_with_data(clipboard, entries, count, Give, Lost,
                                   &owner)) {
    return 1;
  }
  gdk_window_add_filter(nullptr, SeeRequest, &owner);
  Log(owner, "owned");
  g_timeout_add_seconds(60, GiveUp, nullptr);
  gtk_main();
  gtk_target_table_free(entries, count);
  gtk_target_list_unref(targets);
  return 0;
}
