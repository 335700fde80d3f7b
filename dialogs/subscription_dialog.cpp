/*
 * Builds and runs a form over a private copy of one Subscription, and gives the result back by
 * value. Ask constructs the dialog, and Create fills it with controls from that copy. On OK the
 * typed address and folder are checked first, and only a run that ended with kOkId makes Ask read
 * the controls through Shown. Options have no control of their own here, so they are written
 * straight into the copy as soon as they are chosen.
 */
#include "subscription_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "download_options_dialog.h"
#include "intake/intake_request.h"
#include "tasks/new_task_check.h"
#include "window/base/image_util.h"
#include "window/base/layout_units.h"

namespace {

// In layout units, turned into window units by FromLayout where used. The fields start at 30 + 90
// + 10 = 130 and the full-width one ends at 130 + 280 = 410.
constexpr int kCaptionX = 30;
constexpr int kCaptionWidth = 90;
constexpr int kFieldX = kCaptionX + kCaptionWidth + 10;
constexpr int kFieldWidth = 280;
constexpr int kRowHeight = 40;

}  // namespace

SubscriptionDialog::SubscriptionDialog(Subscription subscription,
                                       wxString parentFolder, bool isNew)
    : subscription_(std::move(subscription)),
      parentFolder_(std::move(parentFolder)),
      isNew_(isNew) {}

std::optional<Subscription> SubscriptionDialog::Ask(
    wxWindow* parent, const Subscription& subscription,
    const wxString& parentFolder, bool isNew) {
  SubscriptionDialog dialog(subscription, parentFolder, isNew);
  if (!RunOnTallPicture(dialog, parent, isNew ? "Follow" : "Subscription",
                        kOkId)) {
    return std::nullopt;
  }
  // Shown reads the live controls, so it has to run while the dialog object still exists.
  return dialog.Shown();
}

bool SubscriptionDialog::Create(wxBitmap* background, wxWindow* parent,
                                wxWindowID id, const wxString& title,
                                const wxPoint& pos) {
  if (!InfoDialog::Create(background, parent, id, title, pos)) return false;
  // The field pointers are null until CreateControls has run, so choosing the first field comes
  // after it. An existing subscription starts in the folder, as its address is read-only.
  CreateControls();
  SetFirstField(isNew_ ? static_cast<wxWindow*>(addressField_) : folderField_);
  Bind(wxEVT_BUTTON, &SubscriptionDialog::OnButton, this);
  Centre(wxBOTH | wxCENTRE_ON_SCREEN);
  return true;
}

void SubscriptionDialog::CreateControls() {
  const wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  int y = 50;
  AddCaption("Address:", normal, wxRect(kCaptionX, y + 4, kCaptionWidth, 20));
  addressField_ = new wxTextCtrl(this, wxID_ANY, subscription_.address,
                                 FromLayout(this, wxPoint(kFieldX, y)),
                                 FromLayout(this, wxSize(kFieldWidth, -1)),
                                 isNew_ ? 0 : wxTE_READONLY);
  addressField_->SetHint("A channel, playlist or feed");
  NameField(addressField_, "Address");
  y += kRowHeight;
  AddCaption("Folder:", normal, wxRect(kCaptionX, y + 4, kCaptionWidth, 20));
  folderField_ = new wxTextCtrl(this, wxID_ANY, subscription_.folder,
                                FromLayout(this, wxPoint(kFieldX, y)),
                                FromLayout(this, wxSize(kFieldWidth - 90, -1)));
  folderField_->SetHint("Named after it");
  NameField(folderField_, "Folder");
  // The folder field ends at 130 + 190 = 320 and this button runs from 326 to 410, which leaves a
  // gap of 6 and lines its right edge up with the address field.
  new wxButton(this, kFolderId, "&Choose...",
               FromLayout(this, wxPoint(kFieldX + kFieldWidth - 84, y)),
               FromLayout(this, wxSize(84, -1)));
  y += kRowHeight;
  AddCaption("Quality:", normal, wxRect(kCaptionX, y + 4, kCaptionWidth, 20));
  qualityChoice_ =
      new wxChoice(this, wxID_ANY, FromLayout(this, wxPoint(kFieldX, y)),
                   FromLayout(this, wxSize(150, -1)));
  const std::vector<Quality> qualities = AllQualities();
  // A choice's index equals the quality's place in AllQualities, and Shown relies on that to turn
  // the index back into a quality. With no match nothing gets selected here.
  for (std::size_t i = 0; i < qualities.size(); ++i) {
    qualityChoice_->Append(QualityCaption(qualities[i]));
    if (qualities[i] == subscription_.quality) {
      qualityChoice_->SetSelection(static_cast<int>(i));
    }
  }
  new wxButton(this, kOptionsId, "&Options...",
               FromLayout(this, wxPoint(kFieldX + 160, y)));
  const wxBitmap ok =
      ImageUtil::LoadBitmap("image/about/ok-normal.png", wxBITMAP_TYPE_PNG);
  // Cancel ends 20 from the right edge and OK ends 20 before Cancel, if both pictures are equally
  // wide. With a width of 500 and w = 80, OK spans 300 to 380 and Cancel 400 to 480. A picture
  // that fails to load counts as width 0.
  const int w = ok.IsOk() ? LayoutSizeOf(ok).x : 0;
  const wxSize size = LayoutSizeOf(*background_);
  y = size.y - 60;
  AddButton("image/about/ok", kOkId, wxPoint(size.x - 40 - 2 * w, y), "OK");
  AddButton("image/about/cancel", kCancelId, wxPoint(size.x - 20 - w, y),
            "Cancel");
}

Subscription SubscriptionDialog::Shown() const {
  // Starting from the stored copy keeps everything the form has no control for, such as the id and
  // the chosen options.
  Subscription shown = subscription_;
  if (isNew_) {
    // The address goes through OpenRequestFor, so what is kept is the address as that call read
    // it, not the raw text.
    const IntakeRequest read =
        OpenRequestFor(addressField_->GetValue().Strip(wxString::both));
    shown.address = read.address;
  }
  shown.folder = folderField_->GetValue().Strip(wxString::both);
  // Folders are kept with forward slashes: "D:\Clips\New" becomes "D:/Clips/New".
  shown.folder.Replace("\\", "/");
  const int quality = qualityChoice_->GetSelection();
  // No selection is reported as a negative index; the stored quality then stays.
  if (quality >= 0) {
    shown.quality = AllQualities()[static_cast<std::size_t>(quality)];
  }
  return shown;
}

// The address is judged first, and the folder only if the address raised nothing, so one problem
// at a time reaches EndUnless. An existing subscription's address is not judged again, and an
// empty folder is accepted.
void SubscriptionDialog::OnOk() {
  wxString problem;
  if (isNew_) {
    problem =
        OpenRequestFor(addressField_->GetValue().Strip(wxString::both)).problem;
  }
  const Subscription shown = Shown();
  if (problem.empty() && !shown.folder.empty()) {
    problem = OutputFolderProblem(shown.folder);
  }
  EndUnless(problem, kOkId);
}

void SubscriptionDialog::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kOkId:
      OnOk();
      break;
    case kCancelId:
      OnCloseButton();
      break;
    case kFolderId: {
      const wxString start = folderField_->GetValue().empty()
                                 ? parentFolder_
                                 : folderField_->GetValue();
      wxDirDialog chooser(this, "Folder of its videos", start);
      if (chooser.ShowModal() == wxID_OK) {
        // ChangeValue sets the text without sending a text event, unlike SetValue.
        folderField_->ChangeValue(chooser.GetPath());
      }
      break;
    }
    case kOptionsId:
      if (const std::optional<DownloadOptions> chosen =
              DownloadOptionsDialog::Ask(this, "Options",
                                         subscription_.options)) {
        // Kept in the dialog's copy only: if the user then cancels this dialog, Ask returns
        // nothing and the change is dropped with it.
        subscription_.options = *chosen;
      }
      break;
    default:
      event.Skip();
  }
}
