// ZqButtonGroup: the radio behaviour of a set of ZqButtons. Owned by the
// window that holds the buttons; does not own them.
#ifndef WINDOW_BASE_ZQ_BUTTON_GROUP_H
#define WINDOW_BASE_ZQ_BUTTON_GROUP_H

#include <vector>

class ZqButton;

class ZqButtonGroup {
 public:
  ZqButtonGroup* Add(ZqButton* button);
  void Select(int index);
  void SyncSelection();
  int GetSelectedIndex() const { return selectedIndex_; }

 private:
  int selectedIndex_ = -1;
  std::vector<ZqButton*> buttons_;
  int count_ = 0;
};

#endif
