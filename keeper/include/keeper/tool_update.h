// One update of the kept tools: yt-dlp, then Deno. They are independent:
// yt-dlp is installed and used when Deno fails. The progress is shared
// through atomics, so that a window can show it and cancel it without
// waiting on this thread.
#ifndef KEEPER_TOOL_UPDATE_H
#define KEEPER_TOOL_UPDATE_H

#include <atomic>
#include <cstdint>
#include <string>

#include "keeper/tool_keeper.h"

struct ToolUpdateProgress {
  std::atomic<KeptTool> tool{KeptTool::kYtdlp};
  std::atomic<std::uint64_t> received{0};
  std::atomic<std::uint64_t> total{0};  // 0 when not known
  std::atomic<bool> cancel{false};
};

struct ToolUpdateOutcome {
  InstallResult ytdlp;
  InstallResult deno;
};

ToolUpdateOutcome UpdateTools(const InstallRequest& request,
                              ToolUpdateProgress& progress,
                              const DenoRelease& deno = PinnedDeno());

// What the user is told: a line for each tool that was not made current,
// and that the copy in use stays; empty when both are current.
std::string ToolUpdateProblems(const ToolUpdateOutcome& outcome);

#endif
