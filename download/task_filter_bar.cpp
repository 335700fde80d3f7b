#include "download/task_filter_bar.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include <utility>

#include "window/base/accessible_face.h"
#include "window/base/layout_units.h"

namespace {

struct StateButton {
  TaskShown state;
  const char* label;
};
// In TaskShown order.
const StateButton kStateButtons[] = {{TaskShown::kAll, "All"},
                                     {TaskShown::kActive, "Active"},
                                     {TaskShown::kPaused, "Paused"},
                                     {TaskShown::kFinished, "Finished"},
                                     {TaskShown::kFailed, "Failed"}};

wxString CountedLabel(const char* label, int count) {
  return wxString::Format("%s (%d)", wxGetTranslation(label), count);
}

}  // namespace

TaskFilterBar::TaskFilterBar(wxWindow* parent, StateChosen chosen,
                             WordsTyped typed)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxBORDER_NONE, "filter"),
      onChosen_(std::move(chosen)),
      onTyped_(std::move(typed)) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  for (const StateButton& button : kStateButtons) {
    auto* toggle =
        new wxToggleButton(this, wxID_ANY, CountedLabel(button.label, 0),
                           wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    toggle->Bind(wxEVT_TOGGLEBUTTON, [this, state = button.state](
                                         wxCommandEvent&) { OnToggle(state); });
    row->Add(toggle, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromLayout(this, 2));
    buttons_.push_back(toggle);
  }
  buttons_.front()->SetValue(true);
  search_ = new wxSearchCtrl(this, wxID_ANY);
  search_->SetMinSize(wxSize(FromLayout(this, 150), -1));
  search_->SetDescriptiveText(wxGetTranslation("Search downloads"));
  NameAccessibly(*search_, wxGetTranslation("Search downloads"));
  search_->Bind(wxEVT_TEXT,
                [this](wxCommandEvent&) { onTyped_(search_->GetValue()); });
  search_->Bind(wxEVT_SEARCHCTRL_CANCEL_BTN,
                [this](wxCommandEvent&) { ClearSearch(); });
  search_->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && !search_->IsEmpty()) {
      ClearSearch();
    } else {
      event.Skip();
    }
  });
  row->AddStretchSpacer();
  row->Add(search_, 1, wxALIGN_CENTER_VERTICAL);
  SetSizer(row);
}

wxToggleButton* TaskFilterBar::ButtonOf(TaskShown state) const {
  return buttons_[static_cast<int>(state)];
}

void TaskFilterBar::ShowCounts(const TaskCounts& counts) {
  for (const StateButton& button : kStateButtons) {
    const wxString label = CountedLabel(button.label, counts.Of(button.state));
    wxToggleButton* toggle = ButtonOf(button.state);
    if (toggle->GetLabel() != label) toggle->SetLabel(label);
  }
  Layout();
}

void TaskFilterBar::Choose(TaskShown state) {
  for (const StateButton& button : kStateButtons) {
    ButtonOf(button.state)->SetValue(button.state == state);
  }
  if (state == chosen_) return;
  chosen_ = state;
  onChosen_(state);
}

// A button down stays down: one state is always chosen.
void TaskFilterBar::OnToggle(TaskShown state) {
  Choose(state);
}

void TaskFilterBar::FocusSearch() {
  search_->SetFocus();
  search_->SelectAll();
}

void TaskFilterBar::ClearSearch() {
  search_->Clear();
  onTyped_(wxString());
}
