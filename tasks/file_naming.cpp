/*
 * Finds a free path for a task's file and makes its name fit the file system. UniqueFileName
 * measures the fixed parts (folder, type, counter, suffix), gives the name what is left of the
 * limits, and tries counters until neither the disk nor takenPaths holds the path. Measuring and
 * cutting both work on whole code points from CodePoints, so the same code serves UTF-8 bytes and
 * UTF-16 units.
 */
#include "file_naming.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/file_util.h"
#include "core/string_util.h"
#include "tasks/task_info.h"

namespace {

std::vector<std::uint32_t> CodePoints(const wxString& text) {
  std::vector<std::uint32_t> points;
  for (const wxUniChar c : text) {
    const std::uint32_t value = c.GetValue();
    // Where the string holds UTF-16, a surrogate pair is one character.
    if (value >= 0xDC00 && value <= 0xDFFF && !points.empty() &&
        points.back() >= 0xD800 && points.back() <= 0xDBFF) {
      // 0xD83D then 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      points.back() =
          0x10000 + ((points.back() - 0xD800) << 10) + (value - 0xDC00);
    } else {
      // A surrogate without its partner stays as a point of its own.
      points.push_back(value);
    }
  }
  return points;
}

std::size_t UnitsOf(std::uint32_t point, bool utf16) {
  if (utf16) return point > 0xFFFF ? 2 : 1;
  if (point < 0x80) return 1;
  if (point < 0x800) return 2;
  return point < 0x10000 ? 3 : 4;
}

// Characters that belong to the one before them: combining marks,
// variation selectors, emoji modifiers and joined emoji.
bool JoinsPrevious(std::uint32_t point) {
  return (point >= 0x0300 && point <= 0x036F) ||
         (point >= 0x1AB0 && point <= 0x1AFF) ||
         (point >= 0x1DC0 && point <= 0x1DFF) ||
         (point >= 0x20D0 && point <= 0x20FF) ||
         (point >= 0xFE00 && point <= 0xFE0F) ||
         (point >= 0xFE20 && point <= 0xFE2F) ||
         (point >= 0x1F3FB && point <= 0x1F3FF) ||
         (point >= 0xE0100 && point <= 0xE01EF) || point == 0x200D;
}

wxString FromCodePoints(const std::vector<std::uint32_t>& points,
                        std::size_t count) {
  wxString text;
  for (std::size_t i = 0; i < count; ++i) {
    text += wxString(wxUniChar(points[i]));
  }
  return text;
}

// The sizes are unsigned, so a plain subtraction would wrap to a huge room once used exceeds
// limit.
std::size_t RoomFor(std::size_t limit, std::size_t used) {
  return limit > used ? limit - used : 0;
}

}  // namespace

FileNameLimits FileNameLimits::ForThisSystem() {
#ifdef _WIN32
  return {true, 255, 259, 0};
#else
  return {false, 255, 0, 0};
#endif
}

std::size_t UnitsOf(const wxString& text, bool utf16) {
  std::size_t units = 0;
  for (const std::uint32_t point : CodePoints(text)) {
    units += UnitsOf(point, utf16);
  }
  return units;
}

wxString ShortenTo(const wxString& text, std::size_t units, bool utf16) {
  const std::vector<std::uint32_t> points = CodePoints(text);
  std::size_t kept = 0;
  std::size_t used = 0;
  // Stops at the first point that does not fit, even if a later, smaller one would.
  while (kept < points.size() && used + UnitsOf(points[kept], utf16) <= units) {
    used += UnitsOf(points[kept], utf16);
    ++kept;
  }
  // Past this return kept is a valid index, which the loop below relies on when it reads
  // points[kept].
  if (kept == points.size()) return text;
  // Back off to the start of the cut character with all that joins it.
  while (kept > 0 &&
         (JoinsPrevious(points[kept]) || points[kept - 1] == 0x200D)) {
    // With "e" + 0x0301 and one UTF-16 unit, kept falls from 1 to 0: the letter goes too, rather
    // than lose its accent.
    --kept;
  }
  return FromCodePoints(points, kept);
}

FileNameParts UniqueFileName(const wxString& output, const wxString& name,
                             const wxString& type, const wxString& suffix,
                             const std::set<wxString>& takenPaths,
                             const FileNameLimits& limits) {
  const wxString cleanType = StringUtil::CleanFileName(type);
  const std::size_t folderUnits = UnitsOf(output + "/", limits.utf16);
  auto fitted = [&](const wxString& counter) {
    const std::size_t rest =
        UnitsOf(cleanType + counter + suffix, limits.utf16) +
        limits.reservedUnits;
    // With nameUnits 255 and a rest of 13, the name gets 242 units; a rest of 255 or more leaves
    // it empty.
    std::size_t room = RoomFor(limits.nameUnits, rest);
    if (limits.pathUnits > 0) {
      room = std::min(room, RoomFor(limits.pathUnits, folderUnits + rest));
    }
    return FileNameParts{ShortenTo(name, room, limits.utf16),
                         cleanType + counter};
  };
  auto taken = [&](const FileNameParts& parts) {
    const wxString path = TaskFilePath(output, parts.name, parts.type, suffix);
    return FileUtil::FileExists(path) || takenPaths.count(path) > 0;
  };
  FileNameParts parts = fitted("");
  for (int counter = 1; taken(parts); ++counter) {
    // Fitted anew each time, since "(10)" takes one unit more from the name than "(9)".
    parts = fitted(wxString::Format("(%d)", counter));
  }
  return parts;
}
