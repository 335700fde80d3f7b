// SettingProxy: the Settings window (window 1007): a page list at its side
// and one page a subject: Downloads (the download folder, the limits,
// connections and the default download options), Proxy (the stored host
// and port, empty user and password fields), yt-dlp (the yt-dlp and Deno in
// use, asked on a thread of their own, whether yt-dlp is kept current and
// from which channel; Update now updates at once), Browsers (which are
// connected; connecting happens at once, not on OK), Look, and Record
// (Forget downloaded videos empties the record of downloads, once
// confirmed, at once). OK stores every page's values (the proxy in memory,
// the rest in their files) and ends with 1008; a value OK cannot take is
// said on its page, which is shown, and the window stays. Cancel and
// closing end with 0 and change nothing. The page last shown is kept.
// GUI thread.
#ifndef DIALOGS_SETTING_PROXY_H
#define DIALOGS_SETTING_PROXY_H

#include <wx/font.h>
#include <wx/timer.h>

#include <array>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "dialogs/info_dialog.h"
#include "tasks/download_limits.h"
#include "tasks/download_options.h"
#include "tasks/program_settings.h"
#include "tasks/tool_check.h"
#include "tasks/tool_settings.h"

class DomainConfig;
class DownloadArchive;
class MyStaticText;
class wxListBox;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

// Its role: the Settings window (downloads, proxy, tools, browsers, look,
// record, unattended), not only the proxy.
class SettingProxy : public InfoDialog {
 public:
  // In the page list's order.
  enum class Page {
    kDownloads,
    kProxy,
    kTools,
    kBrowsers,
    kLook,
    kRecord,
    kUnattended
  };
  static constexpr int kPageCount = 7;
  // The Unattended page's controls (setting_proxy_unattended.cpp).
  struct UnattendedControls {
    wxChoice* whenDone = nullptr;
    wxCheckBox* keepAwake = nullptr;
    wxCheckBox* watchClipboard = nullptr;
    wxCheckBox* schedule = nullptr;
    wxTextCtrl* startAt = nullptr;
    wxTextCtrl* pauseAt = nullptr;
    std::array<wxCheckBox*, 7> days{};
    wxTextCtrl* scheduleSpeed = nullptr;
    wxChoice* scheduleWhenDone = nullptr;
    wxTextCtrl* slowSpeed = nullptr;
    wxTextCtrl* slowFrom = nullptr;
    wxTextCtrl* slowUntil = nullptr;
  };
  enum Id {
    kOkResult = 1008,
    kOkId = 1009,
    kCancelId = 1010,
    kUpdateNowId = 1011,
    kDownloadOptionsId = 1020,
    kConnectBrowsersId = 1021,
    kForgetDownloadsId = 1022,
    kChooseFolderId = 1023,
    kPageListId = 1024
  };
  // Its picture: wider than the other dialogs', for the page list.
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
  // Given before Create, the store whose download folder the Downloads
  // page shows and sets; it outlives the dialog.
  void KeepFolderIn(DomainConfig& store) { store_ = &store; }

  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxString& title,
              const wxPoint& pos = wxDefaultPosition) override;
  void OnOk();

  // The page shown: its controls shown, the others' hidden.
  void ShowPage(Page page);
  Page ShownPage() const { return shown_; }
  bool IsOnPage(const wxWindow* control, Page page) const;
  wxListBox* GetPageList() const { return pageList_; }
  wxTextCtrl* GetFolderField() const { return folderField_; }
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
  const UnattendedControls& GetUnattendedControls() const {
    return unattended_;
  }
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
  // Builds each page, noting which controls are its own.
  void BuildPage(Page page, void (SettingProxy::*build)());
  void CreateDownloadsPage();
  void CreateProxyPage();
  void CreateToolsPage();
  void CreateBrowsersPage();
  void CreateLookPage();
  void CreateRecordPage();
  void CreateUnattendedPage();
  wxChoice* AddWhenDoneChoice(const wxString& caption, int y, WhenDone chosen);
  wxTextCtrl* AddTimeField(const wxString& caption, int x, int y,
                           const std::optional<int>& minute);
  // The page's settings over what holds now, or why OK cannot take them.
  std::optional<UnattendedSettings> ReadUnattended(wxString& problem) const;
  void OnPageKey(wxKeyEvent& event);
  void OnChooseFolder();
  // What OK cannot take, said on the page it is on; "" when all is well.
  wxString FolderProblem() const;
  void KeepPageShown();
  wxTextCtrl* AddField(const wxString& caption, int y, const wxString& value,
                       long style = 0);
  wxTextCtrl* AddCountField(const wxString& caption, int y, std::int64_t value,
                            const wxString& zeroNote);
  void OnButton(wxCommandEvent& event);
  void OnUpdateNow();
  void OnToolsTimer(wxTimerEvent& event);

  SessionProxy& proxy_;
  ToolCheck& tools_;
  ProgramSettings& settings_;
  DownloadArchive* archive_ = nullptr;
  DomainConfig* store_ = nullptr;
  wxListBox* pageList_ = nullptr;
  std::array<std::vector<wxWindow*>, kPageCount> pages_;
  Page shown_ = Page::kDownloads;
  wxTextCtrl* folderField_ = nullptr;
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
  UnattendedControls unattended_;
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
