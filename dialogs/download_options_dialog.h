// DownloadOptionsDialog: what yt-dlp is asked beyond the video, for one
// New Task (or a playlist's videos) or as the defaults of new tasks:
// subtitles, what is embedded in the file, cookies from a browser and
// fragments at once. What needs ffmpeg is shown unavailable without it.
// OK ends with kOkId once the options are sound; Cancel and closing end
// with 0. GUI thread.
#ifndef DIALOGS_DOWNLOAD_OPTIONS_DIALOG_H
#define DIALOGS_DOWNLOAD_OPTIONS_DIALOG_H

#include <optional>

#include "dialogs/info_dialog.h"
#include "tasks/download_options.h"

class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxTextCtrl;

class DownloadOptionsDialog : public InfoDialog {
 public:
  enum Id { kOkId = 1016, kCancelId = 1017 };
  enum SubtitleChoice { kNoSubtitles, kMyLanguages, kAllSubtitles };

  DownloadOptionsDialog(const DownloadOptions& options, bool ffmpegAvailable);

  // The dialog over parent on the tall dialog picture: the options the
  // user confirmed, nothing when they cancelled.
  static std::optional<DownloadOptions> Ask(wxWindow* parent,
                                            const wxString& title,
                                            const DownloadOptions& options);

  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxString& title,
              const wxPoint& pos = wxDefaultPosition) override;
  void OnOk();
  // The options as the controls show them.
  DownloadOptions Shown() const;

  wxChoice* GetSubtitleChoice() const { return subtitleChoice_; }
  wxTextCtrl* GetLanguagesField() const { return languagesField_; }
  wxCheckBox* GetEmbedSubtitlesBox() const { return embedSubtitlesBox_; }
  wxCheckBox* GetCaptionsBox() const { return captionsBox_; }
  wxCheckBox* GetMetadataBox() const { return metadataBox_; }
  wxCheckBox* GetChaptersBox() const { return chaptersBox_; }
  wxCheckBox* GetThumbnailBox() const { return thumbnailBox_; }
  wxCheckBox* GetOwnDownloaderBox() const { return ownDownloaderBox_; }
  wxChoice* GetBrowserChoice() const { return browserChoice_; }
  wxTextCtrl* GetProfileField() const { return profileField_; }
  wxSpinCtrl* GetFragmentsField() const { return fragmentsField_; }

 private:
  void CreateSubtitleRows(const wxFont& caption, int y);
  void CreateEmbedRows(const wxFont& heading, int y);
  void CreateCookieRows(const wxFont& caption, int y);
  void CreateEndRow(const wxFont& caption, int y);
  wxCheckBox* AddCheckBox(const wxString& text, const wxPoint& at,
                          bool checked);
  void ShowOptions(const DownloadOptions& options);
  // Enables what the other choices leave meaningful.
  void FollowChoices();
  void OnButton(wxCommandEvent& event);

  const bool ffmpegAvailable_;
  const DownloadOptions initial_;
  wxChoice* subtitleChoice_ = nullptr;
  wxTextCtrl* languagesField_ = nullptr;
  wxCheckBox* embedSubtitlesBox_ = nullptr;
  wxCheckBox* captionsBox_ = nullptr;
  wxCheckBox* metadataBox_ = nullptr;
  wxCheckBox* chaptersBox_ = nullptr;
  wxCheckBox* thumbnailBox_ = nullptr;
  wxCheckBox* ownDownloaderBox_ = nullptr;
  wxChoice* browserChoice_ = nullptr;
  wxTextCtrl* profileField_ = nullptr;
  wxSpinCtrl* fragmentsField_ = nullptr;
};

#endif
