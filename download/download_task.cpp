/*
 * Builds a list row's task from its stored fields and turns a status into words and back. Fields
 * given as an array become a TaskRow first, so both constructors fill the task in one place.
 */
#include "download_task.h"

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
  // Any other text, empty included, gives kPause; the match is case-sensitive, so "finished" does
  // too.
  return TaskStatus::kPause;
}

}  // namespace

DownloadTask::DownloadTask(const wxArrayString& fields, int rowIndex,
                           wxEvtHandler* list)
    : DownloadTask(TaskRow::FromFields(fields), rowIndex, list) {}

// The control block is made anew from the row's status text, so two tasks built from one row share
// no status.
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
      options(fields.task.options),
      row(rowIndex),
      listWindow(list),
      control(std::make_shared<TaskControl>(StatusFromText(fields.status))) {}

wxString DownloadTask::FilePath() const {
  return TaskFilePath(outputDir, name, type, suffix);
}
