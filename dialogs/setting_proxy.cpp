#include "setting_proxy.h"

#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include <algorithm>

#include "app_util.h"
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
constexpr int kRowHeight = 28;
constexpr int kBytesPerKilobyte = 1024;
const char kRunningCaption[] = "At once: ";
const char kSpeedCaption[] = "Total KB/s: ";
const char kNoLimitNote[] = "0: no limit";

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
                            "User Name: ", "PassWord: ", kRunningCaption,
                            kSpeedCaption},
      wxSize(80, 20));
  AddCaption("Proxy type: ", captionFont_, wxRect(kCaptionX, 38, 80, 20));
  // A GTK drop-down list cuts its text below its natural height.
  typeChoice_ =
      new wxChoice(this, wxID_ANY, wxPoint(kFieldX, 38), wxSize(150, -1),
                   wxArrayString(1, "HTTP"), 0, wxDefaultValidator, "choice");
  typeChoice_->SetSelection(0);

  const ProxySettings stored = theDomainConfig->GetProxySettings();
  int y = 76;
  addressField_ = AddField("Proxy Address: ", y, stored.host);
  portField_ = AddField("Proxy Port: ", y += kRowHeight, stored.port);
  userField_ = AddField("User Name: ", y += kRowHeight, wxEmptyString);
  passwordField_ =
      AddField("PassWord: ", y += kRowHeight, wxEmptyString, wxTE_PASSWORD);

  limits_ = LoadDownloadLimits(AppUtil::GetLimitsPath());
  runningField_ =
      AddCountField(kRunningCaption, y += kRowHeight + 8, limits_.maxRunning);
  speedField_ = AddCountField(kSpeedCaption, y += kRowHeight,
                              limits_.totalBytesPerSecond / kBytesPerKilobyte);

  const wxBitmap ok =
      ImageUtil::LoadBitmap("image/about/ok-normal.png", wxBITMAP_TYPE_PNG);
  const int w = ok.IsOk() ? ok.GetLogicalSize().x : 0;
  const int width = background_->GetLogicalSize().x;
  y += kRowHeight + 4;
  AddButton("image/about/ok", kOkId, wxPoint(width - 40 - 2 * w, y));
  AddButton("image/about/cancel", kCancelId, wxPoint(width - 20 - w, y));
}

// A whole number of at least 0, where 0 means no limit.
wxTextCtrl* SettingProxy::AddCountField(const wxString& caption, int y,
                                        std::int64_t value) {
  wxTextCtrl* field = AddField(
      caption, y, wxString::Format("%lld", static_cast<long long>(value)));
  field->SetValidator(wxIntegerValidator<unsigned long>());
  AddCaption(kNoLimitNote, captionFont_, wxRect(kFieldX + 155, y, 80, 20));
  return field;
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
  unsigned long running = 0, kilobytes = 0;
  runningField_->GetValue().ToULong(&running);
  speedField_->GetValue().ToULong(&kilobytes);
  limits_.maxRunning = static_cast<int>(std::min<unsigned long>(running, 999));
  limits_.totalBytesPerSecond =
      static_cast<std::int64_t>(kilobytes) * kBytesPerKilobyte;
  SaveDownloadLimits(AppUtil::GetLimitsPath(), limits_);
  EndModal(kOkResult);
}

void SettingProxy::OnCloseButton() {
  if (IsModal()) {
    EndModal(0);
  } else {
    Hide();
  }
}
