// SettingDialog: the New Task dialog (window 1007). The user pastes a
// watch address, runs an analysis, picks a quality and an output folder;
// Download confirms one task (ConfirmedTasks) and ends the dialog with
// 1005. Options changes what yt-dlp is asked for this dialog's tasks. A
// playlist's address opens the list of its videos instead, whose Download
// confirms a task for each chosen one. Cancel, the close button and a system
// close end it with 0, after any running analysis has ended. GUI thread.
#ifndef DIALOGS_SETTING_DIALOG_H
#define DIALOGS_SETTING_DIALOG_H

#include <vector>

#include "dialogs/info_dialog.h"
#include "intake/analysis_run.h"
#include "tasks/stream_choice.h"
#include "tasks/subscription.h"
#include "tasks/task_info.h"
#include "tasks/ytdlp_info.h"

class CjxGetVideoInfoCommandEvent;
class DomainConfig;
class DownloadArchive;
class MyStaticText;
class ZLDecorationButton;
class wxAnimationCtrl;
class wxChoice;
class wxTextCtrl;

// Its role: the New Task dialog.
class SettingDialog : public InfoDialog {
 public:
  enum Id {
    kFieldId = 1001,
    kGetVideoId = 1003,
    kFolderId = 1004,
    kDownloadId = 1005,
    kCancelId = 1006,
    kOptionsId = 1019
  };
  // Where the controls a user starts with sit, in client coordinates.
  static inline const wxRect kUrlFieldRect{30, 55, 300, 20};
  static inline const wxPoint kGetVideoOrigin{335, 55};
  // Places in layout units. The Download button of a dialog that wide,
  // placed by its picture.
  static wxRect DownloadButtonRect(int dialogWidth);

  // The output folder starts as store's last and is kept there; the
  // analyses go through proxy, and a failed one may start tools' check;
  // all three outlive the dialog. Its tasks' options start as defaults.
  SettingDialog(DomainConfig& store, const SessionProxy& proxy,
                ToolCheck& tools, const DownloadOptions& defaults);

  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxString& title,
              const wxPoint& pos = wxDefaultPosition) override;
  void OnCloseButton() override;

  void OnGetVideo();
  bool IsAnalysing() const { return analysis_.IsRunning(); }
  // Puts address in the address field and starts its analysis, in place
  // of one that runs.
  void AnalyseAddress(const wxString& address);
  void OnVideoInfo(CjxGetVideoInfoCommandEvent& event);
  void OnChooseFolder();
  void OnDownload();
  // The options of this dialog's tasks: the defaults at first.
  void OnOptions();
  const DownloadOptions& GetOptions() const { return options_; }
  // The tasks that Download confirmed; none until then.
  const std::vector<TaskInfo>& ConfirmedTasks() const { return confirmed_; }
  // A playlist's list marks the videos in archive's record, which
  // outlives the dialog.
  void KnowDownloaded(const DownloadArchive& archive) { archive_ = &archive; }
  // What the playlist's Follow followed; nothing else.
  const std::optional<Subscription>& Followed() const { return followed_; }
  // The list of a playlist's videos over this dialog; Download or Follow
  // there ends this one too.
  void ChoosePlaylistVideos(const wxString& title,
                            const YtdlpPlaylist& playlist);

  wxTextCtrl* GetUrlField() const { return urlField_; }
  wxTextCtrl* GetNameField() const { return nameField_; }
  wxTextCtrl* GetFolderField() const { return folderField_; }
  wxChoice* GetQualityChoice() const { return qualityChoice_; }
  ZLDecorationButton* GetGetVideoButton() const { return getVideoButton_; }
  ZLDecorationButton* GetDownloadButton() const { return downloadButton_; }
  wxAnimationCtrl* GetAnimation() const { return animation_; }
  // The hint under the address; how far a playlist is read while it is.
  MyStaticText* GetHintCaption() const { return hintCaption_; }

  // Takes a chosen folder as the folder button does after its dialog.
  void TakeFolder(const wxString& chosen);
  // The message of a failed analysis with the offer of a current yt-dlp;
  // when taken, the update runs and, with yt-dlp current, the analysis
  // runs again.
  void OfferCurrentYtdlp();

  static constexpr const char* kGetCurrentYtdlp = "Get the current yt-dlp";
  // The address field's caption: any video page, playlist or file.
  static wxString AddressCaption();
  // The caption of the offer and of what the update says.
  static constexpr const char* kYtdlpCaption = "yt-dlp";

 private:
  void CreateControls();
  void TakeAddressFromClipboard();
  void CreateAddressRows(const wxFont& heading, const wxFont& normal);
  void CreateBusyAnimation();
  void CreateResultRows(const wxFont& normal);
  void CreateFolderRows(const wxFont& heading);
  void CreateEndButtons();
  void ShowMessage(const wxString& text);
  void StartAnalysisShown();
  void ShowResult(const CjxGetVideoInfoCommandEvent& event);
  void EndAnalysisShown();
  void OnButton(wxCommandEvent& event);

  wxTextCtrl* urlField_ = nullptr;
  wxTextCtrl* nameField_ = nullptr;
  wxTextCtrl* folderField_ = nullptr;
  wxChoice* qualityChoice_ = nullptr;
  std::vector<TaskInfo> confirmed_;
  std::optional<Subscription> followed_;
  std::vector<StreamChoice> choices_;
  ZLDecorationButton* getVideoButton_ = nullptr;
  ZLDecorationButton* downloadButton_ = nullptr;
  wxAnimationCtrl* animation_ = nullptr;
  MyStaticText* hintCaption_ = nullptr;
  wxString thumbnail_;
  wxString offerText_;
  DownloadOptions options_;
  DomainConfig& store_;
  const DownloadArchive* archive_ = nullptr;
  // Last, so that its thread has ended before the rest goes.
  AnalysisRun analysis_;

  wxDECLARE_EVENT_TABLE();
};

#endif
