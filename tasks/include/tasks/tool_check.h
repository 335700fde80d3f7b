// Keeping yt-dlp current without being asked: the daily check, at start-up
// and when an analysis fails, on a thread of its own; and the update the
// user asks for. A check shows nothing: what it did goes to the day's log.
#ifndef TASKS_TOOL_CHECK_H
#define TASKS_TOOL_CHECK_H

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "keeper/tool_update.h"

class ProgramSettings;

// ToolCheck: the daily check's thread and the user's asked update, which
// never run at once. The program owns one; it ends a running check when
// it goes. Any thread but the check's own.
class ToolCheck {
 public:
  // How yt-dlp is kept current comes from settings, which outlive it.
  explicit ToolCheck(ProgramSettings& settings) : settings_(settings) {}
  ~ToolCheck();
  ToolCheck(const ToolCheck&) = delete;
  ToolCheck& operator=(const ToolCheck&) = delete;

  // Starts the daily check through proxy when it is due and none runs.
  void StartIfDue(const ProxySettings& proxy);
  // Cancels a running check and waits for its thread.
  void Stop();
  // One update the user asked for through proxy, after any running check
  // has stopped; blocks the calling thread, which is not the GUI thread.
  ToolUpdateOutcome RunAskedUpdate(ToolUpdateProgress& progress,
                                   const ProxySettings& proxy);

 private:
  ProgramSettings& settings_;
  std::mutex mutex_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::shared_ptr<ToolUpdateProgress> progress_;
};

// The yt-dlp and Deno that run, and their versions; empty when there is
// none. Asks the programs: a worker thread's call.
struct ToolsInUse {
  std::string ytdlp;
  std::string ytdlpVersion;
  std::string deno;
  std::string denoVersion;
};
ToolsInUse FindToolsInUse();
// Two lines for the settings: "2025.12.01 in /path/yt-dlp", "not found".
std::string DescribeTool(const std::string& path, const std::string& version);

// Whether a failed analysis should offer the current yt-dlp: the user
// chose none with CLIP_YTDLP, and the one in use is missing or old.
bool ShouldOfferCurrentYtdlp();

#endif
