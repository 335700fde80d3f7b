/*
 * Gives window tests real pointer input, waits that keep the event loop running, and pixels read
 * from the screen. Mouse actions end in Settle(), so the events they cause can be handled before
 * the test goes on. Toolkit assertions arrive at ReportAssertion(), which records them or fails
 * the test depending on a flag that ExpectAssertions switches. FrameTest supplies the window that
 * the other pieces act on.
 */
#include "gui_test_support.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdlib>

#include "screen_pixels.h"

namespace guitest {
namespace {

// A flag and not a count, so just one ExpectAssertions may live at a time.
bool expecting = false;
std::vector<wxString> seen;

}  // namespace

ExpectAssertions::ExpectAssertions() {
  expecting = true;
  // Assertions recorded for an earlier object must not show up in this one.
  seen.clear();
}

ExpectAssertions::~ExpectAssertions() {
  expecting = false;
}

const std::vector<wxString>& ExpectAssertions::Seen() const {
  return seen;
}

void ReportAssertion(const char* file, int line, const wxString& condition) {
  if (expecting) {
    seen.push_back(condition);
    return;
  }
  ADD_FAILURE_AT(file, line) << "assertion: " << condition;
}

bool ShownOnScreen(wxWindow* window) {
  const bool shown = WaitFor("window->IsShownOnScreen()",
                             [window] { return window->IsShownOnScreen(); });
  // A window can count as shown before its first paint, so painting gets extra time, even after a
  // failed wait.
  Settle(300);
  return shown;
}

void Settle(int ms) {
  wxStopWatch watch;
  while (watch.Time() < ms) {
    // Passing true lets this be called from inside another yield without an assertion.
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
}

ClipboardEmptiedAfter::~ClipboardEmptiedAfter() {
  wxClipboardLocker locker;
  // Another program may hold the clipboard; it is then left as it is.
  if (!locker) return;
  wxTheClipboard->SetData(new wxTextDataObject(wxString()));
  wxTheClipboard->Clear();
}

// The caller owns the returned bitmap. Each pixel gets full alpha, so the picture has an alpha
// channel yet is opaque.
wxBitmap* Solid(int width, int height, const wxColour& colour) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(),
               colour.Blue());
  image.InitAlpha();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.SetAlpha(x, y, 255);
  }
  return new wxBitmap(image);
}

// The X server's own pixel: the toolkit's screen reading may answer with
// what it read before.
wxColour ScreenPixel(const wxPoint& screenPoint) {
  // Toolkit points are scaled to device pixels: at a scale of 2, (10, 20) is read at (20, 40).
  const double scale = wxDisplay().GetScaleFactor();
  const wxImage one = ScreenPixels(
      wxRect(wxPoint(static_cast<int>(std::lround(screenPoint.x * scale)),
                     static_cast<int>(std::lround(screenPoint.y * scale))),
             wxSize(1, 1)));
  if (!one.IsOk()) return wxColour();
  return wxColour(one.GetRed(0, 0), one.GetGreen(0, 0), one.GetBlue(0, 0));
}

wxColour WindowPixel(wxWindow* window, const wxPoint& clientPoint) {
  return ScreenPixel(window->ClientToScreen(clientPoint));
}

// The limit is inclusive and holds for each channel by itself: with 8, 200 matches 208 but not
// 209. Alpha is not compared.
bool SameColour(const wxColour& a, const wxColour& b, int tolerance) {
  return std::abs(a.Red() - b.Red()) <= tolerance &&
         std::abs(a.Green() - b.Green()) <= tolerance &&
         std::abs(a.Blue() - b.Blue()) <= tolerance;
}

void Mouse::MoveTo(wxWindow* window, const wxPoint& clientPoint) {
  MoveToScreen(window->ClientToScreen(clientPoint));
}

void Mouse::MoveToScreen(const wxPoint& screenPoint) {
  simulator_.MouseMove(screenPoint);
  Settle(80);
}

// Presses closer than the double-click time would become double clicks.
void Mouse::Press() {
  // Static, so the gap is kept across Mouse objects and tests. A press 200 ms after the last one
  // first waits another 400.
  static wxStopWatch sinceLastPress;
  static bool pressedBefore = false;
  if (pressedBefore && sinceLastPress.Time() < 600) {
    Settle(600 - sinceLastPress.Time());
  }
  pressedBefore = true;
  sinceLastPress.Start();
  simulator_.MouseDown();
  Settle(80);
}

void Mouse::Release() {
  simulator_.MouseUp();
  Settle(80);
}

void Mouse::Click(wxWindow* window, const wxPoint& clientPoint) {
  MoveTo(window, clientPoint);
  Press();
  Release();
}

void Mouse::ClickCentre(wxWindow* window) {
  Click(window, wxPoint(window->GetSize().x / 2, window->GetSize().y / 2));
}

void Mouse::ControlClick(wxWindow* window, const wxPoint& clientPoint) {
  MoveTo(window, clientPoint);
  // Control goes down before the press and up after the release, with time between, so the click
  // is seen with the key held.
  simulator_.KeyDown(WXK_CONTROL);
  Settle(50);
  Press();
  Release();
  simulator_.KeyUp(WXK_CONTROL);
  Settle(50);
}

void FrameTest::SetUp() {
  frame_ = new wxFrame(nullptr, wxID_ANY, "test", wxPoint(100, 100),
                       wxSize(500, 400), wxBORDER_NONE);
  frame_->SetBackgroundColour(wxColour(200, 200, 200));
  frame_->Show();
  ASSERT_TRUE(WaitFor("frame_->IsShownOnScreen()",
                      [this] { return frame_->IsShownOnScreen(); }));
  Settle();
}

void FrameTest::TearDown() {
  // A frame's Destroy() is deferred to the event loop; settling lets the deletion happen before
  // the next test.
  frame_->Destroy();
  Settle(50);
}

}  // namespace guitest
