/*
 * Updates yt-dlp and Deno in the kept tools' folder, on a background thread when a check is due or
 * on the caller's thread when asked. Both paths recover the folder, update it and log the outcome.
 * An asked update first stops the background one, so that the two do not work in the folder at
 * once. The mutex guards the thread handle and the shared progress while a check starts or stops.
 */
#include "tasks/tool_check.h"

#include <wx/datetime.h>

#include <chrono>
#include <cstdlib>

#include "core/app_util.h"
#include "core/file_util.h"
#include "keeper/tool_version.h"
#include "tasks/program_settings.h"
#include "tasks/tool_settings.h"
#include "tasks/ytdlp_runner.h"

namespace {

// A variable that is set but empty counts as no choice.
bool YtdlpChosenByUser() {
  const char* chosen = std::getenv("CLIP_YTDLP");
  return chosen != nullptr && *chosen != '\0';
}

void LogOutcome(const ToolUpdateOutcome& outcome) {
  const std::string problems = ToolUpdateProblems(outcome);
  if (!problems.empty()) FileUtil::WriteLog(wxString::FromUTF8(problems));
  for (const auto& [name, result] : {std::make_pair("yt-dlp", outcome.ytdlp),
                                     std::make_pair("Deno", outcome.deno)}) {
    if (result.status == InstallStatus::kInstalled) {
      FileUtil::WriteLog(wxString::Format("%s %s was installed", name,
                                          wxString::FromUTF8(result.version)));
    }
  }
}

// The request of an update from channel through proxy, into the kept
// tools' folder.
InstallRequest ToolUpdateRequest(YtdlpChannel channel,
                                 const ProxySettings& proxy) {
  InstallRequest request;
  request.folder = KeptToolsDir();
  request.channel = channel;
  request.proxy = proxy;
  return request;
}

}  // namespace

ToolCheck::~ToolCheck() {
  Stop();
}

void ToolCheck::StartIfDue(const ProxySettings& proxy) {
  if (YtdlpChosenByUser()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (running_) return;
  // A thread whose work is over stays joinable until joined, and assigning over a joinable
  // std::thread ends the program.
  if (thread_.joinable()) thread_.join();
  ToolSettings settings = settings_.Tools();
  const std::int64_t now = wxDateTime::Now().GetTicks();
  if (!ToolCheckIsDue(settings, now)) return;
  // Counted when it starts: a check that never ends is not tried again
  // at every start.
  settings.lastCheck = now;
  settings_.SetTools(settings);
  const InstallRequest request = ToolUpdateRequest(settings.channel, proxy);
  // The check is already counted here, so without a folder the next try still waits until a check
  // is due again.
  if (request.folder.empty()) return;
  progress_ = std::make_shared<ToolUpdateProgress>();
  running_ = true;
  // The thread shares ownership of its progress, so replacing progress_ later cannot free it in
  // use. It holds this as a plain pointer, which is why the destructor has to join it.
  thread_ = std::thread([this, request, progress = progress_] {
    RecoverKeptTools(request.folder);
    LogOutcome(UpdateTools(request, *progress));
    running_ = false;
  });
}

void ToolCheck::Stop() {
  // The handle is moved out under the lock and joined after it, so the mutex is not held while the
  // update winds down.
  std::thread ending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (progress_ != nullptr) progress_->cancel = true;
    ending = std::move(thread_);
  }
  if (ending.joinable()) ending.join();
}

ToolUpdateOutcome ToolCheck::RunAskedUpdate(ToolUpdateProgress& progress,
                                            const ProxySettings& proxy) {
  Stop();
  const InstallRequest request =
      ToolUpdateRequest(settings_.Tools().channel, proxy);
  if (request.folder.empty()) {
    ToolUpdateOutcome outcome;
    outcome.ytdlp.problem = "There is no folder to keep it in.";
    outcome.deno.status = InstallStatus::kCancelled;
    return outcome;
  }
  RecoverKeptTools(request.folder);
  const ToolUpdateOutcome outcome = UpdateTools(request, progress);
  LogOutcome(outcome);
  return outcome;
}

ToolsInUse FindToolsInUse() {
  ToolsInUse tools;
  const YtdlpInUse ytdlp = ChooseYtdlp();
  tools.ytdlp = ytdlp.program;
  if (!tools.ytdlp.empty()) tools.ytdlpVersion = YtdlpVersionOf(tools.ytdlp);
  const std::string folder = KeptToolsDir();
  const std::string deno =
      folder.empty() ? "" : KeptToolPath(folder, KeptTool::kDeno);
  const std::string denoVersion =
      VersionWord(AskVersion(deno, std::chrono::seconds(5)));
  // Deno is reported only if it answers with a version. The path of yt-dlp is kept even without
  // one, which DescribeTool then words as "does not run".
  if (!denoVersion.empty()) {
    tools.deno = deno;
    tools.denoVersion = denoVersion;
  }
  return tools;
}

std::string DescribeTool(const std::string& path, const std::string& version) {
  if (path.empty()) return "not found";
  return (version.empty() ? "does not run" : version) + " in " + path;
}

bool ShouldOfferCurrentYtdlp() {
  if (YtdlpChosenByUser()) return false;
  const std::string version = YtdlpVersion();
  return IsStaleYtdlp(version, wxDateTime::Today());
}
