/*
 * Finds a free path for a new file by probing the disk and the caller's set, counting up until
 * neither knows the candidate.
 */
#include "file_naming.h"

#include "file_util.h"
#include "string_util.h"

wxString UniqueType(const wxString& output, const wxString& name,
                    const wxString& type, const wxString& suffix,
                    const std::set<wxString>& takenPaths) {
  const wxString cleanType = StringUtil::CleanFileName(type);
  const wxString base = output + "/" + name + cleanType;
  auto taken = [&takenPaths](const wxString& path) {
    return FileUtil::FileExists(path) || takenPaths.count(path) > 0;
  };
  if (!taken(base + suffix)) return cleanType;
  // With clip.mp4 and clip(1).mp4 taken, counter 2 is the first free one and "(2)" follows the
  // cleaned type.
  for (int counter = 1;; ++counter) {
    const wxString number = wxString::Format("(%d)", counter);
    if (!taken(base + number + suffix)) return cleanType + number;
  }
}
