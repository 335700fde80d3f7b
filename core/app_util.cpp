/*
 * Works out where the program's files lie. Two roots carry the paths: the install folder, found
 * from the running executable, holds themes and options, and the data folder, below the user's
 * documents, holds lists, settings and layout. Asking for a path in the data folder also tries to
 * create that folder, so those getters touch the disk.
 */
#include "core/app_util.h"

#include "platform/shell.h"

namespace {

wxString FromUtf8(const std::string& text) {
  return wxString::FromUTF8(text.data(), text.size());
}

}  // namespace

wxString AppUtil::WithSlashes(const wxString& path) {
  wxString slashed = path;
  slashed.Replace("\\", "/");
  return slashed;
}

// Only a forward slash separates parts here, so a path goes through WithSlashes first; one without
// a slash gives an empty string.
wxString AppUtil::CutLastPart(const wxString& path) {
  return path.BeforeLast('/');
}

wxString AppUtil::UserDirIn(const wxString& documents, const wxString& suffix) {
  // An empty suffix gives documents/maker/product and " files" gives documents/maker
  // files/product, which keeps output and data apart.
  return WithSlashes(documents) + "/" + GetMakerName() + suffix + "/" +
         GetProductName();
}

// The running executable's real path: argv[0] is often relative or a bare
// name off Windows.
wxString AppUtil::GetExecutableDir() {
  return CutLastPart(WithSlashes(FromUtf8(platform::ExecutablePath())));
}

wxString AppUtil::GetInstallDir() {
  // One level above the executable's folder: /opt/clip/bin/clip lies in /opt/clip/bin, and this
  // gives /opt/clip.
  return CutLastPart(GetExecutableDir());
}

wxString AppUtil::GetThemeDir() {
  return GetInstallDir() + "/Themes/";
}

wxString AppUtil::GetFacePath() {
  return GetThemeDir() + "face.xml";
}

wxString AppUtil::GetThemeArchivePath(bool highContrast) {
  return GetThemeDir() + (highContrast ? "high-contrast/" : "") + "default.zip";
}

wxString AppUtil::GetOptionsPath() {
  return GetInstallDir() + "/option.cfg";
}

wxString AppUtil::GetSpecialFolder(int csidl) {
  return csidl == kCsidlPersonal ? FromUtf8(platform::DocumentsDir()) : "";
}

wxString AppUtil::GetDocumentsDir() {
  return GetSpecialFolder(kCsidlPersonal);
}

wxString AppUtil::MakeUserDir(const wxString& suffix) {
  const wxString documents = WithSlashes(GetDocumentsDir());
  // The outer folder comes first, as the inner one is made inside it. Neither call's success is
  // looked at: the path is returned even when a folder could not be made.
  platform::MakeOneDir(
      (documents + "/" + GetMakerName() + suffix).utf8_string());
  const wxString folder = UserDirIn(documents, suffix);
  platform::MakeOneDir(folder.utf8_string());
  return folder;
}

wxString AppUtil::GetDefaultOutputDir() {
  return MakeUserDir("");
}

wxString AppUtil::GetDataDir() {
  return MakeUserDir(" files");
}

wxString AppUtil::GetTaskListPath() {
  return GetDataDir() + "/" + GetProductKey() + ".cfg";
}

wxString AppUtil::GetLimitsPath() {
  return GetDataDir() + "/download-limits.xml";
}

wxString AppUtil::GetDownloadOptionsPath() {
  return GetDataDir() + "/download-options.xml";
}

wxString AppUtil::GetToolSettingsPath() {
  return GetDataDir() + "/tool-keeper.xml";
}

wxString AppUtil::GetLookChoicePath() {
  return GetDataDir() + "/look.xml";
}

wxString AppUtil::GetWindowLayoutPath() {
  return GetDataDir() + "/window.json";
}

wxString AppUtil::GetUnattendedSettingsPath() {
  return GetDataDir() + "/unattended.json";
}

wxString AppUtil::GetDownloadArchivePath() {
  return GetDataDir() + "/download-archive.txt";
}

wxString AppUtil::GetSubscriptionsPath() {
  return GetDataDir() + "/subscriptions.xml";
}

wxString AppUtil::GetPendingAddsPath() {
  return GetDataDir() + "/pending-adds.json";
}

void AppUtil::OpenFolder(const wxString& folder) {
  platform::ShowFolder(folder.utf8_string());
}
