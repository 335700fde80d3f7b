// SettingProxy: the proxy settings dialog (window 1007), with a section
// for the download limits and the default download options, and one for
// yt-dlp. Shows the stored host and
// port with empty user and password fields, the stored limits, the yt-dlp
// and Deno in use (asked on a thread of their own) and whether yt-dlp is
// kept current, from which channel; Update now updates them at once. OK
// stores the proxy in memory and the limits, default options and yt-dlp
// settings in their files and ends with 1008, Cancel and closing end with 0 and
// change nothing. A last section tells which browsers are connected to the
// program and connects them (at once, not on OK). Forget downloaded videos
// empties the record of downloads, once confirmed, at once. GUI thread.
#ifndef DIALOGS_SETTING_PROXY_H
#define DIALOGS_SETTING_PROXY_H

#include <wx/font.h>
#include <wx/timer.h>

#include <memory>
#include <mutex>
#include <thread>

#include "dialogs/info_dialog.h"
#include "tasks/download_limits.h"
#include "tasks/download_options.h"
#include "tasks/program_settings.h"
#include "tasks/tool_check.h"
#include "tasks/tool_settings.h"

class DownloadArchive;
class MyStaticText;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

// Its role: the settings dialog (proxy, limits, options, tools, look,
// browsers), not only the proxy.
class SettingProxy : public InfoDialog {
 public:
  enum Id {
    kOkResult = 1008,
    kOkId = 1009,
    kCancelId = 1010,
    kUpdateNowId = 1011,
    kDownloadOptionsId = 1020,
    kConnectBrowsersId = 1021,
    kForgetDownloadsId = 1022
  };
  // Its picture: taller than the other dialogs', for the browsers' rows.
  static constexpr char kPicture[] = "image/base/proxy.png";
  // Shows and sets proxy; tools runs the update asked for; settings are
  // shown as they are and, on OK, given back as edited. All outlive the
  // dialog.
  SettingProxy(SessionProxy& proxy, ToolCheck& tools, ProgramSettings& settings)
      : proxy_(proxy), tools_(tools), settings_(settings) {}
  ~SettingProxy() override;
  // Given before Create, the record the dialog can forget; it outlives the
  // dialog.
  void ForgetDownloadsIn(DownloadArchive& archive) { archive_ = &archive; }

  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxString& title,
              const wxPoint& pos = wxDefaultPosition) override;
  void OnOk();

  wxChoice* GetTypeChoice() const { return typeChoice_; }
  wxTextCtrl* GetAddressField() const { return addressField_; }
  wxTextCtrl* GetPortField() const { return portField_; }
  wxTextCtrl* GetUserField() const { return userField_; }
  wxTextCtrl* GetPasswordField() const { return passwordField_; }
  wxTextCtrl* GetRunningField() const { return runningField_; }
  wxTextCtrl* GetSpeedField() const { return speedField_; }
  wxTextCtrl* GetConnectionsField() const { return connectionsField_; }
  wxCheckBox* GetKeepCurrentBox() const { return keepCurrentBox_; }
  wxChoice* GetChannelChoice() const { return channelChoice_; }
  wxChoice* GetLookChoice() const { return lookChoice_; }
  MyStaticText* GetYtdlpLine() const { return ytdlpLine_; }
  MyStaticText* GetDenoLine() const { return denoLine_; }
  MyStaticText* GetBrowsersLine() const { return browsersLine_; }
  // The default options of new tasks; OK stores them.
  const DownloadOptions& GetDefaultOptions() const { return defaultOptions_; }
  void OnDownloadOptions();
  // The limits as OK stored them.
  const DownloadLimits& GetLimits() const { return limits_; }
  // Asks again which yt-dlp and Deno run, without waiting for the answer.
  void RefreshToolsInUse();
  // Writes this user's host manifests for every installed browser and
  // says which are connected.
  void OnConnectBrowsers();
  void OnForgetDownloads();

 private:
  void CreateControls();
  wxTextCtrl* AddField(const wxString& caption, int y, const wxString& value,
                       long style = 0);
  wxTextCtrl* AddCountField(const wxString& caption, int y, std::int64_t value,
                            const wxString& zeroNote);
  int CreateToolRows(int y);
  int CreateBrowserRows(int y);
  int CreateLookRow(int y);
  void OnButton(wxCommandEvent& event);
  void OnUpdateNow();
  void OnToolsTimer(wxTimerEvent& event);

  SessionProxy& proxy_;
  ToolCheck& tools_;
  ProgramSettings& settings_;
  DownloadArchive* archive_ = nullptr;
  wxFont captionFont_;
  wxChoice* typeChoice_ = nullptr;
  wxTextCtrl* addressField_ = nullptr;
  wxTextCtrl* portField_ = nullptr;
  wxTextCtrl* userField_ = nullptr;
  wxTextCtrl* passwordField_ = nullptr;
  wxTextCtrl* runningField_ = nullptr;
  wxTextCtrl* speedField_ = nullptr;
  wxTextCtrl* connectionsField_ = nullptr;
  MyStaticText* ytdlpLine_ = nullptr;
  MyStaticText* denoLine_ = nullptr;
  MyStaticText* browsersLine_ = nullptr;
  wxCheckBox* keepCurrentBox_ = nullptr;
  wxChoice* channelChoice_ = nullptr;
  wxChoice* lookChoice_ = nullptr;
  DownloadLimits limits_;
  DownloadOptions defaultOptions_;
  ToolSettings toolSettings_;
  // The question of the tools in use, answered on its thread; the timer
  // shows the answer.
  struct ToolsQuestion {
    std::mutex mutex;
    bool answered = false;
    ToolsInUse tools;
  };
  std::shared_ptr<ToolsQuestion> toolsQuestion_;
  std::thread toolsThread_;
  wxTimer toolsTimer_;

  wxDECLARE_EVENT_TABLE();
};

#endif
