/*
 * Shows a playlist as a virtual list, which stores no rows but asks the OnGetItem methods for what
 * it paints. Two numberings are in use: an item is a row on screen, an entry an index into
 * entries_, and EntryOf maps the first to the second through shown_. Check marks, download marks
 * and pictures are kept by entry, so they hold when ShowDownloaded changes the rows. Painting a
 * row asks the fetcher for its picture, which comes back through TakePicture on the GUI thread.
 */
#include "playlist_entry_list.h"

#include <wx/imaglist.h>

#include <algorithm>

#include "download/picture_fetcher.h"
#include "tasks/playlist_tasks.h"
#include "window/base/layout_units.h"

namespace {

enum Column { kTitleColumn, kDurationColumn, kDownloadedColumn };
// The box a picture is scaled into, in layout units: 16:9.
const wxSize kPictureBox(64, 36);
// The image list's first picture stands for one still to come.
constexpr int kPlaceholder = 0;
// Also what OnGetItemImage returns to the list for a row without a picture, and what
// wxImageList::Add returns when it fails.
constexpr int kNoPicture = -1;

}  // namespace

PlaylistEntryList::PlaylistEntryList(wxWindow* parent, const wxPoint& pos,
                                     const wxSize& size,
                                     std::vector<YtdlpEntry> entries,
                                     const ProxySettings& proxy,
                                     const ArchiveKeys& downloaded)
    : wxListCtrl(parent, wxID_ANY, pos, size,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
      entries_(std::move(entries)) {
  // An entry without a key cannot be looked up in the record and counts as not downloaded, so it
  // is shown and checked.
  for (const YtdlpEntry& entry : entries_) {
    const bool before =
        !entry.archiveKey.empty() && downloaded.count(entry.archiveKey) > 0;
    downloaded_.push_back(before ? 1 : 0);
    checked_.push_back(before ? 0 : 1);
  }
  EnableCheckBoxes();
  const bool anyDownloaded = DownloadedCount() > 0;
  // The third column exists only when some entry was downloaded. With one pixel per layout unit
  // and a list 410 wide, the title gets 220 beside it and 310 without it.
  const int markWidth = anyDownloaded ? FromLayout(this, 90) : 0;
  AppendColumn("Title", wxLIST_FORMAT_LEFT,
               size.x - FromLayout(this, 100) - markWidth);
  AppendColumn("Duration", wxLIST_FORMAT_RIGHT, FromLayout(this, 70));
  if (anyDownloaded) {
    AppendColumn("Downloaded", wxLIST_FORMAT_LEFT, markWidth);
  }
  if (std::any_of(
          entries_.begin(), entries_.end(),
          [](const YtdlpEntry& entry) { return !entry.picture.empty(); })) {
    StartPictures(proxy);
  }
  // Rows appear only now, when the vectors and the images that the callbacks read are in place.
  ShowDownloaded(false);
  Bind(wxEVT_LIST_ITEM_CHECKED, &PlaylistEntryList::OnChecked, this);
  Bind(wxEVT_LIST_ITEM_UNCHECKED, &PlaylistEntryList::OnChecked, this);
}

// The fetcher's thread ends before the list it hands pictures to.
PlaylistEntryList::~PlaylistEntryList() {
  fetcher_.reset();
}

void PlaylistEntryList::StartPictures(const ProxySettings& proxy) {
  const wxSize box = FromLayout(this, kPictureBox);
  auto* pictures = new wxImageList(box.x, box.y, false);
  wxImage placeholder(box.x, box.y);
  placeholder.SetRGB(wxRect(box), 0xe4, 0xe8, 0xee);
  pictures->Add(wxBitmap(placeholder));
  // The list control owns the images from here on.
  AssignImageList(pictures, wxIMAGE_LIST_SMALL);
  pictureIndex_.assign(entries_.size(), kNoPicture);
  pictureAsked_.assign(entries_.size(), 0);
  // The fetcher works with entry numbers, not items, since the rows can change while a picture is
  // on its way. Its callback runs on the fetcher's thread and only queues the picture for the GUI
  // thread.
  fetcher_ = std::make_unique<PictureFetcher>(
      proxy, box, [this](std::size_t row, const wxImage& picture) {
        CallAfter([this, row, picture] { TakePicture(row, picture); });
      });
}

void PlaylistEntryList::TakePicture(std::size_t row, const wxImage& picture) {
  const wxSize box = FromLayout(this, kPictureBox);
  // Centred in the box: every row's picture has the box's size.
  wxImage boxed = picture.Size(box,
                               wxPoint((box.x - picture.GetWidth()) / 2,
                                       (box.y - picture.GetHeight()) / 2),
                               0xe4, 0xe8, 0xee);
  pictureIndex_[row] = GetImageList(wxIMAGE_LIST_SMALL)->Add(wxBitmap(boxed));
  // shown_ is ascending, so a binary search finds the item: with {0, 2, 5}, entry 2 is item 1,
  // while entry 3 lands on 5 and so is hidden. A hidden entry's picture is kept all the same and
  // appears once its row is shown.
  const auto shown = std::lower_bound(shown_.begin(), shown_.end(), row);
  if (shown != shown_.end() && *shown == row) {
    RefreshItem(static_cast<long>(shown - shown_.begin()));
  }
}

std::size_t PlaylistEntryList::EntryOf(long item) const {
  return item >= 0 && static_cast<std::size_t>(item) < shown_.size()
             ? shown_[static_cast<std::size_t>(item)]
             : entries_.size();
}

void PlaylistEntryList::ShowDownloaded(bool shown) {
  shown_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (shown || !downloaded_[i]) shown_.push_back(i);
  }
  SetItemCount(static_cast<long>(shown_.size()));
  Refresh();
}

std::size_t PlaylistEntryList::DownloadedCount() const {
  return static_cast<std::size_t>(
      std::count(downloaded_.begin(), downloaded_.end(), 1));
}

bool PlaylistEntryList::IsDownloaded(long item) const {
  const std::size_t entry = EntryOf(item);
  return entry < entries_.size() && downloaded_[entry] != 0;
}

bool PlaylistEntryList::HasPicture(long item) const {
  const std::size_t entry = EntryOf(item);
  return entry < pictureIndex_.size() && pictureIndex_[entry] != kNoPicture;
}

int PlaylistEntryList::OnGetItemImage(long item) const {
  const std::size_t row = EntryOf(item);
  // fetcher_ is null when no entry names a picture; pictureIndex_ is empty then, so this test must
  // come before the lookups.
  if (!fetcher_ || row >= entries_.size()) return kNoPicture;
  if (pictureIndex_[row] != kNoPicture) return pictureIndex_[row];
  if (entries_[row].picture.empty()) return kNoPicture;
  // Asked once per entry, because the list calls this again on repaints. A fetch that brings
  // nothing is not repeated, and the row keeps the placeholder.
  if (!pictureAsked_[row]) {
    pictureAsked_[row] = 1;
    ++picturesAsked_;
    fetcher_->Ask(row, entries_[row].picture);
  }
  return kPlaceholder;
}

void PlaylistEntryList::CheckAll(bool checked) {
  for (const std::size_t entry : shown_) checked_[entry] = checked ? 1 : 0;
  Refresh();
}

// Hidden entries are left out even if still checked: a downloaded video that is ticked and then
// hidden again makes no task.
std::vector<YtdlpEntry> PlaylistEntryList::CheckedEntries() const {
  std::vector<YtdlpEntry> chosen;
  for (const std::size_t entry : shown_) {
    if (checked_[entry]) chosen.push_back(entries_[entry]);
  }
  return chosen;
}

std::size_t PlaylistEntryList::CheckedCount() const {
  return static_cast<std::size_t>(
      std::count_if(shown_.begin(), shown_.end(),
                    [this](std::size_t entry) { return checked_[entry]; }));
}

bool PlaylistEntryList::IsItemChecked(long item) const {
  return OnGetItemIsChecked(item);
}

void PlaylistEntryList::CheckItem(long item, bool checked) {
  const std::size_t entry = EntryOf(item);
  if (entry >= entries_.size()) return;
  checked_[entry] = checked ? 1 : 0;
  RefreshItem(item);
}

wxString PlaylistEntryList::OnGetItemText(long item, long column) const {
  const std::size_t row = EntryOf(item);
  if (row >= entries_.size()) return wxString();
  const YtdlpEntry& entry = entries_[row];
  switch (column) {
    case kTitleColumn:
      return wxString::FromUTF8(entry.title);
    case kDurationColumn:
      return DurationText(entry.duration);
    default:
      return downloaded_[row] ? "Downloaded" : "";
  }
}

bool PlaylistEntryList::OnGetItemIsChecked(long item) const {
  const std::size_t entry = EntryOf(item);
  return entry < entries_.size() && checked_[entry] != 0;
}

// A click on a check box: the list asks the entry's state of its owner.
void PlaylistEntryList::OnChecked(wxListEvent& event) {
  CheckItem(event.GetIndex(), event.GetEventType() == wxEVT_LIST_ITEM_CHECKED);
}
