/*
 * Starts programs with CreateProcessW and finds them with SearchPathW. RunChild puts the child
 * into a job and gives each output pipe a thread that runs ReadLines; the lines cross a LineQueue,
 * so onLine is called only on the calling thread. When the child has ended or is to stop, the job
 * is terminated. That closes the pipes, ends both readers and lets the last drain finish before
 * they are joined. StartDetached uses neither job nor pipes and does not wait.
 */
#include <windows.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/child_process.h"
#include "windows_text.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// One argument quoted the way the C run-time splits a command line.
std::wstring QuoteArgument(const std::wstring& argument) {
  // An empty argument needs quotes too, or it would vanish from the command line.
  if (!argument.empty() &&
      argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      // Backslashes are special only before a quote, where each has to be doubled and one more
      // escapes the quote: two backslashes and a quote become five and the quote. Before any other
      // character they are copied as they are.
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted += c;
  }
  // Backslashes at the end stand before the closing quote and are doubled, or the last one would
  // escape it and the next argument would run into this one.
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

std::wstring CommandLine(const ChildCommand& command) {
  std::wstring line = QuoteArgument(Wide(command.program));
  for (const std::string& argument : command.arguments) {
    line += L' ' + QuoteArgument(Wide(argument));
  }
  return line;
}

// The program's environment with the command's variables set over it, as
// the block that CreateProcessW takes.
std::wstring EnvironmentBlock(const ChildCommand& command) {
  std::wstring block;
  wchar_t* current = GetEnvironmentStringsW();
  // The block is a row of texts that each end in a null, with an empty text after the last.
  for (const wchar_t* entry = current; entry != nullptr && *entry != L'\0';
       entry += wcslen(entry) + 1) {
    const std::wstring text = entry;
    // The search starts at 1 because Windows keeps entries such as "=C:=C:\Work", whose names
    // begin with the equals sign.
    const std::wstring name = text.substr(0, text.find(L'=', 1));
    bool replaced = false;
    for (const auto& [key, value] : command.environment) {
      // Variable names ignore case on Windows, so a command's "PATH" replaces an inherited "Path".
      replaced = replaced || _wcsicmp(Wide(key).c_str(), name.c_str()) == 0;
    }
    if (!replaced) block += text + L'\0';
  }
  if (current != nullptr) FreeEnvironmentStringsW(current);
  for (const auto& [key, value] : command.environment) {
    block += Wide(key) + L'=' + Wide(value) + L'\0';
  }
  // The additional null ends the whole block.
  block += L'\0';
  return block;
}

// Lines from the reader threads, handed to the calling thread.
class LineQueue {
 public:
  void Push(ChildStream stream, std::string line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.emplace_back(stream, std::move(line));
    ready_.notify_one();
  }
  // Each of the two readers calls this once, after its last Push; the count of 2 is what Drain
  // takes for the end.
  void Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++closed_;
    ready_.notify_one();
  }
  // Hands out what has arrived, waiting up to waitMs for something.
  bool Drain(const ChildLineHandler& onLine, int waitMs) {
    std::deque<std::pair<ChildStream, std::string>> taken;
    bool open = true;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The condition looks at the state, so a notification sent before the wait is not lost. Once
      // both readers have closed, there is no more waiting.
      ready_.wait_for(lock, std::chrono::milliseconds(waitMs),
                      [this] { return !lines_.empty() || closed_ == 2; });
      // The lines are taken out under the lock and handed over without it, so a slow handler does
      // not block the readers.
      taken.swap(lines_);
      // Lines taken together with the end are still handed out by this call, and none can follow
      // them.
      open = closed_ < 2;
    }
    for (const auto& [stream, line] : taken) {
      if (onLine) onLine(stream, line);
    }
    return open;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::pair<ChildStream, std::string>> lines_;
  int closed_ = 0;
};

void ReadLines(HANDLE pipe, ChildStream stream, LineQueue& queue) {
  std::string pending;
  char buffer[4096];
  DWORD count = 0;
  // ReadFile fails once every write end is closed, which is the normal end here. A line cut by the
  // end of the buffer stays in pending until the next read.
  while (ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) && count > 0) {
    for (DWORD i = 0; i < count; ++i) {
      if (buffer[i] == '\n' || buffer[i] == '\r') {
        if (!pending.empty()) queue.Push(stream, pending);
        pending.clear();
      } else {
        pending += buffer[i];
      }
    }
  }
  if (!pending.empty()) queue.Push(stream, pending);
  queue.Close();
}

struct Handle {
  HANDLE value = nullptr;
  ~Handle() { Reset(); }
  void Reset() {
    // Both values count as no handle, since CreateFileW reports failure with INVALID_HANDLE_VALUE
    // and other calls with null.
    if (value != nullptr && value != INVALID_HANDLE_VALUE) CloseHandle(value);
    value = nullptr;
  }
};

}  // namespace

ChildOutcome RunChild(const ChildCommand& command,
                      const ChildLineHandler& onLine,
                      const ChildStopCheck& shouldStop,
                      std::chrono::milliseconds timeLimit) {
  ChildOutcome outcome;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle outRead, outWrite, errRead, errWrite, input;
  if (!CreatePipe(&outRead.value, &outWrite.value, &inherit, 0) ||
      !CreatePipe(&errRead.value, &errWrite.value, &inherit, 0)) {
    return outcome;
  }
  // CreatePipe made both ends inheritable; the read ends are for this process alone.
  SetHandleInformation(outRead.value, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead.value, HANDLE_FLAG_INHERIT, 0);
  input.value = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ, &inherit,
                            OPEN_EXISTING, 0, nullptr);

  // Everything the child starts belongs to the job, and ends with it.
  Handle job;
  job.value = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  // Closing the last handle to the job ends what is in it, so returning from RunChild leaves no
  // descendant in the job running.
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job.value, JobObjectExtendedLimitInformation, &limits,
                          sizeof limits);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.value;
  startup.hStdOutput = outWrite.value;
  startup.hStdError = errWrite.value;
  PROCESS_INFORMATION process{};
  // Not const, because CreateProcessW may write into the command line it is given.
  std::wstring line = CommandLine(command);
  std::wstring environment = EnvironmentBlock(command);
  const std::wstring program = Wide(command.program);
  if (!CreateProcessW(
          program.c_str(), line.data(), nullptr, nullptr, TRUE,
          CREATE_NO_WINDOW | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
          environment.data(), nullptr, &startup, &process)) {
    return outcome;
  }
  // The child was created suspended, so it joins the job before it runs. Otherwise a process that
  // it started at once could stay outside the job.
  AssignProcessToJobObject(job.value, process.hProcess);
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  Handle child;
  child.value = process.hProcess;
  // While this process held the write ends, the readers would never see the end and the joins
  // below would not return.
  outWrite.Reset();
  errWrite.Reset();
  outcome.started = true;

  LineQueue queue;
  std::thread outReader(ReadLines, outRead.value, ChildStream::kOut,
                        std::ref(queue));
  std::thread errReader(ReadLines, errRead.value, ChildStream::kErr,
                        std::ref(queue));
  const auto deadline = Clock::now() + timeLimit;
  while (WaitForSingleObject(child.value, 0) == WAIT_TIMEOUT) {
    queue.Drain(onLine, 50);
    // The deadline counts only when the limit is above zero.
    outcome.timedOut = timeLimit.count() > 0 && Clock::now() >= deadline;
    if (outcome.timedOut || (shouldStop && shouldStop())) {
      outcome.stopped = true;
      break;
    }
  }
  // The job ends the child and whatever it started; the pipes then close.
  if (!outcome.stopped) {
    WaitForSingleObject(child.value, static_cast<DWORD>(kChildGrace.count()));
  }
  // Also ends descendants that still hold a pipe after the child has exited; without this the
  // drain below could wait for them.
  TerminateJobObject(job.value, 1);
  WaitForSingleObject(child.value, static_cast<DWORD>(kChildGrace.count()));
  // Runs until both readers have closed, so the joins have next to nothing to wait for.
  while (queue.Drain(onLine, 50)) {
  }
  outReader.join();
  errReader.join();
  queue.Drain(onLine, 0);
  DWORD code = 0;
  // After a stop the code would be the 1 given to TerminateJobObject and not the child's own, so
  // the outcome keeps its initial value.
  if (!outcome.stopped && GetExitCodeProcess(child.value, &code)) {
    outcome.exitCode = static_cast<int>(code);
  }
  return outcome;
}

bool StartDetached(const ChildCommand& command) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring line = CommandLine(command);
  std::wstring environment = EnvironmentBlock(command);
  const std::wstring program = Wide(command.program);
  // Outside the caller's job when it allows that (a browser's job may end
  // everything in it with the caller); inside it otherwise.
  for (const DWORD breakaway : {DWORD{CREATE_BREAKAWAY_FROM_JOB}, DWORD{0}}) {
    // A job that forbids breaking away makes the first attempt fail; the second then starts the
    // child without that flag. No handles are inherited.
    if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                       DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP |
                           CREATE_UNICODE_ENVIRONMENT | breakaway,
                       environment.data(), nullptr, &startup, &process)) {
      // Closing these handles does not end the child; it only gives up the means to wait for it.
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
      return true;
    }
  }
  return false;
}

std::string FindProgram(const std::string& name) {
  if (name.empty()) return "";
  const std::wstring wide = Wide(name);
  wchar_t found[MAX_PATH];
  // The name is tried with ".exe" first and then as it stands. SearchPathW adds the extension only
  // to a name that has none.
  for (const wchar_t* extension :
       {L".exe", static_cast<const wchar_t*>(nullptr)}) {
    if (SearchPathW(nullptr, wide.c_str(), extension, MAX_PATH, found,
                    nullptr) > 0) {
      return Utf8(found);
    }
  }
  return "";
}

}  // namespace platform
