// Texts copied anywhere on the desktop, handed over as each is copied
// while the watch lives. A copy a password manager marks secret is never
// read (Linux: the x-kde-passwordManagerHint target offered beside the
// text; Windows: the ExcludeClipboardContentFromMonitorProcessing format,
// or CanIncludeInClipboardHistory as 0), nor one that holds no text.
// One seam: tests hand their own. GUI thread.
#ifndef CORE_CLIPBOARD_WATCH_H
#define CORE_CLIPBOARD_WATCH_H

#include <wx/string.h>

#include <functional>
#include <memory>

class ClipboardWatch {
 public:
  using Copied = std::function<void(const wxString& text)>;
  virtual ~ClipboardWatch() = default;
};

// Through the toolkit's clipboard on Linux (X11 and Wayland), a clipboard
// format listener on Windows; nothing where the system tells no copies.
std::unique_ptr<ClipboardWatch> WatchSystemClipboard(
    ClipboardWatch::Copied copied);

#endif
