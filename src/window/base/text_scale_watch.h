// TextScaleWatch: calls back on the GUI thread each time the desktop's
// text scale changes (GTK's font resolution), as long as it lives. On
// Windows the text size takes effect at the next start. GUI thread.
#ifndef WINDOW_BASE_TEXT_SCALE_WATCH_H
#define WINDOW_BASE_TEXT_SCALE_WATCH_H

#include <functional>

class TextScaleWatch {
 public:
  explicit TextScaleWatch(std::function<void()> changed);
  ~TextScaleWatch();
  TextScaleWatch(const TextScaleWatch&) = delete;
  TextScaleWatch& operator=(const TextScaleWatch&) = delete;

 private:
  std::function<void()> changed_;
  unsigned long handler_ = 0;
};

#endif
