#include "string_util.h"

#include <wx/regex.h>

wxString StringUtil::CleanFileName(const wxString& title) {
  wxString name = title;
  name.Replace("&quot;", "_");
  name.Replace("&#39;", "_");
  // The backslash is doubled: wxRegEx reads a backslash inside brackets as
  // an escape, where plain extended syntax would take it as a member; the
  // set is the same either way. One expression per call: a wxRegEx keeps
  // match state and is not shared between threads.
  const wxRegEx forbidden("[\\\\/*:?\"<>|]", wxRE_EXTENDED);
  forbidden.ReplaceAll(&name, "_");
  // A tab or a line break from a page's title would end up in the name.
  for (wxString::iterator c = name.begin(); c != name.end(); ++c) {
    if (*c < 0x20 || *c == 0x7f) *c = ' ';
  }
  return name;
}
