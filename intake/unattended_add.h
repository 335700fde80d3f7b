// UnattendedAdd: a task added without New Task (the command line's --add).
// The address is analysed as New Task analyses it, the offered stream that
// fits the asked quality is taken, and the task is made as New Task makes
// it; a failed analysis is told as New Task tells it. A playlist address
// gives a task for each of its videos, in a folder named after it, whose
// format yt-dlp picks for the quality when it starts; the videos in the
// record of downloads are left out. GUI thread.
#ifndef INTAKE_UNATTENDED_ADD_H
#define INTAKE_UNATTENDED_ADD_H

#include <wx/event.h>

#include <functional>
#include <vector>

#include "intake/analysis_run.h"
#include "intake/intake_request.h"
#include "intake/video_info_event.h"
#include "tasks/task_info.h"

class DomainConfig;
class DownloadArchive;

class UnattendedAdd : public wxEvtHandler {
 public:
  using TaskTaker = std::function<void(std::vector<TaskInfo>)>;

  // take gets the tasks; ended is called on the GUI thread once the
  // analysis has ended, added or not, from inside this object's event: it
  // may free the object only later.
  using EndHandler = std::function<void(UnattendedAdd*)>;

  // Without a folder of the request's, the tasks go to store's last output
  // folder; a playlist's videos in archive are left out; the analysis
  // goes through proxy, and a failed one may start tools' check. All
  // outlive the add. Its tasks get the options defaults.
  UnattendedAdd(AddRequest request, const DomainConfig& store,
                const DownloadArchive& archive, const SessionProxy& proxy,
                ToolCheck& tools, const DownloadOptions& defaults,
                TaskTaker take, EndHandler ended);
  UnattendedAdd(const UnattendedAdd&) = delete;
  UnattendedAdd& operator=(const UnattendedAdd&) = delete;

  // False when no analysis could be started.
  bool Start();

 private:
  void OnVideoInfo(CjxGetVideoInfoCommandEvent& event);
  void TakeResult(const CjxGetVideoInfoCommandEvent& event);
  void TakePlaylist(const wxString& title, const YtdlpPlaylist& playlist);
  wxString Folder() const;

  const AddRequest request_;
  const DomainConfig& store_;
  const DownloadArchive& archive_;
  const TaskTaker take_;
  const EndHandler ended_;
  // The user's default options, as they were when the address came.
  const DownloadOptions options_;
  AnalysisRun analysis_;
};

#endif
