// MainApp: clipdesk's application object. Reads its command line once and
// hands the request to a running instance, or else sets up the locale, the
// program's state (the task store and its manager, the settings, the
// intake, the options, the face layout, the tools' check) and the theme's
// image handlers, then creates and shows the main
// window by its class name and listens for later starts. GUI thread.
#ifndef APP_MAIN_APP_H
#define APP_MAIN_APP_H

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/intl.h>
#include <wx/timer.h>

#include <chrono>
#include <memory>

#include "core/instance_channel.h"
#include "core/power_control.h"
#include "core/proxy_settings.h"
#include "dialogs/clipboard_offer_notice.h"
#include "intake/clipboard_watching.h"
#include "program_state.h"
#include "tasks/program_settings.h"
#include "tasks/tool_check.h"
#include "tasks/unattended.h"

class DomainConfig;
class Intake;
class DownloadArchive;
class Subscriptions;
class DomainInterface;
class DomainOption;
class TaskManager;

class MainApp : public wxApp {
 public:
  MainApp();
  // The windows have gone by now: the tasks, then their store go.
  ~MainApp() override;

  bool OnInit() override;
  // Without the first place the start has handed its command line over.
  int OnRun() override;
  int OnExit() override;
  void SetupLocale(int language);
  // A command line that asks for nothing the program can do: said on
  // standard error, and in a message unless it asked for no window.
  static void TellStartProblem(const wxString& problem, bool withoutWindow);
  void TellRecoveredFiles();
  void TellSaveProblem(const wxString& problem);
  void WatchClipboard();
  // How often changes that could not be saved are tried again.
  static constexpr std::chrono::milliseconds kSaveRetryEvery{5000};
  // How long after start-up the followed sources are first checked.
  static constexpr std::chrono::seconds kFirstCheckDelay{15};

  // A failed check of the toolkit goes to the log instead of a dialog.
  void OnAssertFailure(const wxChar* file, int line, const wxChar* func,
                       const wxChar* condition, const wxChar* message) override;

 private:
  wxLocale* locale_ = nullptr;
  std::unique_ptr<InstanceChannel> instance_;
  SessionProxy proxy_;
  // Before what follows its settings, which it outlives.
  std::unique_ptr<ProgramSettings> settings_;
  std::unique_ptr<DomainConfig> store_;
  std::unique_ptr<DownloadArchive> archive_;
  wxTimer saveRetry_;
  std::unique_ptr<TaskManager> tasks_;
  std::unique_ptr<PowerControl> power_;
  std::unique_ptr<Unattended> unattended_;
  // Each second: the schedule, the speed that holds, the countdown.
  wxTimer unattendedTick_;
  std::unique_ptr<Subscriptions> subscriptions_;
  std::unique_ptr<Intake> intake_;
  // Copied links offered while the setting is on; both end before the
  // intake they hand offers to.
  std::unique_ptr<ClipboardOfferNotice> offerNotice_;
  std::unique_ptr<ClipboardWatching> clipboard_;
  std::unique_ptr<DomainInterface> face_;
  std::unique_ptr<DomainOption> options_;
  std::unique_ptr<ToolCheck> tools_;
  std::unique_ptr<ProgramState> state_;
};

wxDECLARE_APP(MainApp);

#endif
