// SettingProxy: the proxy settings dialog (window 1007), with a second
// section for the download limits. Shows the stored host and port with
// empty user and password fields, and the stored limits; OK stores the
// proxy in memory and the limits in their file and ends with 1008, Cancel
// and closing end with 0 and change nothing. GUI thread.
#ifndef DIALOGS_SETTING_PROXY_H
#define DIALOGS_SETTING_PROXY_H

#include <wx/font.h>

#include "download_limits.h"
#include "info_dialog.h"

class wxChoice;
class wxTextCtrl;

class SettingProxy : public InfoDialog {
 public:
  enum Id { kOkResult = 1008, kOkId = 1009, kCancelId = 1010 };

  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxString& title,
              const wxPoint& pos = wxDefaultPosition) override;
  void OnCloseButton() override;
  void OnOk();

  wxChoice* GetTypeChoice() const { return typeChoice_; }
  wxTextCtrl* GetAddressField() const { return addressField_; }
  wxTextCtrl* GetPortField() const { return portField_; }
  wxTextCtrl* GetUserField() const { return userField_; }
  wxTextCtrl* GetPasswordField() const { return passwordField_; }
  wxTextCtrl* GetRunningField() const { return runningField_; }
  wxTextCtrl* GetSpeedField() const { return speedField_; }
  // The limits as OK stored them.
  const DownloadLimits& GetLimits() const { return limits_; }

 private:
  void CreateControls();
  wxTextCtrl* AddField(const wxString& caption, int y, const wxString& value,
                       long style = 0);
  wxTextCtrl* AddCountField(const wxString& caption, int y, std::int64_t value);
  void OnButton(wxCommandEvent& event);

  wxFont captionFont_;
  wxChoice* typeChoice_ = nullptr;
  wxTextCtrl* addressField_ = nullptr;
  wxTextCtrl* portField_ = nullptr;
  wxTextCtrl* userField_ = nullptr;
  wxTextCtrl* passwordField_ = nullptr;
  wxTextCtrl* runningField_ = nullptr;
  wxTextCtrl* speedField_ = nullptr;
  DownloadLimits limits_;

  wxDECLARE_EVENT_TABLE();
};

#endif
