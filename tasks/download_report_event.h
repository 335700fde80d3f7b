// DownloadReportEvent: a download's report (its progress in
// numbers, or another turn of its transfer), made on a worker thread and
// queued to the task manager, which handles it on the GUI thread and finds
// the task by its id. Never cloned.
#ifndef TASKS_DOWNLOAD_REPORT_EVENT_H
#define TASKS_DOWNLOAD_REPORT_EVENT_H

#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>

class DownloadReportEvent : public wxCommandEvent {
 public:
  explicit DownloadReportEvent(wxEventType type, int id = wxID_ANY)
      : wxCommandEvent(type, id) {}

  wxEvent* Clone() const override { return new DownloadReportEvent(*this); }

  wxString taskId;
  int kind = 1;
  // A progress report's figures, which the list words; a pace or time
  // left under 0 is not known yet.
  std::uint64_t downloaded = 0;
  std::uint64_t total = 0;
  std::int64_t bytesPerSecond = -1;
  std::int32_t secondsLeft = -1;
};

wxDECLARE_EVENT(EVT_DOWNLOAD_REPORT, DownloadReportEvent);

#endif
