/*
 * Sets the link's colour twice, through the toolkit's setters and then through a CSS provider
 * attached to the link's widget and every widget inside it.
 */
#include <gtk/gtk.h>

#include <string>

#include "window/base/link_colour.h"

namespace {

void ApplyToAll(GtkWidget* widget, gpointer provider) {
  // A provider added to one style context does not reach its children's, hence the walk down the
  // tree.
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                 GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  if (GTK_IS_CONTAINER(widget)) {
    // Unlike foreach, forall also visits a container's internal children.
    gtk_container_forall(GTK_CONTAINER(widget), ApplyToAll, provider);
  }
}

}  // namespace

void ColourLink(wxHyperlinkCtrl& link, const wxColour& colour) {
  link.SetNormalColour(colour);
  link.SetVisitedColour(colour);
  auto* widget = static_cast<GtkWidget*>(link.GetHandle());
  if (widget == nullptr) return;
  const std::string hex = colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
  const std::string css = "* { color: " + hex + "; }";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  ApplyToAll(widget, provider);
  // Each style context holds its own reference, so ours can go.
  g_object_unref(provider);
}
