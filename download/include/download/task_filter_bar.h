// TaskFilterBar: above the download list: one toggle button a state (All,
// Active, Paused, Finished, Failed) with its count, one of them down, and
// the search field "Search downloads", whose words are handed on as they
// are typed; Escape in it clears them. GUI thread.
#ifndef DOWNLOAD_TASK_FILTER_BAR_H
#define DOWNLOAD_TASK_FILTER_BAR_H

#include <wx/panel.h>
#include <wx/srchctrl.h>
#include <wx/tglbtn.h>

#include <functional>
#include <vector>

#include "tasks/task_filter.h"

class TaskFilterBar : public wxPanel {
 public:
  using StateChosen = std::function<void(TaskShown)>;
  using WordsTyped = std::function<void(const wxString&)>;

  TaskFilterBar(wxWindow* parent, StateChosen chosen, WordsTyped typed);

  void ShowCounts(const TaskCounts& counts);
  // As a click on the state's button.
  void Choose(TaskShown state);
  TaskShown Chosen() const { return chosen_; }
  wxToggleButton* ButtonOf(TaskShown state) const;
  wxSearchCtrl* SearchField() const { return search_; }
  void FocusSearch();
  void ClearSearch();

 private:
  void OnToggle(TaskShown state);

  StateChosen onChosen_;
  WordsTyped onTyped_;
  TaskShown chosen_ = TaskShown::kAll;
  std::vector<wxToggleButton*> buttons_;
  wxSearchCtrl* search_ = nullptr;
};

#endif
