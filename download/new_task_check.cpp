/*
 * Tests the new task form from address to folder and returns the text of the first problem, or an
 * empty string when it passes.
 */
#include "new_task_check.h"

wxString NewTaskProblem(const NewTaskForm& form) {
  if (form.address.empty()) return "Please enter YouTobe video URL!";
  const bool chosen = form.selection >= 0 &&
                      static_cast<std::size_t>(form.selection) < form.choices;
  if (form.name.empty() || !chosen) {
    return "Please make sure the URL is available and click GetVideo button!";
  }
  if (form.folder.empty()) return "Please choose a output folder!";
  return "";
}
