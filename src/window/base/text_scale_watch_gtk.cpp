/*
 * Connects the caller's callback to the notify signal of gtk-xft-dpi on the default GtkSettings,
 * and disconnects it when the watch goes.
 */
#include <gtk/gtk.h>

#include <utility>

#include "window/base/text_scale_watch.h"

namespace {

void OnResolution(GObject*, GParamSpec*, gpointer watch) {
  (*static_cast<std::function<void()>*>(watch))();
}

}  // namespace

// GTK sets the screen's font resolution from gtk-xft-dpi before telling.
TextScaleWatch::TextScaleWatch(std::function<void()> changed)
    : changed_(std::move(changed)) {
  if (GtkSettings* settings = gtk_settings_get_default()) {
    // The signal carries the address of changed_, not a copy, so the handler must be gone before
    // this member is.
    handler_ = g_signal_connect(settings, "notify::gtk-xft-dpi",
                                G_CALLBACK(OnResolution), &changed_);
  }
}

TextScaleWatch::~TextScaleWatch() {
  GtkSettings* settings = gtk_settings_get_default();
  if (handler_ != 0 && settings != nullptr) {
    g_signal_handler_disconnect(settings, handler_);
  }
}
