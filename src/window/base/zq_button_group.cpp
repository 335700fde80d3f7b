/*
 * Moves a selection among buttons: each button's index is its place in buttons_, and its selector
 * calls Select, which unmarks the old button and marks the new one.
 */
#include "window/base/zq_button_group.h"

#include "window/base/zq_button.h"

ZqButtonGroup* ZqButtonGroup::Add(ZqButton* button) {
  buttons_.push_back(button);
  button->SetIndex(count_);
  // The selector holds this, so the group must not be moved or destroyed while a button can call
  // it.
  button->SetSelector([this](int index) { Select(index); });
  ++count_;
  return this;
}

void ZqButtonGroup::Select(int index) {
  if (index < 0 || index >= count_) return;
  if (selectedIndex_ >= 0 && selectedIndex_ != index) {
    buttons_[selectedIndex_]->MarkSelected(false);
    buttons_[selectedIndex_]->Refresh(true);
  }
  selectedIndex_ = index;
  buttons_[index]->MarkSelected(true);
  buttons_[index]->Refresh(true);
}

void ZqButtonGroup::SyncSelection() {
  for (int i = 0; i < count_; ++i) {
    if (buttons_[i]->IsSelected()) {
      selectedIndex_ = i;
      return;
    }
  }
}
