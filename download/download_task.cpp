#include "download_task.h"

#include "task_row.h"

wxString StatusText(TaskStatus status) {
  switch (status) {
    case TaskStatus::kDownloading:
      return "Downloading";
    case TaskStatus::kFinished:
      return "Finished";
    default:
      return "Pause";
  }
}

namespace {

TaskStatus StatusFromText(const wxString& text) {
  if (text == wxS("Downloading")) return TaskStatus::kDownloading;
  if (text == wxS("Finished")) return TaskStatus::kFinished;
  return TaskStatus::kPause;
}

}  // namespace

DownloadTask::DownloadTask(const wxArrayString& fields, int rowIndex,
                           wxEvtHandler* list)
    : DownloadTask(TaskRow::FromFields(fields), rowIndex, list) {}

DownloadTask::DownloadTask(const TaskRow& fields, int rowIndex,
                           wxEvtHandler* list)
    : id(fields.task.id),
      url(fields.task.url),
      outputDir(fields.task.output),
      name(fields.task.name),
      type(fields.task.type),
      suffix(fields.task.suffix),
      page(fields.task.page),
      format(fields.task.format),
      status(StatusFromText(fields.status)),
      row(rowIndex),
      listWindow(list) {}

wxString DownloadTask::FilePath() const {
  wxString folder = outputDir;
  folder.Replace("\\", "/");
  wxString path = folder + "/" + name + type + suffix;
  path.Trim(true);
  return path;
}

bool DownloadTask::ClaimThread() {
  std::lock_guard<std::mutex> lock(threadMutex_);
  if (threadRunning_) {
    startPending_ = true;
    return false;
  }
  threadRunning_ = true;
  return true;
}

bool DownloadTask::ContinueOrReleaseThread() {
  std::lock_guard<std::mutex> lock(threadMutex_);
  if (startPending_) {
    startPending_ = false;
    return true;
  }
  threadRunning_ = false;
  return false;
}
