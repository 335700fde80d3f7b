// PlaylistEntryList: a playlist's videos with a check box each, picture,
// title and duration. Virtual: a list of thousands fills at once, and only
// the pictures of rows shown are fetched, on a thread of their own. GUI
// thread.
#ifndef DIALOGS_PLAYLIST_ENTRY_LIST_H
#define DIALOGS_PLAYLIST_ENTRY_LIST_H

#include <wx/listctrl.h>

#include <memory>
#include <vector>

#include "proxy_settings.h"
#include "ytdlp_info.h"

class PictureFetcher;

class PlaylistEntryList : public wxListCtrl {
 public:
  // Every entry checked; pictures come through proxy.
  PlaylistEntryList(wxWindow* parent, const wxPoint& pos, const wxSize& size,
                    std::vector<YtdlpEntry> entries,
                    const ProxySettings& proxy = ProxySettings());
  ~PlaylistEntryList() override;

  void CheckAll(bool checked);
  // The checked entries, in the playlist's order.
  std::vector<YtdlpEntry> CheckedEntries() const;
  std::size_t CheckedCount() const;

  // Whether the entry's picture has come; how many were asked for.
  bool HasPicture(long item) const;
  std::size_t PicturesAsked() const { return picturesAsked_; }

  bool IsItemChecked(long item) const override;
  void CheckItem(long item, bool checked) override;

 protected:
  wxString OnGetItemText(long item, long column) const override;
  bool OnGetItemIsChecked(long item) const override;
  // A picture not asked for yet is asked for now: the list asks only for
  // the rows it shows.
  int OnGetItemImage(long item) const override;

 private:
  void OnChecked(wxListEvent& event);
  void StartPictures(const ProxySettings& proxy);
  void TakePicture(std::size_t row, const wxImage& picture);

  const std::vector<YtdlpEntry> entries_;
  std::vector<char> checked_;
  // An entry's index in the image list; kNoPicture until it has come.
  std::vector<int> pictureIndex_;
  mutable std::vector<char> pictureAsked_;
  mutable std::size_t picturesAsked_ = 0;
  std::unique_ptr<PictureFetcher> fetcher_;
};

#endif
