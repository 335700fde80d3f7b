#include <gtk/gtk.h>

#include "window/base/window_functions.h"

namespace {

// Each time the window is shown: after the toolkit set its functions from
// the style (no resizing without a border), before the window manager
// sees the window, so that it may start maximized.
void OnMapped(GtkWidget* widget, gpointer) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window == nullptr) return;
  gdk_window_set_functions(
      window, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_RESIZE |
                                         GDK_FUNC_MINIMIZE | GDK_FUNC_MAXIMIZE |
                                         GDK_FUNC_CLOSE));
}

}  // namespace

void LetTheDesktopMaximize(wxTopLevelWindow& window) {
  GtkWidget* widget = window.GetHandle();
  if (widget == nullptr) return;
  g_signal_connect(widget, "map", G_CALLBACK(OnMapped), nullptr);
  if (gtk_widget_get_mapped(widget)) OnMapped(widget, nullptr);
}

// On GTK the face moves and resizes the window itself.
bool ResizeThroughDesktop(wxTopLevelWindow&, const wxPoint&) {
  return false;
}

bool MoveThroughDesktop(wxTopLevelWindow&, wxWindow&, const wxPoint&) {
  return false;
}
