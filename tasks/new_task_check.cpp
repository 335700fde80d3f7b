/*
 * Checks what the user typed for a new download, giving a message or an empty string when nothing
 * is wrong, and picks a web address out of pasted text.
 */
#include "tasks/new_task_check.h"

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include "web/web_address.h"

wxString NewTaskProblem(const NewTaskForm& form) {
  if (form.address.empty()) return "Please enter YouTobe video URL!";
  // The sign is tested first, because a selection of -1 cast to size_t would become a huge number.
  const bool chosen = form.selection >= 0 &&
                      static_cast<std::size_t>(form.selection) < form.choices;
  if (form.name.empty() || !chosen) {
    return "Please make sure the URL is available and click GetVideo button!";
  }
  if (form.folder.empty()) return "Please choose a output folder!";
  return "";
}

wxString OutputFolderProblem(const wxString& folder) {
  return wxDirExists(folder) && wxIsWritable(folder)
             ? wxString()
             : wxString("The folder is unwritable, please choose another one!");
}

wxString WebAddressIn(const wxString& text) {
  wxString line;
  // The '\0' turns off wxSplit's escape character, so backslashes stay as typed. If no line
  // qualifies, the last one, blank or starting with "#", goes on to the address check.
  for (const wxString& candidate : wxSplit(text, '\n', '\0')) {
    line = wxString(candidate).Trim(true).Trim(false);
    if (!line.empty() && !line.StartsWith("#")) break;
  }
  return clipcore::IsWebAddress(line.utf8_string().c_str(),
                                clipcore::SchemeRule::kWritten)
             ? line
             : wxString();
}
