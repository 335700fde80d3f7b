/*
 * Keeps a clipboard watch alive just while the setting wants one: construction and each change of
 * the unattended settings run Follow, and copied texts pass through offers_ before reaching show_.
 */
#include "intake/clipboard_watching.h"

ClipboardWatching::ClipboardWatching(ProgramSettings& settings,
                                     WatchMaker makeWatch, Shower show)
    : settings_(settings),
      makeWatch_(std::move(makeWatch)),
      show_(std::move(show)) {
  settings_.AddListener(this);
  Follow();
}

ClipboardWatching::~ClipboardWatching() {
  settings_.RemoveListener(this);
}

void ClipboardWatching::OnSettingChanged(SettingKind kind) {
  if (kind == SettingKind::kUnattended) Follow();
}

void ClipboardWatching::Follow() {
  const bool wanted = settings_.Unattended().watchClipboard;
  if (!wanted) {
    // Only the watch goes; offers_ stays, so addresses offered earlier stay silent when watching
    // resumes.
    watch_.reset();
  } else if (watch_ == nullptr) {
    watch_ = makeWatch_([this](const wxString& text) { OnCopied(text); });
  }
}

void ClipboardWatching::OnCopied(const wxString& text) {
  if (const std::optional<ClipboardOffer> offer =
          offers_.Take(text.utf8_string())) {
    show_(*offer);
  }
}
