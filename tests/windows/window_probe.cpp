// The Windows program's main window as the system sees it, under Wine:
// started by a probe of the same build (argv[1]), its edges answer the
// system's hit test, a drag on an edge or the title goes through the
// system's own size and move loops (the ones that snap), a maximize fills
// the screen's work area and a restore gives the size back, and the
// Settings window's pages are reached by the keyboard and the mouse.
#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "started_program.h"

namespace {

std::wstring programPath;

RECT RectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

int Width(const RECT& rect) {
  return rect.right - rect.left;
}
int Height(const RECT& rect) {
  return rect.bottom - rect.top;
}

void Settle() {
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
}

void Send(DWORD flags, const POINT& at = {}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  input.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN));
  SendInput(1, &input, sizeof(input));
}

int Sign(int value) {
  return (value > 0) - (value < 0);
}

// A left-button drag as a hand makes it: pressed, nudged (a move loop
// under Wine starts where the first motion leaves the pointer), moved in
// steps, let go.
void Drag(POINT from, int dx, int dy) {
  Send(MOUSEEVENTF_MOVE, from);
  Settle();
  Send(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_MOVE, from);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Send(MOUSEEVENTF_MOVE, {from.x + Sign(dx), from.y + Sign(dy)});
  constexpr int kSteps = 10;
  for (int step = 1; step <= kSteps; ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Send(MOUSEEVENTF_MOVE,
         {from.x + dx * step / kSteps, from.y + dy * step / kSteps});
  }
  Send(MOUSEEVENTF_LEFTUP | MOUSEEVENTF_MOVE, {from.x + dx, from.y + dy});
  Settle();
}

void Press(std::vector<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    inputs.push_back(input);
  }
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = *key;
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Settle();
}

LRESULT HitTest(HWND window, int x, int y) {
  return SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y));
}

RECT WorkAreaOf(HWND window) {
  MONITORINFO screen{};
  screen.cbSize = sizeof(screen);
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &screen);
  return screen.rcWork;
}

// Wine leaves a window's maximize and its size loop to the display's
// window manager, which the test's display does not run, unless the window
// is unmanaged: then Wine sizes and maximizes it itself, as Windows does.
// For the program alone, while the probe runs.
class SizedByWine {
 public:
  SizedByWine() {
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE,
                    nullptr, &key_, nullptr);
    RegSetValueExW(key_, L"Managed", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(L"N"), 2 * sizeof(wchar_t));
  }
  ~SizedByWine() {
    RegCloseKey(key_);
    RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
  }

 private:
  static constexpr const wchar_t* kKey =
      L"Software\\Wine\\AppDefaults\\clipdesk.exe\\X11 Driver";
  HKEY key_ = nullptr;
};

class WindowProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(frame_, nullptr) << "no main window";
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    list_ = started::ChildNamed(frame_, "Downloads");
    ASSERT_NE(list_, nullptr);
    // Room around the window for the drags.
    SetWindowPos(frame_, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Settle();
    start_ = RectOf(frame_);
  }
  void TearDown() override { CoUninitialize(); }

  SizedByWine sizedByWine_;
  started::Program program_{programPath};
  HWND frame_ = program_.Frame();
  HWND list_ = nullptr;
  RECT start_{};
};

TEST_F(WindowProbeTest, TheEdgesAnswerTheSystemsHitTest) {
  const RECT r = start_;
  const int midX = (r.left + r.right) / 2;
  const int midY = (r.top + r.bottom) / 2;
  const struct {
    int x, y;
    LRESULT expected;
  } cases[] = {
      {r.left + 1, midY, HTLEFT},
      {r.right - 2, midY, HTRIGHT},
      {midX, r.bottom - 2, HTBOTTOM},
      {r.left + 1, r.bottom - 2, HTBOTTOMLEFT},
      {r.right - 2, r.bottom - 2, HTBOTTOMRIGHT},
      {midX, midY, HTCLIENT},
      {r.right + 40, midY, HTNOWHERE},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(HitTest(frame_, one.x, one.y), one.expected)
        << one.x - r.left << "," << one.y - r.top;
  }
}

// Made at its size, the list is laid out without a resize.
TEST_F(WindowProbeTest, TheListsFilterAndSearchHaveRoomFromTheStart) {
  HWND search = started::ChildNamed(frame_, "Search downloads");
  HWND all = started::ChildNamed(frame_, "All (2)");
  ASSERT_NE(search, nullptr);
  ASSERT_NE(all, nullptr);
  EXPECT_GT(Width(RectOf(search)), 100);
  EXPECT_GT(Width(RectOf(all)), 20);
  EXPECT_LT(RectOf(all).bottom, RectOf(list_).top);
}

TEST_F(WindowProbeTest, EdgesDraggedResizeItAndItsList) {
  const RECT list = RectOf(list_);
  Drag({start_.right - 2, (start_.top + start_.bottom) / 2}, 150, 0);
  const RECT wider = RectOf(frame_);
  EXPECT_EQ(wider.left, start_.left);
  EXPECT_NEAR(Width(wider), Width(start_) + 150, 4);
  EXPECT_NEAR(Width(RectOf(list_)), Width(list) + 150, 4);

  // Inside the face's round corner.
  Drag({wider.left + 6, wider.bottom - 6}, -100, 120);
  const RECT grown = RectOf(frame_);
  EXPECT_NEAR(grown.left, wider.left - 100, 4);
  EXPECT_EQ(grown.right, wider.right);
  EXPECT_NEAR(Height(grown), Height(wider) + 120, 4);
  EXPECT_NEAR(Height(RectOf(list_)), Height(list) + 120, 4);

  // Never smaller than its face.
  Drag({grown.right - 6, grown.bottom - 6}, -600, -500);
  EXPECT_EQ(Width(RectOf(frame_)), Width(start_));
  EXPECT_EQ(Height(RectOf(frame_)), Height(start_));
}

TEST_F(WindowProbeTest, TheTitleDraggedMovesIt) {
  // On the title's words, left of the title bar's buttons.
  Drag({start_.left + 120, start_.top + 12}, 90, 70);
  const RECT moved = RectOf(frame_);
  EXPECT_NEAR(moved.left, start_.left + 90, 4);
  EXPECT_NEAR(moved.top, start_.top + 70, 4);
  EXPECT_EQ(Width(moved), Width(start_));
}

TEST_F(WindowProbeTest, MaximizedItFillsTheWorkAreaAndRestores) {
  const RECT list = RectOf(list_);
  SendMessageW(frame_, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Settle();
  EXPECT_TRUE(IsZoomed(frame_));
  const RECT full = RectOf(frame_);
  const RECT work = WorkAreaOf(frame_);
  EXPECT_EQ(full.left, work.left);
  EXPECT_EQ(full.top, work.top);
  EXPECT_EQ(full.right, work.right);
  EXPECT_EQ(full.bottom, work.bottom);
  EXPECT_GT(Height(RectOf(list_)), Height(list) + 100);
  HWND close = started::ChildNamed(frame_, "Close");
  ASSERT_NE(close, nullptr);
  EXPECT_GT(RectOf(close).right, full.right - 40);
  // Maximized, its edges resize nothing.
  EXPECT_EQ(HitTest(frame_, full.right - 2, full.bottom - 2), HTCLIENT);
  // The name of the title bar's button follows.
  EXPECT_NE(started::ChildNamed(frame_, "Restore"), nullptr);

  SendMessageW(frame_, WM_SYSCOMMAND, SC_RESTORE, 0);
  Settle();
  EXPECT_FALSE(IsZoomed(frame_));
  const RECT back = RectOf(frame_);
  EXPECT_EQ(back.left, start_.left);
  EXPECT_EQ(back.top, start_.top);
  EXPECT_EQ(Width(back), Width(start_));
  EXPECT_EQ(Height(back), Height(start_));
}

// The page shown, by the buttons only it has.
std::string PageShown(HWND settings) {
  for (HWND child : started::ShownChildren(settings)) {
    wchar_t text[64] = {};
    GetWindowTextW(child, text, 64);
    const std::wstring caption = text;
    if (caption == L"Choose...") return "Downloads";
    if (caption == L"Update now") return "yt-dlp";
    if (caption == L"Connect browsers") return "Browsers";
    if (caption == L"Forget downloaded videos") return "Record";
  }
  return "another";
}

TEST_F(WindowProbeTest, SettingsPagesAreReachedByKeysAndMouse) {
  IAccessible* gear =
      started::AccessibleOf(started::ChildNamed(frame_, "Settings"));
  ASSERT_NE(gear, nullptr);
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  EXPECT_EQ(gear->accDoDefaultAction(self), S_OK);
  gear->Release();
  HWND settings = started::WaitForWindow(L"Settings");
  ASSERT_NE(settings, nullptr);
  Settle();
  HWND pages = FindWindowExW(settings, nullptr, L"LISTBOX", nullptr);
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(SendMessageW(pages, LB_GETCOUNT, 0, 0), 7);
  EXPECT_EQ(PageShown(settings), "Downloads");

  SetForegroundWindow(settings);
  Press({VK_CONTROL, VK_TAB});
  Press({VK_CONTROL, VK_TAB});
  EXPECT_EQ(SendMessageW(pages, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(PageShown(settings), "yt-dlp");
  Press({VK_CONTROL, VK_SHIFT, VK_TAB});
  Press({VK_CONTROL, VK_SHIFT, VK_TAB});
  EXPECT_EQ(PageShown(settings), "Downloads");

  RECT item{};
  SendMessageW(pages, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&item));
  POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(pages, &at);
  Send(MOUSEEVENTF_MOVE, at);
  Send(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_MOVE, at);
  Send(MOUSEEVENTF_LEFTUP | MOUSEEVENTF_MOVE, at);
  Settle();
  EXPECT_EQ(PageShown(settings), "Record");
  Press({VK_UP});
  Press({VK_UP});
  EXPECT_EQ(PageShown(settings), "Browsers");
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    fprintf(stderr, "usage: window_probe PROGRAM\n");
    return 2;
  }
  programPath = started::WindowsPath(argv[1]);
  return RUN_ALL_TESTS();
}
