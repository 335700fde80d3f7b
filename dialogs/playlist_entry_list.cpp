#include "playlist_entry_list.h"

#include <algorithm>

#include "playlist_tasks.h"

namespace {

enum Column { kTitleColumn, kDurationColumn };

}  // namespace

PlaylistEntryList::PlaylistEntryList(wxWindow* parent, const wxPoint& pos,
                                     const wxSize& size,
                                     std::vector<YtdlpEntry> entries)
    : wxListCtrl(parent, wxID_ANY, pos, size,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
      entries_(std::move(entries)),
      checked_(entries_.size(), 1) {
  EnableCheckBoxes();
  AppendColumn("Title", wxLIST_FORMAT_LEFT, size.x - FromDIP(100));
  AppendColumn("Duration", wxLIST_FORMAT_RIGHT, FromDIP(70));
  SetItemCount(static_cast<long>(entries_.size()));
  Bind(wxEVT_LIST_ITEM_CHECKED, &PlaylistEntryList::OnChecked, this);
  Bind(wxEVT_LIST_ITEM_UNCHECKED, &PlaylistEntryList::OnChecked, this);
}

void PlaylistEntryList::CheckAll(bool checked) {
  std::fill(checked_.begin(), checked_.end(), checked ? 1 : 0);
  Refresh();
}

std::vector<YtdlpEntry> PlaylistEntryList::CheckedEntries() const {
  std::vector<YtdlpEntry> chosen;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (checked_[i]) chosen.push_back(entries_[i]);
  }
  return chosen;
}

std::size_t PlaylistEntryList::CheckedCount() const {
  return static_cast<std::size_t>(
      std::count(checked_.begin(), checked_.end(), 1));
}

bool PlaylistEntryList::IsItemChecked(long item) const {
  return OnGetItemIsChecked(item);
}

void PlaylistEntryList::CheckItem(long item, bool checked) {
  if (item < 0 || static_cast<std::size_t>(item) >= checked_.size()) return;
  checked_[static_cast<std::size_t>(item)] = checked ? 1 : 0;
  RefreshItem(item);
}

wxString PlaylistEntryList::OnGetItemText(long item, long column) const {
  if (item < 0 || static_cast<std::size_t>(item) >= entries_.size()) {
    return wxString();
  }
  const YtdlpEntry& entry = entries_[static_cast<std::size_t>(item)];
  return column == kTitleColumn ? wxString::FromUTF8(entry.title)
                                : DurationText(entry.duration);
}

bool PlaylistEntryList::OnGetItemIsChecked(long item) const {
  return item >= 0 && static_cast<std::size_t>(item) < checked_.size() &&
         checked_[static_cast<std::size_t>(item)] != 0;
}

// A click on a check box: the list asks the entry's state of its owner.
void PlaylistEntryList::OnChecked(wxListEvent& event) {
  CheckItem(event.GetIndex(), event.GetEventType() == wxEVT_LIST_ITEM_CHECKED);
}
