// PlaylistEntryList: a playlist's videos with a check box each, picture,
// title, duration and whether it was downloaded before. Those downloaded
// come unchecked and hidden until ShowDownloaded. Virtual: a list of
// thousands fills at once, and only the pictures of rows shown are
// fetched, on a thread of their own. Items are the rows shown. GUI
// thread.
#ifndef DIALOGS_PLAYLIST_ENTRY_LIST_H
#define DIALOGS_PLAYLIST_ENTRY_LIST_H

#include <wx/listctrl.h>

#include <memory>
#include <vector>

#include "core/proxy_settings.h"
#include "tasks/download_archive.h"
#include "tasks/ytdlp_info.h"

class PictureFetcher;

class PlaylistEntryList : public wxListCtrl {
 public:
  // Every entry checked but those in downloaded; pictures come through
  // proxy.
  PlaylistEntryList(wxWindow* parent, const wxPoint& pos, const wxSize& size,
                    std::vector<YtdlpEntry> entries,
                    const ProxySettings& proxy = ProxySettings(),
                    const ArchiveKeys& downloaded = ArchiveKeys());
  ~PlaylistEntryList() override;

  // The rows shown.
  void CheckAll(bool checked);
  // The checked entries shown, in the playlist's order.
  std::vector<YtdlpEntry> CheckedEntries() const;
  std::size_t CheckedCount() const;
  // Whether the entries downloaded before are among the rows; they come
  // back as they were left.
  void ShowDownloaded(bool shown);
  std::size_t DownloadedCount() const;
  bool IsDownloaded(long item) const;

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
  // The entry an item shows; entries_.size() for none.
  std::size_t EntryOf(long item) const;

  const std::vector<YtdlpEntry> entries_;
  std::vector<char> checked_;
  std::vector<char> downloaded_;
  // The entries shown, in order: every one, or those not downloaded.
  std::vector<std::size_t> shown_;
  // An entry's index in the image list; kNoPicture until it has come.
  std::vector<int> pictureIndex_;
  mutable std::vector<char> pictureAsked_;
  mutable std::size_t picturesAsked_ = 0;
  std::unique_ptr<PictureFetcher> fetcher_;
};

#endif
