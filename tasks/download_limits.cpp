/*
 * Stores three download limits as attributes of one XML element and works out the values that
 * apply from them. Loading is all or nothing: one unreadable or negative value puts the file aside
 * and gives the defaults. A stored 0 means no limit for running downloads and for speed, which
 * RunningLimit and SpeedShare take into account.
 */
#include "tasks/download_limits.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <algorithm>

#include "tasks/safe_file.h"

namespace {

const char kRoot[] = "download-limits";
const char kMaxRunning[] = "max-running";
const char kTotalSpeed[] = "total-bytes-per-second";
const char kConnections[] = "connections-per-file";

// A whole number of at least 0 in the attribute, 0 when it is missing.
bool ReadCount(const wxXmlNode& node, const char* name, long long& value) {
  value = 0;
  if (!node.HasAttribute(name)) return true;
  return node.GetAttribute(name).ToLongLong(&value) && value >= 0;
}

}  // namespace

DownloadLimits LoadDownloadLimits(const wxString& path) {
  if (!wxFileExists(path)) return {};
  wxLogNull quiet;
  wxXmlDocument document;
  long long running = 0, speed = 0, connections = 0;
  // The chain stops at the first failure, so the root is known to exist before it is read. The
  // INT32_MAX test is what lets running be cast to int below.
  const bool read = document.Load(path, "UTF-8", 0) &&
                    document.GetRoot() != nullptr &&
                    document.GetRoot()->GetName() == kRoot &&
                    ReadCount(*document.GetRoot(), kMaxRunning, running) &&
                    ReadCount(*document.GetRoot(), kTotalSpeed, speed) &&
                    ReadCount(*document.GetRoot(), kConnections, connections) &&
                    running <= INT32_MAX;
  if (!read) {
    KeepDamagedFile(path, "The download limits");
    return {};
  }
  // Files from before the setting hold no number of connections.
  const bool hasConnections = document.GetRoot()->HasAttribute(kConnections);
  // ReadCount gives 0 for a missing attribute, which would be clamped to 1; hasConnections makes
  // it the default instead.
  return {static_cast<int>(running), speed,
          hasConnections ? ConnectionsWithinBounds(connections)
                         : CONNECTIONS_PER_FILE_DEFAULT};
}

bool SaveDownloadLimits(const wxString& path, const DownloadLimits& limits) {
  wxXmlDocument document;
  auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, kRoot);
  root->AddAttribute(kMaxRunning, wxString::Format("%d", limits.maxRunning));
  root->AddAttribute(kTotalSpeed,
                     wxString::Format("%lld", static_cast<long long>(
                                                  limits.totalBytesPerSecond)));
  root->AddAttribute(kConnections,
                     wxString::Format("%d", limits.connectionsPerFile));
  // The document owns root from here on and deletes it.
  document.SetRoot(root);
  return ReplaceFileSafely(path, [&document](wxOutputStream& out) {
    return document.Save(out, 2) && out.GetLastError() == wxSTREAM_NO_ERROR;
  });
}

// Clamps before narrowing, so a huge stored number becomes the maximum instead of wrapping; 0
// becomes 1.
int ConnectionsWithinBounds(long long connections) {
  return static_cast<int>(
      std::clamp<long long>(connections, 1, CONNECTIONS_PER_FILE_MOST));
}

int RunningLimit(const DownloadLimits& limits) {
  return limits.maxRunning > 0 ? limits.maxRunning : kMostRunningWithoutLimit;
}

// Splits the total evenly: 1000 among 3 gives 333. The result 0 is kept for "no limit", so a tiny
// share, such as 2 among 5, is raised from 0 to 1. A running count of 0 is taken as 1, which
// avoids dividing by zero.
std::int64_t SpeedShare(const DownloadLimits& limits, int running) {
  if (limits.totalBytesPerSecond <= 0) return 0;
  return std::max<std::int64_t>(
      limits.totalBytesPerSecond / std::max(running, 1), 1);
}
