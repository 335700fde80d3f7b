#include "download/unattended_menu.h"

#include <wx/intl.h>

#include "core/window_ids.h"

namespace {

constexpr WhenDone kActions[] = {WhenDone::kNothing, WhenDone::kQuit,
                                 WhenDone::kSleep, WhenDone::kHibernate,
                                 WhenDone::kShutDown};

int ItemOf(WhenDone action) {
  return UnattendedItem::kFirstWhenDone + static_cast<int>(action);
}

}  // namespace

wxString WhenDoneLabel(WhenDone action) {
  switch (action) {
    case WhenDone::kQuit:
      return wxGetTranslation("&Quit the Program");
    case WhenDone::kSleep:
      return wxGetTranslation("&Sleep");
    case WhenDone::kHibernate:
      return wxGetTranslation("&Hibernate");
    case WhenDone::kShutDown:
      return wxGetTranslation("Shut &Down");
    case WhenDone::kNothing:
      break;
  }
  return wxGetTranslation("Do &Nothing");
}

void AppendUnattendedItems(wxMenu& menu, const Unattended& unattended) {
  auto* done = new wxMenu;
  const WhenDone chosen = unattended.Chosen();
  for (const WhenDone action : kActions) {
    const PowerChoice can = unattended.Can(action);
    wxString label = WhenDoneLabel(action);
    if (!can.available) label += " (" + can.reason + ")";
    done->AppendRadioItem(ItemOf(action), label);
    done->Enable(ItemOf(action), can.available);
  }
  done->Check(ItemOf(chosen), true);
  menu.AppendSubMenu(done, wxGetTranslation("When Downloads Are Do&ne"));
  menu.AppendCheckItem(UnattendedItem::kSlowMode,
                       wxGetTranslation("S&low Mode"));
  menu.Check(UnattendedItem::kSlowMode, unattended.SlowModeHoldsNow());
  menu.AppendCheckItem(UnattendedItem::kWatchClipboard,
                       wxGetTranslation("Offer Copied Lin&ks"));
  menu.Check(UnattendedItem::kWatchClipboard, unattended.WatchesClipboard());
}

bool RunUnattendedItem(Unattended& unattended, int id, bool checked) {
  if (id == UnattendedItem::kSlowMode) {
    unattended.SetSlowMode(checked);
    return true;
  }
  if (id == UnattendedItem::kWatchClipboard) {
    unattended.SetWatchClipboard(checked);
    return true;
  }
  if (id < UnattendedItem::kFirstWhenDone ||
      id > UnattendedItem::kLastWhenDone) {
    return false;
  }
  unattended.Choose(kActions[id - UnattendedItem::kFirstWhenDone]);
  return true;
}
