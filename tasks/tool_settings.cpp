/*
 * Keeps the tool keeper's settings as attributes of a single XML root element, and tells whether a
 * check is due. A missing file gives the defaults. One that does not parse, or holds a value not
 * allowed, goes to KeepDamagedFile and the defaults are used.
 */
#include "tasks/tool_settings.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "tasks/safe_file.h"

namespace {

const char kRoot[] = "tool-keeper";
const char kKeepCurrent[] = "keep-current";
const char kChannel[] = "channel";
const char kLastCheck[] = "last-check";
const char kStable[] = "stable";
const char kNightly[] = "nightly";
constexpr std::int64_t kSecondsADay = 24 * 60 * 60;

// Everything is checked before settings is touched, so a refused file changes nothing. A missing
// attribute is no damage: it reads as "yes", "stable" or 0.
bool ReadSettings(const wxXmlNode& root, ToolSettings& settings) {
  const wxString keep = root.GetAttribute(kKeepCurrent, "yes");
  const wxString channel = root.GetAttribute(kChannel, kStable);
  long long lastCheck = 0;
  if ((keep != "yes" && keep != "no") ||
      (channel != kStable && channel != kNightly) ||
      !root.GetAttribute(kLastCheck, "0").ToLongLong(&lastCheck) ||
      lastCheck < 0) {
    return false;
  }
  settings.keepCurrent = keep == "yes";
  settings.channel =
      channel == kNightly ? YtdlpChannel::kNightly : YtdlpChannel::kStable;
  settings.lastCheck = lastCheck;
  return true;
}

}  // namespace

ToolSettings LoadToolSettings(const wxString& path) {
  ToolSettings settings;
  if (!wxFileExists(path)) return settings;
  // Keeps wxWidgets from reporting parse errors itself until the function returns.
  wxLogNull quiet;
  wxXmlDocument document;
  const bool read = document.Load(path, "UTF-8", 0) &&
                    document.GetRoot() != nullptr &&
                    document.GetRoot()->GetName() == kRoot &&
                    ReadSettings(*document.GetRoot(), settings);
  if (!read) {
    KeepDamagedFile(path, "The yt-dlp settings");
    return ToolSettings();
  }
  return settings;
}

bool SaveToolSettings(const wxString& path, const ToolSettings& settings) {
  wxXmlDocument document;
  auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, kRoot);
  root->AddAttribute(kKeepCurrent, settings.keepCurrent ? "yes" : "no");
  root->AddAttribute(kChannel, settings.channel == YtdlpChannel::kNightly
                                   ? kNightly
                                   : kStable);
  root->AddAttribute(
      kLastCheck,
      wxString::Format("%lld", static_cast<long long>(settings.lastCheck)));
  document.SetRoot(root);
  return ReplaceFileSafely(path, [&document](wxOutputStream& out) {
    return document.Save(out, 2) && out.GetLastError() == wxSTREAM_NO_ERROR;
  });
}

// A last check later than now, as after the clock was put back, counts as due; otherwise checks
// would pause until the clock caught up. With lastCheck 1000, 87399 is too early and 87400 is due.
bool ToolCheckIsDue(const ToolSettings& settings, std::int64_t now) {
  return settings.keepCurrent &&
         (now - settings.lastCheck >= kSecondsADay || settings.lastCheck > now);
}
