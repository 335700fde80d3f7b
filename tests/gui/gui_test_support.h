// Shared pieces of the window tests: waiting for a condition while the
// event loop runs, real mouse input, reading pixels off the screen, and
// solid test pictures.
#ifndef CLIP_GUI_TEST_SUPPORT_H
#define CLIP_GUI_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <functional>
#include <vector>

#include "wait_for.h"

namespace guitest {

using testsupport::WaitFor;
// Waits until the window is on the screen and painted.
bool ShownOnScreen(wxWindow* window);
// Lets pending events and repaints happen.
void Settle(int ms = 150);

// While it lives, copies made on the display by other programs are left
// as they are; at its end the clipboard is taken from them and emptied,
// so that a later test (a New Task that takes the clipboard's address)
// finds nothing copied.
class ClipboardEmptiedAfter {
 public:
  ClipboardEmptiedAfter() = default;
  ~ClipboardEmptiedAfter();
  ClipboardEmptiedAfter(const ClipboardEmptiedAfter&) = delete;
  ClipboardEmptiedAfter& operator=(const ClipboardEmptiedAfter&) = delete;
};

// A picture of one colour, optionally with a frame of another colour.
wxBitmap* Solid(int width, int height, const wxColour& colour);
// The colour of a screen pixel.
wxColour ScreenPixel(const wxPoint& screenPoint);
wxColour WindowPixel(wxWindow* window, const wxPoint& clientPoint);

// Real X input through the XTest extension.
class Mouse {
 public:
  void MoveTo(wxWindow* window, const wxPoint& clientPoint);
  void MoveToScreen(const wxPoint& screenPoint);
  void Press();
  void Release();
  void Click(wxWindow* window, const wxPoint& clientPoint);
  void ClickCentre(wxWindow* window);
  void ControlClick(wxWindow* window, const wxPoint& clientPoint);

 private:
  wxUIActionSimulator simulator_;
};

// A plain frame at a known place to put widgets on.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  wxFrame* frame_ = nullptr;
};

bool SameColour(const wxColour& a, const wxColour& b, int tolerance = 8);

// While one lives, failed assertions of the toolkit are recorded instead of
// failing the test.
class ExpectAssertions {
 public:
  ExpectAssertions();
  ~ExpectAssertions();
  const std::vector<wxString>& Seen() const;
};

// Called by the test application for every failed assertion.
void ReportAssertion(const char* file, int line, const wxString& condition);

}  // namespace guitest

#endif
