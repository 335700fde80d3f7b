#include "setting_proxy.h"

#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "domain_config.h"
#include "image_util.h"
#include "my_static_text.h"
#include "zl_decoration_button.h"

// clang-format off
wxBEGIN_EVENT_TABLE(SettingProxy, InfoDialog)
  EVT_BUTTON(SettingProxy::kOkId, SettingProxy::OnButton)
  EVT_BUTTON(SettingProxy::kCancelId, SettingProxy::OnButton)
wxEND_EVENT_TABLE();
// clang-format on

namespace {
constexpr int kCaptionX = 60;
constexpr int kFieldX = kCaptionX + 80 + 5;

}  // namespace

bool SettingProxy::Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
                          const wxString& title, const wxPoint& pos) {
  if (!InfoDialog::Create(background, parent, id, title, pos)) return false;
  CreateControls();
  Centre(wxBOTH | wxCENTRE_ON_SCREEN);
  return true;
}

void SettingProxy::CreateControls() {
  captionFont_ = FittingFont(
      wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT),
      std::vector<wxString>{"Proxy type: ", "Proxy Address: ", "Proxy Port: ",
                            "User Name: ", "PassWord: "},
      wxSize(80, 20));
  AddCaption("Proxy type: ", captionFont_, wxRect(kCaptionX, 40, 80, 20));
  // A GTK drop-down list cuts its text below its natural height.
  typeChoice_ =
      new wxChoice(this, wxID_ANY, wxPoint(kFieldX, 40), wxSize(150, -1),
                   wxArrayString(1, "HTTP"), 0, wxDefaultValidator, "choice");
  typeChoice_->SetSelection(0);

  const ProxySettings stored = theDomainConfig->GetProxySettings();
  addressField_ = AddField("Proxy Address: ", 80, stored.host);
  portField_ = AddField("Proxy Port: ", 120, stored.port);
  userField_ = AddField("User Name: ", 160, wxEmptyString);
  passwordField_ = AddField("PassWord: ", 200, wxEmptyString, wxTE_PASSWORD);

  const wxBitmap ok =
      ImageUtil::LoadBitmap("image/about/ok-normal.png", wxBITMAP_TYPE_PNG);
  const int w = ok.IsOk() ? ok.GetWidth() : 0;
  const int width = background_->GetWidth();
  AddButton("image/about/ok", kOkId, wxPoint(width - 40 - 2 * w, 235));
  AddButton("image/about/cancel", kCancelId, wxPoint(width - 20 - w, 235));
}

wxTextCtrl* SettingProxy::AddField(const wxString& caption, int y,
                                   const wxString& value, long style) {
  AddCaption(caption, captionFont_, wxRect(kCaptionX, y, 80, 20));
  return new wxTextCtrl(this, wxID_ANY, value, wxPoint(kFieldX, y),
                        wxSize(150, 20), style, wxDefaultValidator, "text");
}

void SettingProxy::OnButton(wxCommandEvent& event) {
  if (event.GetId() == kOkId) {
    OnOk();
  } else {
    OnCloseButton();
  }
}

void SettingProxy::OnOk() {
  ProxySettings settings;
  settings.host = addressField_->GetValue();
  settings.port = portField_->GetValue();
  settings.user = userField_->GetValue();
  settings.password = passwordField_->GetValue();
  theDomainConfig->SetProxySettings(settings);
  EndModal(kOkResult);
}

void SettingProxy::OnCloseButton() {
  if (IsModal()) {
    EndModal(0);
  } else {
    Hide();
  }
}
