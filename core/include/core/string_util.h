// StringUtil: turns a title from outside (a page, a server, yt-dlp) into a
// text that is safe as a file name: visible (no leading dot), never empty
// but for an empty title, no folder separator, control character or name
// Windows keeps for a device. The one rule of every file name the program
// makes from outside, whether the engine or yt-dlp writes the file.
#ifndef CORE_STRING_UTIL_H
#define CORE_STRING_UTIL_H

#include <wx/string.h>

class StringUtil {
 public:
  static wxString CleanFileName(const wxString& title);
  // What a file is named when nothing of its title is left.
  static constexpr const char* kNoName = "download";
};

#endif
