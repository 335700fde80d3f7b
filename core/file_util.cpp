#include "core/file_util.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <ctime>

#include "core/app_util.h"
#include "platform/shell.h"

namespace {

// Download threads write log lines at the same moment. wxDateTime::Now()
// goes through mktime, which calls tzset on every call and rewrites the
// time zone's global state; a moment made from time_t leaves it alone.
wxDateTime CurrentMoment() {
  return wxDateTime(static_cast<time_t>(std::time(nullptr)));
}

wxString SubfolderOfData(const wxString& name) {
  const wxString folder = AppUtil::GetDataDir() + "/" + name;
  if (!wxDirExists(folder)) FileUtil::MakeDir(folder);
  return folder;
}

}  // namespace

bool FileUtil::FileExists(const wxString& path) {
  return wxFileExists(path);
}

bool FileUtil::PathExists(const wxString& path) {
  return wxFileExists(path) || wxDirExists(path);
}

void FileUtil::MakeDir(const wxString& path) {
  platform::MakeOneDir(path.utf8_string());
}

wxString FileUtil::GetThumbnailPath(const wxString& name) {
  return SubfolderOfData("TempJpg") + "/" + name + ".jpeg";
}

wxString FileUtil::LogFileNameAt(const wxDateTime& moment) {
  wxString date = moment.Format("%Y-%m-%d");
  date.Replace("-", "");
  return date + ".log";
}

wxString FileUtil::LogLineAt(const wxDateTime& moment,
                             const wxString& message) {
  if (message.empty()) return "# " + wxString('.', 45) + "\n";
  // One entry, one line, whatever the message ends with or holds: a
  // tool's error text may bring line breaks or none.
  wxString line = message;
  line.Trim(true);
  line.Replace("\r\n", " ");
  line.Replace("\n", " ");
  line.Replace("\r", " ");
  return "# " + moment.Format("%H:%M:%S") + " " + line + "\n";
}

wxString FileUtil::GetLogPath() {
  return LogPathAt(CurrentMoment());
}

wxString FileUtil::LogPathAt(const wxDateTime& moment) {
  return SubfolderOfData("Log") + "/" + LogFileNameAt(moment);
}

void FileUtil::WriteLog(const wxString& message) {
  WriteLogAt(CurrentMoment(), message);
}

void FileUtil::WriteLogAt(const wxDateTime& moment, const wxString& message) {
  const wxString path = LogPathAt(moment);
  // A log that cannot be written (a full disk) is no news for a box.
  wxLogNull quiet;
  wxFile file;
  const bool opened = wxFileExists(path) ? file.Open(path, wxFile::write_append)
                                         : file.Open(path, wxFile::write);
  if (!opened) return;
  file.Write(LogLineAt(moment, message), wxMBConvUTF8());
}
