// PlaylistEntryList: a playlist's videos with a check box each, title and
// duration. Virtual: a list of thousands fills at once. GUI thread.
#ifndef DIALOGS_PLAYLIST_ENTRY_LIST_H
#define DIALOGS_PLAYLIST_ENTRY_LIST_H

#include <wx/listctrl.h>

#include <vector>

#include "ytdlp_info.h"

class PlaylistEntryList : public wxListCtrl {
 public:
  // Every entry checked.
  PlaylistEntryList(wxWindow* parent, const wxPoint& pos, const wxSize& size,
                    std::vector<YtdlpEntry> entries);

  void CheckAll(bool checked);
  // The checked entries, in the playlist's order.
  std::vector<YtdlpEntry> CheckedEntries() const;
  std::size_t CheckedCount() const;

  bool IsItemChecked(long item) const override;
  void CheckItem(long item, bool checked) override;

 protected:
  wxString OnGetItemText(long item, long column) const override;
  bool OnGetItemIsChecked(long item) const override;

 private:
  void OnChecked(wxListEvent& event);

  const std::vector<YtdlpEntry> entries_;
  std::vector<char> checked_;
};

#endif
