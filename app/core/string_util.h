// StringUtil: turns a video title into a text that is safe as a file name.
#ifndef APP_CORE_STRING_UTIL_H
#define APP_CORE_STRING_UTIL_H

#include <wx/string.h>

class StringUtil {
 public:
  static wxString CleanFileName(const wxString& title);
};

#endif
