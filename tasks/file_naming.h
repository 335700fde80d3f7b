// The file a new task writes: output/name type suffix, made unique with a
// counter "(n)" after the type, its name part shortened so that the file
// name fits the file system.
#ifndef TASKS_FILE_NAMING_H
#define TASKS_FILE_NAMING_H

#include <wx/string.h>

#include <cstddef>
#include <set>

// What a file system takes: names of so many units (UTF-8 bytes on POSIX
// systems, UTF-16 units on Windows) and, on Windows without long paths,
// whole paths of so many units.
struct FileNameLimits {
  bool utf16 = false;
  std::size_t nameUnits = 255;
  std::size_t pathUnits = 0;  // 0: no limit on the whole path
  // Room kept for what a downloader adds to the name while it works
  // (yt-dlp's ".f137.mp4.part").
  std::size_t reservedUnits = 0;

  static FileNameLimits ForThisSystem();
};

// The length of text in the limit's units.
std::size_t UnitsOf(const wxString& text, bool utf16);

// text cut to at most units, at a character boundary that keeps combining
// marks and joined emoji with their base.
wxString ShortenTo(const wxString& text, std::size_t units, bool utf16);

struct FileNameParts {
  wxString name;
  wxString type;  // with the counter
};

// The name and type (cleaned like a title: a quality label comes from a
// page and must not add folders) that make output/name+type+suffix a path
// that fits the limits and is neither an existing file nor one of the
// taken paths (the files of tasks already in the list). Only the name is
// shortened, never the type, counter or suffix.
FileNameParts UniqueFileName(const wxString& output, const wxString& name,
                             const wxString& type, const wxString& suffix,
                             const std::set<wxString>& takenPaths,
                             const FileNameLimits& limits);

#endif
