// AppUtil: where the program is installed, where it keeps its files and
// which product it is. Stateless: every call recomputes its answer.
// Paths use '/' as separator.
#ifndef CORE_APP_UTIL_H
#define CORE_APP_UTIL_H

#include <wx/string.h>

#include "core/version.h"

class AppUtil {
 public:
  static constexpr int kCsidlPersonal = 5;

  static wxString GetExecutableDir();
  static wxString GetInstallDir();
  static wxString GetThemeDir();
  static wxString GetFacePath();
  // The pictures of the standard look, or of the high-contrast one.
  static wxString GetThemeArchivePath(bool highContrast = false);
  static wxString GetOptionsPath();

  // The shell folder of a CSIDL number; only the personal documents folder
  // (5) is known off Windows. "" when there is none.
  static wxString GetSpecialFolder(int csidl);
  static wxString GetDocumentsDir();
  // documents/maker+suffix/product, both levels created when missing.
  static wxString MakeUserDir(const wxString& suffix);
  static wxString GetDefaultOutputDir();
  static wxString GetDataDir();
  static wxString GetTaskListPath();
  // The download limits, in their own file beside the task list.
  static wxString GetLimitsPath();
  static wxString GetToolSettingsPath();
  static wxString GetLookChoicePath();
  static wxString GetWindowLayoutPath();
  // When done, keeping awake, the schedule, slow mode, the clipboard.
  static wxString GetUnattendedSettingsPath();
  // The record of downloaded videos, and the followed sources.
  static wxString GetDownloadArchivePath();
  static wxString GetSubscriptionsPath();
  // The adds taken and not yet made tasks of.
  static wxString GetPendingAddsPath();
  // The default download options.
  static wxString GetDownloadOptionsPath();

  static wxString GetVersion() { return CLIP_VERSION; }
  static wxString GetProductName() { return "Brisko Clip Fetcher"; }
  static wxString GetMakerName() { return "Brisko"; }
  static wxString GetProductKey() { return "ZEZOZADIRARAZ_BRSK"; }

  // Shows a folder in the desktop's file manager.
  static void OpenFolder(const wxString& folder);

  // The path rules, as functions of a path text.
  static wxString WithSlashes(const wxString& path);
  static wxString CutLastPart(const wxString& path);
  static wxString UserDirIn(const wxString& documents, const wxString& suffix);
};

#endif
