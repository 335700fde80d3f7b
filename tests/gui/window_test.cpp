// Shaped windows, labels and dragging with real mouse input.
#include <wx/image.h>
#include <wx/settings.h>

#include "gui_test_support.h"
#include "window/base/my_static_text.h"
#include "window/base/window_shape.h"
#include "window/base/zl_button.h"
#include "window/base/zl_dazzle_frame.h"
#include "window/base/zl_title_label.h"
#include "window/base/zq_round_dialog.h"

namespace {

using guitest::FrameTest;
using guitest::Mouse;
using guitest::Settle;
using guitest::Solid;
using guitest::WaitFor;

// A picture whose left quarter is black: outside the shape.
wxBitmap* WithBlackEdge(int width, int height) {
  // The caller gets a new bitmap. The black part is width / 4 columns: for a width of 200 those
  // are columns 0 to 49.
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), 90, 120, 160);
  image.SetRGB(wxRect(0, 0, width / 4, height), 0, 0, 0);
  return new wxBitmap(image);
}

class WindowTest : public FrameTest {
 protected:
  Mouse mouse_;
};

// Drags the window by its label and expects it to follow the pointer exactly, then to stay put
// once the button is up.
TEST_F(WindowTest, TitleLabelDragMovesItsWindowByTheMouseMovement) {
  wxBitmap* background = Solid(500, 400, wxColour(60, 70, 80));
  auto* label = new ZlTitleLabel(
      background, "Drag me", frame_, wxID_ANY, wxPoint(40, 40),
      wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), *wxWHITE);
  // Names the window that a drag moves; the next test leaves this out and expects no capture.
  label->SetTopWindow(frame_);
  // No size was given, so the label takes that of its text.
  EXPECT_EQ(label->GetSize(), label->GetTextExtent("Drag me"));

  const wxPoint before = frame_->GetPosition();
  const wxPoint start = label->ClientToScreen(wxPoint(5, 5));
  mouse_.MoveToScreen(start);
  mouse_.Press();
  // Two steps, both measured from the start: the window must end 30 and 10 further. Adding up the
  // distances from the start would give 45 and 15.
  mouse_.MoveToScreen(start + wxPoint(15, 5));
  mouse_.MoveToScreen(start + wxPoint(30, 10));
  mouse_.Release();
  // The window manager moves the window in its own time, so the test waits for a first change and
  // then settles before it compares the final position.
  ASSERT_TRUE(WaitFor("frame_->GetPosition() != before",
                      [&] { return frame_->GetPosition() != before; }));
  Settle();
  EXPECT_EQ(frame_->GetPosition(), before + wxPoint(30, 10));
  EXPECT_FALSE(label->HasCapture());

  const wxPoint after = frame_->GetPosition();
  mouse_.MoveToScreen(wxGetMousePosition() + wxPoint(25, 25));
  EXPECT_EQ(frame_->GetPosition(), after);
  // The label was made with this background, so it has to go before the bitmap is deleted.
  frame_->DestroyChildren();
  delete background;
}

// With no window to drag, a press must leave the mouse free, and moving with the button down must
// not shift the frame.
TEST_F(WindowTest, TextWithoutDragWindowCapturesNothing) {
  auto* text = new MyStaticText;
  text->Create(frame_, wxID_ANY, "Caption",
               wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), nullptr,
               wxPoint(20, 20), wxSize(100, 20));
  const wxPoint before = frame_->GetPosition();
  mouse_.MoveTo(text, wxPoint(5, 5));
  mouse_.Press();
  EXPECT_FALSE(text->HasCapture());
  mouse_.MoveTo(text, wxPoint(40, 15));
  mouse_.Release();
  EXPECT_EQ(frame_->GetPosition(), before);
}

TEST_F(WindowTest, RoundDialogSizeCloseButtonAndCaptionBand) {
  auto* dialog = new ZqRoundDialog(
      Solid(400, 300, wxColour(60, 90, 130)), Solid(20, 20, *wxRED),
      Solid(20, 20, *wxGREEN), Solid(20, 20, *wxBLUE), frame_, wxID_ANY,
      "Dialog", wxPoint(150, 150));
  dialog->Show();
  ASSERT_TRUE(WaitFor("dialog->IsShownOnScreen()",
                      [dialog] { return dialog->IsShownOnScreen(); }));
  Settle();
  EXPECT_EQ(dialog->GetSize(), wxSize(400, 300));
  // A button 20 wide at x = 370 in a dialog 400 wide leaves 10 pixels to its right.
  EXPECT_EQ(dialog->GetCloseButton()->GetPosition(), wxPoint(370, 2));

  // A press 26 pixels down starts no drag; at 25 it does.
  wxPoint before = dialog->GetPosition();
  mouse_.MoveTo(dialog, wxPoint(200, 26));
  mouse_.Press();
  mouse_.MoveTo(dialog, wxPoint(220, 46));
  mouse_.Release();
  EXPECT_EQ(dialog->GetPosition(), before);

  // The first drag moved nothing, so before still holds the position to compare with, and the
  // dialog must end exactly 20 further each way.
  const wxPoint start = dialog->ClientToScreen(wxPoint(200, 25));
  mouse_.MoveToScreen(start);
  mouse_.Press();
  mouse_.MoveToScreen(start + wxPoint(10, 5));
  mouse_.MoveToScreen(start + wxPoint(20, 20));
  mouse_.Release();
  ASSERT_TRUE(WaitFor("dialog->GetPosition() != before",
                      [&] { return dialog->GetPosition() != before; }));
  Settle();
  EXPECT_EQ(dialog->GetPosition(), before + wxPoint(20, 20));
  // Destroy puts off the deletion of a top-level window; settling lets it happen while the frame
  // still exists.
  dialog->Destroy();
  Settle();
}

TEST_F(WindowTest, ModalRoundDialogEndsWith101OnClose) {
  ZqRoundDialog dialog(Solid(300, 200, wxColour(60, 90, 130)),
                       Solid(20, 20, *wxRED), Solid(20, 20, *wxGREEN),
                       Solid(20, 20, *wxBLUE), frame_, wxID_ANY, "Modal",
                       wxPoint(120, 120));
  ZlButton* close = dialog.GetCloseButton();
  // ShowModal blocks, so the click is queued first and runs inside the modal loop. The lambda's
  // references stay valid because ShowModal returns only after the click has closed the dialog.
  dialog.CallAfter([&] {
    WaitFor("close->IsShownOnScreen()",
            [&] { return close->IsShownOnScreen(); });
    Settle();
    mouse_.Click(close, wxPoint(10, 10));
  });
  // A modal dialog lives on the stack here, so closing it must end the loop with the button's id
  // and must not delete the object.
  EXPECT_EQ(dialog.ShowModal(), ZqRoundDialog::kCloseButtonId);
}

TEST_F(WindowTest, ModelessRoundDialogIsDestroyedByClose) {
  // On the heap, unlike the modal one, because closing it destroys it. The id 55 serves to look
  // for it afterwards, when the pointer may no longer be used.
  auto* dialog = new ZqRoundDialog(
      Solid(300, 200, wxColour(60, 90, 130)), Solid(20, 20, *wxRED),
      Solid(20, 20, *wxGREEN), Solid(20, 20, *wxBLUE), frame_, 55, "Modeless",
      wxPoint(120, 120));
  dialog->Show();
  ASSERT_TRUE(WaitFor("dialog->IsShownOnScreen()",
                      [dialog] { return dialog->IsShownOnScreen(); }));
  Settle();
  mouse_.Click(dialog->GetCloseButton(), wxPoint(10, 10));
  EXPECT_TRUE(WaitFor("frame_->FindWindow(55) == nullptr",
                      [this] { return frame_->FindWindow(55) == nullptr; }));
}

TEST_F(WindowTest, MaskColourLiesOutsideTheShape) {
  std::unique_ptr<wxBitmap> picture(WithBlackEdge(200, 100));
  const wxRegion shape = ShapeOf(*picture);
  EXPECT_EQ(shape.Contains(10, 50), wxOutRegion);
  // The border of the black quarter: 200 / 4 = 50, so column 49 is outside and column 50 is
  // inside.
  EXPECT_EQ(shape.Contains(49, 50), wxOutRegion);
  EXPECT_EQ(shape.Contains(50, 50), wxInRegion);
  EXPECT_EQ(shape.Contains(199, 99), wxInRegion);

  // A click on the black part reaches the window below.
  int framePresses = 0;
  frame_->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
    ++framePresses;
    // Lets the frame handle the press as usual besides counting it.
    event.Skip();
  });
  auto* dazzle = new ZLDazzleFrame;
  // Must come before Create, which fails without a mask.
  dazzle->SetMask(WithBlackEdge(200, 100));
  ASSERT_TRUE(dazzle->Create(nullptr, wxID_ANY, "shaped", wxPoint(150, 150)));
  int shapedPresses = 0;
  dazzle->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++shapedPresses; });
  dazzle->Show();
  ASSERT_TRUE(WaitFor("dazzle->IsShownOnScreen()",
                      [dazzle] { return dazzle->IsShownOnScreen(); }));
  Settle(300);
  // Column 10 is black, so the press must pass through to the frame, which has to lie under that
  // point. Column 150 below belongs to the shape.
  mouse_.Click(dazzle, wxPoint(10, 50));
  EXPECT_EQ(shapedPresses, 0);
  EXPECT_EQ(framePresses, 1);
  mouse_.Click(dazzle, wxPoint(150, 50));
  EXPECT_EQ(shapedPresses, 1);
  dazzle->Destroy();
  Settle();
}

// Both classes can be constructed without a picture, but Create must then return false and raise
// one assertion each, compared here in the order of the calls.
TEST_F(WindowTest, ShapedWindowsNeedTheirPicture) {
  guitest::ExpectAssertions expected;
  ZLDazzleFrame frame;
  EXPECT_FALSE(frame.Create(nullptr, wxID_ANY, "no mask"));
  ZqRoundDialog dialog;
  EXPECT_FALSE(dialog.Create(nullptr, wxID_ANY, "no background"));
  EXPECT_EQ(expected.Seen(),
            (std::vector<wxString>{"mask != NULL", "background != NULL"}));
}

}  // namespace
