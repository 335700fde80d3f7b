// What runs unattended, as items of the list's and the title bar's menus:
// "When Downloads Are Done" (one action chosen; one the system refuses
// greyed, its reason beside it), Slow Mode and Offer Copied Links.
// GUI thread.
#ifndef DOWNLOAD_UNATTENDED_MENU_H
#define DOWNLOAD_UNATTENDED_MENU_H

#include <wx/menu.h>

#include "tasks/unattended.h"

// The items, after what menu holds.
void AppendUnattendedItems(wxMenu& menu, const Unattended& unattended);
// Whether id is one of the items; if so, it is done.
bool RunUnattendedItem(Unattended& unattended, int id, bool checked);
// The item's label of an action, as the menu shows it.
wxString WhenDoneLabel(WhenDone action);

#endif
