#include "core/string_util.h"

#include <wx/regex.h>

namespace {

// Windows keeps these names for devices, whatever follows their first dot:
// a file of such a name cannot be opened there.
bool IsDeviceName(const wxString& name) {
  const wxString stem = name.BeforeFirst('.').Strip(wxString::trailing).Upper();
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") {
    return true;
  }
  return stem.length() == 4 &&
         (stem.StartsWith("COM") || stem.StartsWith("LPT")) && stem[3] >= '0' &&
         stem[3] <= '9';
}

}  // namespace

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
  // Leading dots would hide the file, and "." or ".." name folders: they
  // go, as browsers drop them; what is left of a name is never nothing.
  name.erase(0, name.find_first_not_of('.'));
  if (wxString(name).Strip(wxString::both).empty()) {
    return title.empty() ? wxString() : wxString(kNoName);
  }
  return IsDeviceName(name) ? "_" + name : name;
}
