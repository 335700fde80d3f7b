#include "main_app.h"

#include <wx/log.h>

#include <cstdio>
#include <future>

#include "core/app_util.h"
#include "core/domain_option.h"
#include "core/file_util.h"
#include "core/user_messages.h"
#include "core/window_ids.h"
#include "dialogs/subscription_prompts.h"
#include "intake/intake.h"
#include "intake/intake_request.h"
#include "look_in_use.h"
#include "main_frame_zezozadiraraz.h"
#include "platform/shell.h"
#include "subscriptions/subscriptions.h"
#include "tasks/domain_config.h"
#include "tasks/download_archive.h"
#include "tasks/download_limits.h"
#include "tasks/task_manager.h"
#include "tasks/tool_check.h"
#include "window/base/desktop_look.h"
#include "window/base/domain_interface.h"
#include "window/base/image_util.h"
#include "window/base/layout_units.h"

wxIMPLEMENT_APP(MainApp);

namespace {

wxArrayString ArgumentsOf(int argc, const wxCmdLineArgsArray& argv) {
  wxArrayString arguments;
  // Starts at 1 because argv[0] is the program itself.
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  return arguments;
}

// A later start whose command line reached no running instance says why,
// and fails.
bool NothingHandedOver(const wxString& why) {
  std::fprintf(stderr,
               "Another instance runs, but %s: nothing was handed over.\n",
               why.utf8_string().c_str());
  return false;
}

}  // namespace

MainApp::MainApp() = default;

MainApp::~MainApp() {
  clipboard_.reset();
  offerNotice_.reset();
  unattended_.reset();
  intake_.reset();
  subscriptions_.reset();
  tasks_.reset();
  store_.reset();
  delete locale_;
}

bool MainApp::OnInit() {
  const wxArrayString given = ArgumentsOf(argc, argv);
  IntakeRequest request = ReadCommandLine(given);
  const wxString unreadable =
      UnreadableArgumentProblem(given, platform::StartArgumentBytes());
  if (!unreadable.empty()) request.problem = unreadable;
  if (!request.problem.empty()) {
    TellStartProblem(request.problem, AsksForNoWindow(given));
    return false;
  }
  wxString refusal;
  const wxString asked = wxString::FromUTF8(RequestToJson(request));
  switch (InstanceChannel::Open(asked, instance_, refusal)) {
    case InstanceChannel::Start::kFirst:
      break;
    case InstanceChannel::Start::kHandedOver:
      if (!refusal.empty()) {
        std::fprintf(stderr, "%s\n", refusal.utf8_string().c_str());
        return false;
      }
      // Done: OnRun ends at once, with success.
      return true;
    case InstanceChannel::Start::kRefused:
      return NothingHandedOver("its channel " + InstanceChannel::ServiceName() +
                               " is not this user's own");
    case InstanceChannel::Start::kUnanswered:
      return NothingHandedOver("it did not answer on " +
                               InstanceChannel::ServiceName());
  }
  locale_ = nullptr;
  SetupLocale(wxLANGUAGE_DEFAULT);
  std::setbuf(stdout, nullptr);
  std::setbuf(stderr, nullptr);

  // The task list is read while the window is built: nothing uses the
  // store until the tasks are restored into the built window.
  store_ = std::make_unique<DomainConfig>(AppUtil::GetTaskListPath(),
                                          DomainConfig::Loading::kLater);
  std::future<void> loaded =
      std::async(std::launch::async, [this] { store_->Load(); });
  store_->TellSaveProblemsTo([this](const wxString& problem) {
    CallAfter([this, problem] { TellSaveProblem(problem); });
  });
  settings_ = std::make_unique<ProgramSettings>();
  tools_ = std::make_unique<ToolCheck>(*settings_);
  tasks_ = std::make_unique<TaskManager>(*store_, proxy_);
  archive_ =
      std::make_unique<DownloadArchive>(AppUtil::GetDownloadArchivePath());
  tasks_->RecordFinishedIn(*archive_);
  subscriptions_ = std::make_unique<Subscriptions>(
      AppUtil::GetSubscriptionsPath(), *tasks_, *archive_, *store_, proxy_);
  subscriptions_->AskBackCatalogueWith(AskBackCatalogue);
  subscriptions_->TellNewVideosWith(TellNewVideos);
  tasks_->FollowLimitsOf(*settings_);
  power_ = SystemPowerControl();
  // Quitting when done is closing the window, as its Close button does.
  unattended_ =
      std::make_unique<Unattended>(*tasks_, *settings_, *power_, [this] {
        if (wxWindow* top = GetTopWindow()) top->Close();
      });
  intake_ = std::make_unique<Intake>(
      IntakeParts{*tasks_, *subscriptions_, *archive_, *store_, proxy_, *tools_,
                  *settings_},
      AppUtil::GetPendingAddsPath());
  options_ = std::make_unique<DomainOption>(AppUtil::GetOptionsPath());
  options_->Load();
  options_->SetResultTarget(
      [] { return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr; });
  face_ = std::make_unique<DomainInterface>(AppUtil::GetFacePath());

  UseTextZoom(DesktopTextScale());
  UseLook(ChosenLookIsHighContrast(settings_->Look()));

  const wxString title = AppUtil::GetProductName();
  wxObject* object = wxCreateDynamicObject("MainFrameZEZOZADIRARAZ");
  auto* frame = dynamic_cast<MainFrameZEZOZADIRARAZ*>(object);
  if (frame == nullptr) {
    delete object;
    return false;
  }
  state_ = std::make_unique<ProgramState>(
      ProgramState{*store_, *tasks_, *archive_, *subscriptions_, proxy_, *face_,
                   *options_, *tools_, *settings_, *intake_, *unattended_});
  frame->UseState(*state_);
  if (!frame->Init(WindowId::kMainFrame, title)) {
    // A frame whose window was never made is deleted, not destroyed.
    if (frame->GetHandle() != nullptr) {
      frame->Destroy();
    } else {
      delete frame;
    }
    return false;
  }
  loaded.get();
  tasks_->Restore();
  unattended_->Begin();
  unattendedTick_.Bind(wxEVT_TIMER,
                       [this](wxTimerEvent&) { unattended_->Tick(); });
  unattendedTick_.Start(1000);
  SetTopWindow(frame);
  frame->Show(true);
  tools_->StartIfDue(proxy_.Get());
  CallAfter([this] { TellRecoveredFiles(); });
  subscriptions_->StartSchedule(kFirstCheckDelay);
  saveRetry_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    store_->SaveUnsaved();
    subscriptions_->SaveUnsaved();
  });
  intake_->TakeUpPending();
  WatchClipboard();
  instance_->Listen([this](const wxString& handed) {
    return intake_->TakeHandedOver(handed);
  });
  if (!request.AsksNothing()) {
    const wxString refused = intake_->Take(request);
    if (!refused.empty()) TellStartProblem(refused, AsksForNoWindow(given));
  }
  return true;
}

// A copied link taken from its notification opens New Task on it, as a
// later start's address does.
void MainApp::WatchClipboard() {
  offerNotice_ =
      std::make_unique<ClipboardOfferNotice>([this](const std::string& link) {
        if (intake_) intake_->Take(OpenRequestFor(wxString::FromUTF8(link)));
      });
  clipboard_ = std::make_unique<ClipboardWatching>(
      *settings_, WatchSystemClipboard,
      [this](const ClipboardOffer& offer) { offerNotice_->Show(offer); });
}

// Said once when the list stops being saved; its changes are kept and
// tried again until a save works.
void MainApp::TellSaveProblem(const wxString& problem) {
  if (problem.empty()) {
    saveRetry_.Stop();
    FileUtil::WriteLog("The task list is saved again");
    return;
  }
  FileUtil::WriteLog(problem);
  saveRetry_.Start(static_cast<int>(kSaveRetryEvery.count()));
  UserMessages::Get().MessageBox(problem, AppUtil::GetProductName(),
                                 wxOK | wxICON_WARNING, GetTopWindow());
}

// Said once, when a file was found damaged part-way and read as far as it
// was whole.
void MainApp::TellRecoveredFiles() {
  wxString told;
  if (const std::optional<std::size_t> tasks = store_->RecoveredTasks()) {
    told += wxString::Format(
        "The task list was damaged: the %zu tasks before the damage were "
        "taken back. The damaged file is kept as %s.",
        *tasks, store_->DamagedFileKeptAs());
  }
  if (!subscriptions_->DamagedFileKeptAs().empty()) {
    told +=
        wxString(told.empty() ? "" : "\n\n") +
        wxString::Format(
            "The subscriptions were damaged: the %zu before the damage "
            "were taken back. The damaged file is kept as %s.",
            subscriptions_->List().size(), subscriptions_->DamagedFileKeptAs());
  }
  if (told.empty()) return;
  UserMessages::Get().MessageBox(told, AppUtil::GetProductName(),
                                 wxOK | wxICON_INFORMATION, GetTopWindow());
}

void MainApp::TellStartProblem(const wxString& problem, bool withoutWindow) {
  std::fprintf(stderr, "%s\n", problem.utf8_string().c_str());
  if (withoutWindow) return;
  UserMessages::Get().MessageBox(problem, AppUtil::GetProductName(),
                                 wxOK | wxICON_INFORMATION, nullptr);
}

int MainApp::OnRun() {
  return instance_ ? wxApp::OnRun() : 0;
}

int MainApp::OnExit() {
  unattendedTick_.Stop();
  // The computer may sleep again once the program ends.
  unattended_.reset();
  if (tools_ != nullptr) tools_->Stop();
  clipboard_.reset();
  offerNotice_.reset();
  // A check or an analysis that runs ends with the program; what it found
  // is dropped (an add stays pending).
  intake_.reset();
  subscriptions_.reset();
  if (tasks_) tasks_->StopAll();
  // A running update check ends with the program.
  options_.reset();
  return 0;
}

void MainApp::SetupLocale(int language) {
  // Deleting a wxLocale restores the one before it, so the old one has to go before the new one is
  // set.
  delete locale_;
  locale_ = new wxLocale;
  {
    // When the system lacks the user's locale the toolkit would say so in
    // a message box; start-up shows no message of its own.
    wxLogNull quiet;
    locale_->Init(language, wxLOCALE_LOAD_DEFAULT);
  }
  // AddCatalog searches at once, so the folder must be known beforehand.
  wxLocale::AddCatalogLookupPathPrefix(AppUtil::GetThemeDir());
  locale_->AddCatalog("language");
}

void MainApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func,
                              const wxChar* condition, const wxChar* message) {
  // Falls back to the failed condition's own text when the check has no message or an empty one.
  const wxString text = message != nullptr && *message ? message : condition;
  FileUtil::WriteLog(wxString::Format("Assertion %s in %s(%d) %s", text, file,
                                      line, func != nullptr ? func : L""));
}
