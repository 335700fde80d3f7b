// The checks of the New Task dialog's Download button, without the dialog:
// what the form holds, and the message that stops the task.
#ifndef TASKS_NEW_TASK_CHECK_H
#define TASKS_NEW_TASK_CHECK_H

#include <wx/string.h>

#include <cstddef>

struct NewTaskForm {
  wxString address;
  wxString name;
  wxString folder;
  int selection = -1;       // the chosen quality, -1 for none
  std::size_t choices = 0;  // the qualities the analysis offered
};

// The message to show, or "" when the task can be added.
wxString NewTaskProblem(const NewTaskForm& form);

// The message for an output folder that cannot take the files, or "".
wxString OutputFolderProblem(const wxString& folder);

// The web address (http or https) that text holds on its first line that
// is not a comment (as in a text/uri-list), or "" when it holds none.
wxString WebAddressIn(const wxString& text);

#endif
