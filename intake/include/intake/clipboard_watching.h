// Clipboard watching while its setting is on (off by default): each copied
// text that makes an offer (clipboard_offer.h), once a run for each
// address, is handed to the one who shows it, whose action opens New Task
// on it through the intake. GUI thread.
#ifndef INTAKE_CLIPBOARD_WATCHING_H
#define INTAKE_CLIPBOARD_WATCHING_H

#include <functional>
#include <memory>

#include "core/clipboard_watch.h"
#include "intake/clipboard_offer.h"
#include "tasks/program_settings.h"

class ClipboardWatching : public SettingsListener {
 public:
  using WatchMaker =
      std::function<std::unique_ptr<ClipboardWatch>(ClipboardWatch::Copied)>;
  using Shower = std::function<void(const ClipboardOffer&)>;

  // settings outlive it.
  ClipboardWatching(ProgramSettings& settings, WatchMaker makeWatch,
                    Shower show);
  ~ClipboardWatching() override;
  ClipboardWatching(const ClipboardWatching&) = delete;
  ClipboardWatching& operator=(const ClipboardWatching&) = delete;

  bool Watching() const { return watch_ != nullptr; }
  void OnSettingChanged(SettingKind kind) override;

 private:
  // The watch begins or ends as the setting says.
  void Follow();
  void OnCopied(const wxString& text);

  ProgramSettings& settings_;
  WatchMaker makeWatch_;
  Shower show_;
  ClipboardOffers offers_;
  std::unique_ptr<ClipboardWatch> watch_;
};

#endif
