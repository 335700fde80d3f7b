#include "playlist_entry_list.h"

#include <wx/imaglist.h>

#include <algorithm>

#include "layout_units.h"
#include "picture_fetcher.h"
#include "playlist_tasks.h"

namespace {

enum Column { kTitleColumn, kDurationColumn };
// The box a picture is scaled into, in layout units: 16:9.
const wxSize kPictureBox(64, 36);
// The image list's first picture stands for one still to come.
constexpr int kPlaceholder = 0;
constexpr int kNoPicture = -1;

}  // namespace

PlaylistEntryList::PlaylistEntryList(wxWindow* parent, const wxPoint& pos,
                                     const wxSize& size,
                                     std::vector<YtdlpEntry> entries,
                                     const ProxySettings& proxy)
    : wxListCtrl(parent, wxID_ANY, pos, size,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
      entries_(std::move(entries)),
      checked_(entries_.size(), 1) {
  EnableCheckBoxes();
  AppendColumn("Title", wxLIST_FORMAT_LEFT, size.x - FromLayout(this, 100));
  AppendColumn("Duration", wxLIST_FORMAT_RIGHT, FromLayout(this, 70));
  if (std::any_of(
          entries_.begin(), entries_.end(),
          [](const YtdlpEntry& entry) { return !entry.picture.empty(); })) {
    StartPictures(proxy);
  }
  SetItemCount(static_cast<long>(entries_.size()));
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
  AssignImageList(pictures, wxIMAGE_LIST_SMALL);
  pictureIndex_.assign(entries_.size(), kNoPicture);
  pictureAsked_.assign(entries_.size(), 0);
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
  RefreshItem(static_cast<long>(row));
}

bool PlaylistEntryList::HasPicture(long item) const {
  return item >= 0 && static_cast<std::size_t>(item) < pictureIndex_.size() &&
         pictureIndex_[static_cast<std::size_t>(item)] != kNoPicture;
}

int PlaylistEntryList::OnGetItemImage(long item) const {
  if (!fetcher_ || item < 0 ||
      static_cast<std::size_t>(item) >= entries_.size()) {
    return kNoPicture;
  }
  const auto row = static_cast<std::size_t>(item);
  if (pictureIndex_[row] != kNoPicture) return pictureIndex_[row];
  if (entries_[row].picture.empty()) return kNoPicture;
  if (!pictureAsked_[row]) {
    pictureAsked_[row] = 1;
    ++picturesAsked_;
    fetcher_->Ask(row, entries_[row].picture);
  }
  return kPlaceholder;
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
