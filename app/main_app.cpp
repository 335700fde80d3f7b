#include "main_app.h"

#include <wx/log.h>

#include <cstdio>
#include <future>

#include "app_util.h"
#include "desktop_look.h"
#include "domain_config.h"
#include "domain_interface.h"
#include "domain_option.h"
#include "download_archive.h"
#include "download_limits.h"
#include "file_util.h"
#include "image_util.h"
#include "layout_units.h"
#include "look_in_use.h"
#include "main_frame_zezozadiraraz.h"
#include "new_task_check.h"
#include "pending_adds.h"
#include "platform/shell.h"
#include "start_request.h"
#include "subscription_prompts.h"
#include "subscriptions.h"
#include "task_manager.h"
#include "tool_check.h"
#include "user_messages.h"
#include "window_ids.h"

wxIMPLEMENT_APP(MainApp);

namespace {

wxArrayString ArgumentsOf(int argc, const wxCmdLineArgsArray& argv) {
  wxArrayString arguments;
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
  subscriptions_.reset();
  tasks_.reset();
  store_.reset();
  delete locale_;
}

bool MainApp::OnInit() {
  const wxArrayString given = ArgumentsOf(argc, argv);
  StartRequest request = ReadStartRequest(given);
  const wxString unreadable =
      UnreadableArgumentProblem(given, platform::StartArgumentBytes());
  if (!unreadable.empty()) request.problem = unreadable;
  if (!request.problem.empty()) {
    TellStartProblem(request.problem, AsksForNoWindow(given));
    return false;
  }
  wxString refusal;
  switch (InstanceChannel::Open(request.Arguments(), instance_, refusal)) {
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
  pending_ = std::make_unique<PendingAdds>(AppUtil::GetPendingAddsPath());
  tasks_->RecordFinishedIn(*archive_);
  subscriptions_ = std::make_unique<Subscriptions>(
      AppUtil::GetSubscriptionsPath(), *tasks_, *archive_, *store_, proxy_);
  subscriptions_->AskBackCatalogueWith(AskBackCatalogue);
  subscriptions_->TellNewVideosWith(TellNewVideos);
  tasks_->FollowLimitsOf(*settings_);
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
                   *options_, *tools_, *settings_});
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
  SetTopWindow(frame);
  frame->Show(true);
  tools_->StartIfDue(proxy_.Get());
  CallAfter([this] { TellRecoveredFiles(); });
  subscriptions_->StartSchedule(kFirstCheckDelay);
  saveRetry_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    store_->SaveUnsaved();
    subscriptions_->SaveUnsaved();
  });
  // Adds taken before the last end and never made tasks of.
  const std::vector<PendingAdds::Entry> earlier = pending_->Entries();
  for (const PendingAdds::Entry& entry : earlier) {
    AnalysePendingAdd(*frame, entry);
  }
  instance_->Listen(
      [this](const wxArrayString& handed) { return TakeArguments(handed); });
  if (!request.Arguments().empty()) {
    const wxString refused = Intake(request);
    if (!refused.empty()) TellStartProblem(refused, AsksForNoWindow(given));
  }
  return true;
}

wxString MainApp::TakeArguments(const wxArrayString& arguments) {
  const StartRequest request = ReadStartRequest(arguments);
  if (!request.problem.empty()) return request.problem;
  return Intake(request);
}

// What the start that handed a request over could not know is checked
// here, and an add is stored before it is answered as taken.
wxString MainApp::Intake(StartRequest request) {
  wxString pendingId;
  if (request.add) {
    if (request.add->folder.empty()) {
      request.add->folder = store_->GetLastOutputDir();
    }
    const wxString problem = OutputFolderProblem(request.add->folder);
    if (!problem.empty()) return problem;
    const std::optional<wxString> id = pending_->Add(*request.add);
    if (!id) {
      return "The add could not be stored: the data folder " +
             AppUtil::GetDataDir() + " cannot be written.";
    }
    pendingId = *id;
  }
  // Not inside the channel's answer: what runs may open a dialog.
  CallAfter([this, request, pendingId] { Carry(request, pendingId); });
  return wxString();
}

void MainApp::AnalysePendingAdd(MainFrame& frame,
                                const PendingAdds::Entry& entry) {
  const wxString id = entry.id;
  frame.AddWithoutDialog(entry.request, [this, id] { pending_->Remove(id); });
}

void MainApp::Carry(const StartRequest& request, const wxString& pendingId) {
  auto* frame = dynamic_cast<MainFrame*>(GetTopWindow());
  if (frame == nullptr) return;
  frame->Iconize(false);
  frame->Show();
  frame->Raise();
  if (request.add) {
    return AnalysePendingAdd(*frame, {pendingId, *request.add});
  }
  if (request.subscribe) {
    subscriptions_->Follow(SubscriptionFor(*request.subscribe,
                                           request.backCatalogue,
                                           settings_->DefaultOptions()));
    frame->ShowSubscriptions();
  }
  if (request.checkSubscriptions) {
    subscriptions_->CheckNow();
    frame->ShowSubscriptions();
  }
  if (!request.address.empty()) frame->OpenNewTask(request.address);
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
  if (tools_ != nullptr) tools_->Stop();
  // A check that runs ends with the program; what it listed is dropped.
  subscriptions_.reset();
  if (tasks_) tasks_->StopAll();
  // A running update check ends with the program.
  options_.reset();
  return 0;
}

void MainApp::SetupLocale(int language) {
  delete locale_;
  locale_ = new wxLocale;
  {
    // When the system lacks the user's locale the toolkit would say so in
    // a message box; start-up shows no message of its own.
    wxLogNull quiet;
    locale_->Init(language, wxLOCALE_LOAD_DEFAULT);
  }
  wxLocale::AddCatalogLookupPathPrefix(AppUtil::GetThemeDir());
  locale_->AddCatalog("language");
}

void MainApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func,
                              const wxChar* condition, const wxChar* message) {
  const wxString text = message != nullptr && *message ? message : condition;
  FileUtil::WriteLog(wxString::Format("Assertion %s in %s(%d) %s", text, file,
                                      line, func != nullptr ? func : L""));
}
