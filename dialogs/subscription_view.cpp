/*
 * Shows the followed sources as a table with buttons to follow, check, pause, edit and remove
 * them, and a box for the hours between checks. The panel keeps no subscriptions itself: user
 * actions go to the shared Subscriptions object, and its change notice comes back through
 * OnSubscriptionsChanged, which rebuilds the rows. A parallel list of ids ties each row to its
 * subscription, and Chosen resolves the selection through it. Dialogs work on copies, and their
 * results are handed over only when confirmed.
 */
#include "dialogs/subscription_view.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "core/app_util.h"
#include "core/user_messages.h"
#include "subscription_dialog.h"
#include "tasks/domain_config.h"
#include "tasks/download_archive.h"
#include "window/base/accessible_face.h"
#include "window/base/layout_units.h"
#include "window/base/theme_palette.h"

namespace {

// Fill appends the texts of SubscriptionColumns by position, so the order and number of columns
// here must match what that function returns.
const struct {
  const char* title;
  int width;  // layout units
} kColumns[] = {{"Title", 150},      {"Result", 210}, {"Downloaded", 108},
                {"Last check", 120}, {"Quality", 90}, {"Folder", 200},
                {"Address", 260}};

}  // namespace

SubscriptionView::SubscriptionView(wxWindow* parent,
                                   Subscriptions& subscriptions,
                                   const DownloadArchive& archive,
                                   const DomainConfig& store,
                                   const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, wxID_ANY, pos, size, wxTAB_TRAVERSAL | wxBORDER_NONE),
      subscriptions_(subscriptions),
      archive_(archive),
      store_(store) {
  // Fill uses the list, the hours box and the buttons, so they must exist before this panel
  // registers as a listener and can be told to refill.
  CreateControls();
  subscriptions_.AddListener(this);
  Fill();
}

SubscriptionView::~SubscriptionView() {
  // The subscriptions are only referenced and can outlive the panel, so it must leave their
  // listener list before it is gone.
  subscriptions_.RemoveListener(this);
}

void SubscriptionView::CreateControls() {
  list_ = new wxDataViewListCtrl(this, kListId, wxDefaultPosition,
                                 wxDefaultSize, wxDV_SINGLE | wxDV_ROW_LINES);
  for (const auto& column : kColumns) {
    list_->AppendTextColumn(column.title, wxDATAVIEW_CELL_INERT,
                            FromLayout(this, column.width), wxALIGN_LEFT,
                            wxDATAVIEW_COL_RESIZABLE);
  }
  NameAccessibly(*list_, "Subscriptions");
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  // The pause button is made with its longer caption so that its minimum size fits both;
  // EnableForChoice puts the right one in later.
  const struct {
    int id;
    const char* label;
  } kButtons[] = {{kFollowId, "&Follow..."},
                  {kCheckId, "Check &now"},
                  {kPauseId, "Res&ume"},
                  {kEditId, "&Edit..."},
                  {kRemoveId, "&Remove"}};
  for (const auto& button : kButtons) {
    auto* made = new wxButton(this, button.id, button.label, wxDefaultPosition,
                              wxDefaultSize, wxBU_EXACTFIT);
    // Room for the longer of Pause and Resume, and some air.
    made->SetMinSize(wxSize(made->GetBestSize().x + FromLayout(this, 18), -1));
    if (button.id == kPauseId) pause_ = made;
    buttons->Add(made, 0, wxRIGHT, FromLayout(this, 6));
  }
  buttons->AddStretchSpacer();
  auto* every = new wxStaticText(this, wxID_ANY, "Every");
  buttons->Add(every, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT,
               FromLayout(this, 4));
  hours_ = new wxSpinCtrl(this, kHoursId, wxEmptyString, wxDefaultPosition,
                          wxDefaultSize, wxSP_ARROW_KEYS, kMinCheckHours,
                          kMaxCheckHours, subscriptions_.CheckHours());
  NameAccessibly(*hours_, "Check every, in hours");
  buttons->Add(hours_, 0, wxALIGN_CENTRE_VERTICAL);
  auto* unit = new wxStaticText(this, wxID_ANY, "hours");
  buttons->Add(unit, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT, FromLayout(this, 4));
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(list_, 1, wxEXPAND);
  column->Add(buttons, 0, wxEXPAND | wxALL, FromLayout(this, 6));
  SetSizer(column);
  TakeLookColours();
  Layout();
  Bind(wxEVT_BUTTON, &SubscriptionView::OnButton, this);
  // The counts of downloaded videos grow as downloads finish meanwhile.
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    // Skipping lets other handlers see the event too. Only showing refills; hiding needs no new
    // rows.
    event.Skip();
    if (event.IsShown()) Fill();
  });
  Bind(
      wxEVT_DATAVIEW_SELECTION_CHANGED,
      [this](wxDataViewEvent&) { EnableForChoice(); }, kListId);
  Bind(
      wxEVT_DATAVIEW_ITEM_ACTIVATED, [this](wxDataViewEvent&) { OnEdit(); },
      kListId);
  // Delete stops following the chosen source, as in the download list.
  list_->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    // Other keys, and Delete with nothing chosen, go on to the list's normal handling.
    if (event.GetKeyCode() != WXK_DELETE || Chosen() == nullptr) {
      return event.Skip();
    }
    // A made-up button event takes the same path as a click on Remove, so the key asks for
    // confirmation too.
    wxCommandEvent remove(wxEVT_BUTTON, kRemoveId);
    OnButton(remove);
  });
  Bind(
      wxEVT_SPINCTRL,
      [this](wxSpinEvent& event) {
        subscriptions_.SetCheckHours(event.GetPosition());
      },
      kHoursId);
}

void SubscriptionView::FollowFace(const wxRect& rect) {
  SetSize(rect);
  TakeLookColours();
  Layout();
  Refresh();
}

// The page's ground and texts in the look's list colours.
void SubscriptionView::TakeLookColours() {
  const palette::Palette& colours = palette::Current();
  SetBackgroundColour(colours.list);
  // Only the list and the plain texts take the list colours; the buttons and the hours box keep
  // their own.
  for (wxWindow* child : GetChildren()) {
    if (child == list_ || dynamic_cast<wxStaticText*>(child) != nullptr) {
      child->SetBackgroundColour(colours.list);
      child->SetForegroundColour(colours.listText);
    }
  }
}

void SubscriptionView::OnSubscriptionsChanged() {
  Fill();
}

// Rows made again from the list, the chosen one kept.
void SubscriptionView::Fill() {
  // The chosen id is copied before anything is cleared, because Chosen finds it through the rows
  // and ids that are about to go. If that subscription has been removed meanwhile, no new row
  // matches and nothing is selected.
  const Subscription* chosen = Chosen();
  const wxString keep = chosen != nullptr ? chosen->id : wxString();
  // Fetched once for the whole refill, then used to count the downloaded videos of each row.
  const ArchiveKeys downloaded = archive_.Keys();
  list_->DeleteAllItems();
  rows_.clear();
  int row = 0;
  for (const Subscription& s : subscriptions_.List()) {
    wxVector<wxVariant> values;
    for (const wxString& text : SubscriptionColumns(
             s, DownloadedCount(s, downloaded), subscriptions_.StageOf(s.id))) {
      values.push_back(wxVariant(text));
    }
    list_->AppendItem(values);
    // rows_[n] must hold the id of list row n. The id is added before SelectRow, so Chosen can
    // already resolve the row when it becomes selected.
    rows_.push_back(s.id);
    if (s.id == keep) list_->SelectRow(static_cast<unsigned>(row));
    ++row;
  }
  // Written only when it differs, so a refill caused by the box's own change does not set it
  // again.
  if (hours_->GetValue() != subscriptions_.CheckHours()) {
    hours_->SetValue(subscriptions_.CheckHours());
  }
  // Last, because the chosen subscription may have been paused or resumed, or a check may have
  // started or ended, since the buttons were last set.
  EnableForChoice();
}

// Goes from selected row to id to subscription. No selection, or a row beyond the known ids (row 3
// when there are 3), gives null, so callers must test the result. The pointer leads into the
// shared subscriptions and should not be kept across changes to them.
const Subscription* SubscriptionView::Chosen() const {
  const int row = list_->GetSelectedRow();
  if (row == wxNOT_FOUND || static_cast<std::size_t>(row) >= rows_.size()) {
    return nullptr;
  }
  return subscriptions_.WithId(rows_[static_cast<std::size_t>(row)]);
}

void SubscriptionView::EnableForChoice() {
  const Subscription* chosen = Chosen();
  for (const int id : {kCheckId, kPauseId, kEditId, kRemoveId}) {
    FindWindow(id)->Enable(chosen != nullptr);
  }
  // The caption names what a click would do: a paused source offers Resume, otherwise Pause, also
  // when nothing is chosen.
  pause_->SetLabel(chosen != nullptr && chosen->paused ? "Res&ume" : "&Pause");
  // Narrows what the loop above set: no new check can be started from here while one is running.
  FindWindow(kCheckId)->Enable(chosen != nullptr &&
                               !subscriptions_.IsChecking());
}

void SubscriptionView::OnButton(wxCommandEvent& event) {
  const Subscription* chosen = Chosen();
  // The id is copied because the calls below change the very subscriptions that the pointer leads
  // into.
  const wxString id = chosen != nullptr ? chosen->id : wxString();
  switch (event.GetId()) {
    case kFollowId:
      return OnFollow();
    case kEditId:
      return OnEdit();
    case kCheckId:
      if (chosen != nullptr) subscriptions_.CheckNow({id});
      return;
    case kPauseId:
      if (chosen != nullptr) subscriptions_.SetPaused(id, !chosen->paused);
      return;
    case kRemoveId:
      // The subscription is read for the question only. Once the box has closed, removal goes by
      // the copied id, so it does not depend on the pointer still being good.
      if (chosen != nullptr &&
          UserMessages::Get().Confirm(
              "Stop following " + SubscriptionColumns(*chosen, 0)[0] +
                  "? Its downloaded files stay where they are.",
              AppUtil::GetProductName(),
              wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
              wxGetTopLevelParent(this)) == wxID_YES) {
        subscriptions_.Remove(id);
      }
      return;
    default:
      event.Skip();
  }
}

void SubscriptionView::OnFollow() {
  Subscription fresh;
  // Its first check asks, knowing how many videos the source has.
  fresh.start = BackCatalogue::kAsk;
  // The last output folder is where the folder chooser starts while the folder field is empty.
  // Cancelling returns nothing, and then nothing is followed.
  if (const std::optional<Subscription> made = SubscriptionDialog::Ask(
          wxGetTopLevelParent(this), fresh, store_.GetLastOutputDir(), true)) {
    subscriptions_.Follow(*made);
  }
}

void SubscriptionView::OnEdit() {
  const Subscription* chosen = Chosen();
  if (chosen == nullptr) return;
  if (const std::optional<Subscription> edited =
          SubscriptionDialog::Ask(wxGetTopLevelParent(this), *chosen,
                                  store_.GetLastOutputDir(), false)) {
    // Only folder, quality and options are handed over, under the id from the edited copy. The
    // address cannot change here, and the pointer from before the dialog is not used again.
    subscriptions_.Edit(edited->id, edited->folder, edited->quality,
                        edited->options);
  }
}
