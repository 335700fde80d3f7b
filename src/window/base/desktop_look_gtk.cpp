/*
 * Answers from GTK's settings: the theme name, where GTK_THEME overrides the desktop's choice, and
 * the screen's font resolution.
 */
#include <gtk/gtk.h>

#include <cstdlib>

#include "window/base/desktop_look.h"

bool DesktopAsksHighContrast() {
  if (const char* forced = std::getenv("GTK_THEME")) {
    return IsHighContrastThemeName(forced);
  }
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return false;
  gchar* name = nullptr;
  g_object_get(settings, "gtk-theme-name", &name, nullptr);
  const bool high = name != nullptr && IsHighContrastThemeName(name);
  // g_object_get returned a copy, which must be freed here.
  g_free(name);
  return high;
}

double DesktopTextScale() {
  GdkScreen* screen = gdk_screen_get_default();
  const double resolution =
      screen != nullptr ? gdk_screen_get_resolution(screen) : -1;
  // GDK reports -1 for an unset resolution; 120 gives 1.25.
  return resolution > 0 ? resolution / 96.0 : 1.0;
}
