/*
 * Shows what an update check found, which arrives as an event carrying the version, and offers the
 * download page for a newer one. Closing is left to derived classes through a virtual call from
 * the event table.
 */
#include "main_frame.h"

#include "core/app_util.h"
#include "core/browser_launcher.h"
#include "core/domain_option.h"
#include "core/update_check.h"
#include "core/user_messages.h"

wxIMPLEMENT_DYNAMIC_CLASS(MainFrame, ZLDazzleFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, ZLDazzleFrame)
  EVT_CLOSE(MainFrame::OnCloseWindow)
  EVT_COMMAND(wxID_ANY, EVT_UPDATE_RESULT, MainFrame::OnUpdateResult)
wxEND_EVENT_TABLE();
// clang-format on

bool MainFrame::Create(int id, wxBitmap* background, const wxString& title) {
  SetMask(background);
  return ZLDazzleFrame::Create(nullptr, id, title, wxDefaultPosition);
}

bool MainFrame::Init(int id, const wxString& title) {
  return Create(id, nullptr, title);
}

// Neither destroys nor skips: the window stays open unless a derived class overrides this.
void MainFrame::OnCloseRequest(wxCloseEvent&) {}

void MainFrame::OnUpdateResult(wxCommandEvent& event) {
  const wxString title = AppUtil::GetProductName();
  const UpdateMessage message = BuildUpdateMessage(event.GetString());
  UserMessages& messages = UserMessages::Get();
  if (message.kind != UpdateMessage::Kind::kNewer) {
    messages.MessageBox(message.text, title, wxOK | wxCENTRE, nullptr);
    return;
  }
  // Without options a Yes opens nothing, as there is no page to go to.
  if (messages.Confirm(message.text, title, wxYES_NO | wxCENTRE, this) ==
          wxID_YES &&
      options_ != nullptr) {
    BrowserLauncher::Get().Open(options_->GetDownloadPageUrl());
  }
}
