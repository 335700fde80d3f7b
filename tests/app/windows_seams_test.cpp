// The Windows side of the program's seams, with the system's own calls
// (under Wine in the suite): the clipboard's format listener and what a
// password manager sets beside a secret, the power calls that ask, and
// the thread's execution state while the computer is kept awake.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/clipboard_watch.h"
#include "core/power_control.h"
#include "wait_for.h"

namespace {

using testsupport::WaitFor;

HGLOBAL GlobalCopy(const void* data, std::size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return nullptr;
  std::memcpy(GlobalLock(memory), data, size);
  GlobalUnlock(memory);
  return memory;
}

// A copy as another program makes it: the text, and beside it what a
// password manager adds.
struct Marks {
  bool excluded = false;
  const DWORD* history = nullptr;
};

void Copy(const std::wstring& text, const Marks& marks = {}) {
  ASSERT_TRUE(WaitFor("the clipboard opens",
                      [] { return OpenClipboard(nullptr) != 0; }));
  EmptyClipboard();
  SetClipboardData(
      CF_UNICODETEXT,
      GlobalCopy(text.c_str(), (text.size() + 1) * sizeof(wchar_t)));
  if (marks.excluded) {
    const char nothing = 0;
    SetClipboardData(RegisterClipboardFormatW(
                         L"ExcludeClipboardContentFromMonitorProcessing"),
                     GlobalCopy(&nothing, 1));
  }
  if (marks.history != nullptr) {
    SetClipboardData(RegisterClipboardFormatW(L"CanIncludeInClipboardHistory"),
                     GlobalCopy(marks.history, sizeof(DWORD)));
  }
  CloseClipboard();
}

void TurnMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Copies are told in turn: one told after the others shows that they
// were not.
TEST(WindowsClipboardWatch, ReadsCopiesButNotThoseMarkedSecret) {
  std::vector<wxString> copied;
  const std::unique_ptr<ClipboardWatch> watch = WatchSystemClipboard(
      [&](const wxString& text) { copied.push_back(text); });
  ASSERT_NE(watch, nullptr);
  const auto toldFor = [&](std::size_t count) {
    return WaitFor("copy " + std::to_string(count), [&] {
      TurnMessages();
      return copied.size() >= count;
    });
  };
  Copy(L"https://media.example.com/first.mp4");
  ASSERT_TRUE(toldFor(1));
  EXPECT_EQ(copied.back(), "https://media.example.com/first.mp4");

  const DWORD no = 0;
  const DWORD yes = 1;
  // The clipboard is read as it is when its update is handled: each
  // copy's update is handled before the next copy.
  Copy(L"secret one", {true, nullptr});
  TurnMessages();
  Copy(L"secret two", {false, &no});
  TurnMessages();
  Copy(L"https://media.example.com/kept.mp4", {false, &yes});
  ASSERT_TRUE(toldFor(2));
  EXPECT_EQ(copied.back(), "https://media.example.com/kept.mp4");
  TurnMessages();
  EXPECT_EQ(copied.size(), 2u);
}

TEST(WindowsClipboardWatch, AnEndedWatchTellsNothing) {
  std::vector<wxString> copied;
  WatchSystemClipboard([&](const wxString& text) {
    copied.push_back(text);
  }).reset();
  std::vector<wxString> later;
  const std::unique_ptr<ClipboardWatch> watch = WatchSystemClipboard(
      [&](const wxString& text) { later.push_back(text); });
  Copy(L"https://media.example.com/after.mp4");
  ASSERT_TRUE(WaitFor("the later watch told", [&] {
    TurnMessages();
    return !later.empty();
  }));
  EXPECT_TRUE(copied.empty());
}

// The questions are asked of the system (sleep and hibernation may be
// off, shutting down always asks nothing); keeping awake sets the
// thread's execution state and gives it back.
TEST(WindowsPower, AsksTheSystemAndKeepsTheThreadAwake) {
  const std::unique_ptr<PowerControl> power = SystemPowerControl();
  for (const PowerAction action :
       {PowerAction::kSleep, PowerAction::kHibernate}) {
    const PowerChoice choice = power->Can(action);
    EXPECT_EQ(choice.available, choice.reason.empty());
  }
  EXPECT_TRUE(power->Can(PowerAction::kShutDown).available);

  // Reading the state sets it: each read sets it back.
  const auto stateNow = [] {
    const EXECUTION_STATE state = SetThreadExecutionState(ES_CONTINUOUS);
    SetThreadExecutionState(state);
    return state;
  };
  power->KeepAwake(true);
  EXPECT_EQ(stateNow(), ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
  power->KeepAwake(false);
  EXPECT_EQ(stateNow() & ES_SYSTEM_REQUIRED, 0u);
}

}  // namespace
