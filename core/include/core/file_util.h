// FileUtil: existence tests, folder creation, the thumbnail and log places
// below the data folder, and the daily log. Stateless; safe on any thread.
#ifndef CORE_FILE_UTIL_H
#define CORE_FILE_UTIL_H

#include <wx/datetime.h>
#include <wx/string.h>

class FileUtil {
 public:
  static bool FileExists(const wxString& path);
  static bool PathExists(const wxString& path);
  static void MakeDir(const wxString& path);
  static wxString GetThumbnailPath(const wxString& name);
  static wxString GetLogPath();
  static void WriteLog(const wxString& message);

  // The log file name and line of a moment, as pure functions.
  static wxString LogFileNameAt(const wxDateTime& moment);
  static wxString LogPathAt(const wxDateTime& moment);
  static wxString LogLineAt(const wxDateTime& moment, const wxString& message);
  static void WriteLogAt(const wxDateTime& moment, const wxString& message);
};

#endif
