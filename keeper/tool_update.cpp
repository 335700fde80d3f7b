/*
 * Updates yt-dlp and then Deno on the calling thread, and puts what failed into words. Each
 * install gets its own copy of the request, whose progress callback writes into the shared
 * ToolUpdateProgress and reads its cancel flag. A cancelled yt-dlp ends the run, while a refused
 * or busy one does not keep Deno from being tried.
 */
#include "keeper/tool_update.h"

namespace {

InstallResult InstallWithProgress(KeptTool tool, InstallRequest request,
                                  ToolUpdateProgress& progress,
                                  const DenoRelease& deno) {
  progress.tool = tool;
  // Clears the counts of the tool before, which would otherwise show until the first report of
  // this one.
  progress.received = 0;
  progress.total = 0;
  request.progress = [&progress](std::uint64_t received, std::uint64_t total) {
    progress.received = received;
    progress.total = total;
    // False makes the running download end as cancelled.
    return !progress.cancel.load();
  };
  return tool == KeptTool::kYtdlp ? InstallYtdlp(request)
                                  : InstallDeno(request, deno);
}

bool Failed(const InstallResult& result) {
  return result.status == InstallStatus::kRefused ||
         result.status == InstallStatus::kBusy;
}

}  // namespace

ToolUpdateOutcome UpdateTools(const InstallRequest& request,
                              ToolUpdateProgress& progress,
                              const DenoRelease& deno) {
  ToolUpdateOutcome outcome;
  outcome.ytdlp =
      InstallWithProgress(KeptTool::kYtdlp, request, progress, deno);
  if (outcome.ytdlp.status == InstallStatus::kCancelled) {
    // Deno was not begun, but its result has to say cancelled too and not keep its initial status.
    outcome.deno.status = InstallStatus::kCancelled;
    return outcome;
  }
  outcome.deno = InstallWithProgress(KeptTool::kDeno, request, progress, deno);
  return outcome;
}

std::string ToolUpdateProblems(const ToolUpdateOutcome& outcome) {
  std::string text;
  if (Failed(outcome.ytdlp)) {
    text += "yt-dlp was not updated: " + outcome.ytdlp.problem +
            " The yt-dlp in use stays.";
  }
  if (Failed(outcome.deno)) {
    // The line break goes only between two problems, so a single one stands without an empty line.
    if (!text.empty()) text += "\n";
    text += "Deno was not installed: " + outcome.deno.problem +
            " yt-dlp works without it, but the largest video site needs it "
            "for some formats.";
  }
  return text;
}
