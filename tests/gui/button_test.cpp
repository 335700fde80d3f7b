// The skinned buttons driven by real mouse input: state machines, clicks
// and the pictures on screen.
#include <wx/uiaction.h>

#include <memory>

#include "gui_test_support.h"
#include "window/base/dh_bitmap_button.h"
#include "window/base/theme_palette.h"
#include "window/base/zl_button.h"
#include "window/base/zl_decoration_button.h"
#include "window/base/zq_button.h"
#include "window/base/zq_button_group.h"

namespace {

using guitest::FrameTest;
using guitest::Mouse;
using guitest::SameColour;
using guitest::Solid;
using guitest::WindowPixel;
using testsupport::WaitFor;

// kPurple fills only the shared background picture, so a red pixel read from the screen must come
// from a button's own picture.
const wxColour kRed(220, 30, 30), kGreen(30, 200, 30), kBlue(30, 30, 220),
    kYellow(230, 220, 30), kGrey(200, 200, 200), kPurple(150, 40, 160);

// The bound handler keeps a pointer to this counter, so the counter must stay in place for as long
// as the window can still send clicks.
struct ClickCounter {
  int clicks = 0;
  // The handler does not call Skip, so a counted click ends here and does not go on to the parent
  // frame.
  void Attach(wxWindow* window) {
    window->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++clicks; });
  }
};

class ButtonTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    background_ = Solid(500, 400, kPurple);
  }
  // The base class is torn down first, so the background handed to the buttons by pointer still
  // exists while that runs.
  void TearDown() override {
    FrameTest::TearDown();
    delete background_;
  }
  wxBitmap* background_ = nullptr;
  Mouse mouse_;
};

TEST_F(ButtonTest, ZlButtonClicksOnlyWhenReleasedInside) {
  wxBitmap* current = Solid(40, 30, kGreen);
  wxBitmap* pressed = Solid(40, 30, kBlue);
  // No size is passed: the button takes 40 by 30 from its picture and covers x 50 to 89 and y 50
  // to 79 of the frame.
  auto* button = new ZlButton(background_, Solid(40, 30, kRed), current,
                              pressed, frame_, 7, wxPoint(50, 50));
  ClickCounter counter;
  counter.Attach(button);
  EXPECT_EQ(button->GetSize(), wxSize(40, 30));
  EXPECT_EQ(button->GetStatePicture(), nullptr);

  mouse_.MoveTo(button, wxPoint(4, 4));
  EXPECT_EQ(button->GetState(), ZlButton::kCurrent);
  EXPECT_EQ(button->GetStatePicture(), current);
  mouse_.Press();
  EXPECT_EQ(button->GetState(), ZlButton::kPressed);
  EXPECT_EQ(button->GetStatePicture(), pressed);
  mouse_.Release();
  EXPECT_EQ(counter.clicks, 1);
  // The pointer is still over the button, yet a release inside leaves kReleased, not kCurrent, and
  // no state picture.
  EXPECT_EQ(button->GetState(), ZlButton::kReleased);
  EXPECT_EQ(button->GetStatePicture(), nullptr);

  // The pointer has not moved since the last release, so this press lands inside. The release at
  // (300, 300) is outside: the count stays 1 and the state falls back to kNormal.
  mouse_.Press();
  mouse_.MoveTo(frame_, wxPoint(300, 300));
  mouse_.Release();
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(button->GetState(), ZlButton::kNormal);
  EXPECT_EQ(button->GetStatePicture(), nullptr);
}

TEST_F(ButtonTest, ZlButtonPaintsItsPictureOverTheParentsPiece) {
  new ZlButton(background_, Solid(40, 30, kRed), nullptr, nullptr, frame_,
               wxID_ANY, wxPoint(50, 50));
  mouse_.MoveTo(frame_, wxPoint(300, 300));
  guitest::Settle();
  // (70, 65) is the button's centre: 50 + 40/2 and 50 + 30/2.
  EXPECT_TRUE(SameColour(WindowPixel(frame_, wxPoint(70, 65)), kRed))
      << WindowPixel(frame_, wxPoint(70, 65)).GetAsString();
}

TEST_F(ButtonTest, ZlButtonShowsItsFocusPictureOnlyWithoutTheMouse) {
  wxBitmap* current = Solid(40, 30, kGreen);
  wxBitmap* focus = Solid(40, 30, kYellow);
  auto* button =
      new ZlButton(background_, Solid(40, 30, kRed), current, nullptr, frame_,
                   wxID_ANY, wxPoint(50, 50), focus);
  // The mouse must be off the button first, because the picture for the mouse wins over the one
  // for focus, as the last check shows.
  mouse_.MoveTo(frame_, wxPoint(300, 300));
  button->SetFocus();
  ASSERT_TRUE(
      WaitFor("button->HasFocus()", [button] { return button->HasFocus(); }));
  EXPECT_EQ(button->GetStatePicture(), focus);
  mouse_.MoveTo(button, wxPoint(4, 4));
  EXPECT_EQ(button->GetStatePicture(), current);
}

TEST_F(ButtonTest, ZlButtonWithoutPictureIsNotCreated) {
  // Must exist before the constructor runs, since the assertion it records is raised in there.
  guitest::ExpectAssertions expected;
  auto* button = new ZlButton(background_, nullptr, nullptr, nullptr, frame_,
                              wxID_ANY, wxPoint(0, 0));
  EXPECT_EQ(button->GetParent(), nullptr);
  EXPECT_EQ(expected.Seen(), std::vector<wxString>{"normal != NULL"});
  // Without a parent no window will delete this button, so the test does it.
  delete button;
}

TEST_F(ButtonTest, DhBitmapButtonStates) {
  auto* button = new DhBitmapButton(frame_, 9, wxPoint(60, 60), wxSize(40, 30),
                                    wxBORDER_NONE);
  wxBitmap* normal = Solid(40, 30, kRed);
  wxBitmap* pressed = Solid(40, 30, kBlue);
  button->SetNormalBitmap(normal)->SetPressedBitmap(pressed);
  // The same picture serves as normal and disabled, which is why the disabled button below still
  // reports normal.
  button->SetDisabledBitmap(normal);
  button->SetBackgroundColour(kGrey);
  ClickCounter counter;
  counter.Attach(button);

  // No hover picture: only the background and an outline.
  mouse_.MoveTo(button, wxPoint(4, 4));
  EXPECT_EQ(button->GetState(), DhBitmapButton::kCurrent);
  EXPECT_EQ(button->GetStatePicture(), nullptr);

  mouse_.Press();
  EXPECT_EQ(button->GetStatePicture(), pressed);
  mouse_.Release();
  EXPECT_EQ(counter.clicks, 1);
  // As with ZlButton, a release inside ends in kReleased, but here the state picture is the normal
  // one and not null.
  EXPECT_EQ(button->GetState(), DhBitmapButton::kReleased);
  EXPECT_EQ(button->GetStatePicture(), normal);

  button->Disable();
  EXPECT_EQ(button->GetState(), DhBitmapButton::kDisabled);
  EXPECT_EQ(button->GetStatePicture(), normal);
  // Enabling gives kNormal although the pointer never left the button, and the press that follows
  // needs no new move to reach it.
  button->Enable();
  EXPECT_EQ(button->GetState(), DhBitmapButton::kNormal);
  EXPECT_EQ(button->GetStatePicture(), normal);

  mouse_.Press();
  mouse_.MoveTo(frame_, wxPoint(300, 300));
  mouse_.Release();
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(ButtonTest, DecorationButtonOwnsASharedPictureOnce) {
  auto* button = new ZLDecorationButton;
  wxBitmap* normal = Solid(50, 20, kRed);
  wxBitmap* current = Solid(50, 20, kGreen);
  // normal is passed first and last, so two of the four roles share one bitmap, which may be freed
  // only once.
  button->SetBitmaps(normal, current, Solid(50, 20, kBlue), normal);
  ASSERT_TRUE(button->Create(frame_, 11, wxPoint(40, 40), wxBORDER_NONE));
  ClickCounter counter;
  counter.Attach(button);
  EXPECT_EQ(button->GetSize(), wxSize(50, 20));
  mouse_.MoveTo(button, wxPoint(4, 4));
  EXPECT_EQ(button->GetState(), ZLDecorationButton::kCurrent);
  EXPECT_EQ(button->GetStatePicture(), current);
  mouse_.Press();
  mouse_.Release();
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(button->GetState(), ZLDecorationButton::kReleased);
  // No check follows: freeing the shared picture twice would show as a crash or a sanitizer report
  // here.
  button->Destroy();
  guitest::Settle(50);
}

// The focused button: Space and Return press it, other keys and a
// disabled button do nothing; it shows the focus ring over its picture.
TEST_F(ButtonTest, SpaceAndReturnPressTheFocusedButton) {
  auto* button = new ZLDecorationButton;
  button->SetBitmaps(Solid(50, 20, kRed), nullptr, nullptr, nullptr);
  ASSERT_TRUE(button->Create(frame_, 12, wxPoint(40, 40), wxBORDER_NONE));
  ClickCounter counter;
  counter.Attach(button);
  mouse_.MoveTo(frame_, wxPoint(300, 300));
  button->SetFocus();
  ASSERT_TRUE(
      WaitFor("button->HasFocus()", [button] { return button->HasFocus(); }));
  // (40, 50) is on the button's left edge, at half its height, where the ring runs. The centre at
  // (65, 50) must keep the picture's red.
  EXPECT_TRUE(WaitFor("the ring drawn", [this] {
    return SameColour(WindowPixel(frame_, wxPoint(40, 50)),
                      palette::Current().accent);
  })) << WindowPixel(frame_, wxPoint(40, 50)).GetAsString();
  EXPECT_TRUE(SameColour(WindowPixel(frame_, wxPoint(65, 50)), kRed));
  wxUIActionSimulator keys;
  // clicks is the running total after each key, not the clicks of that key: Space makes 1, Return
  // 2, and "a" and Ctrl+Space leave it at 2.
  const struct {
    int key;
    int modifiers;
    int clicks;
  } presses[] = {{WXK_SPACE, wxMOD_NONE, 1},
                 {WXK_RETURN, wxMOD_NONE, 2},
                 {'a', wxMOD_NONE, 2},
                 {WXK_SPACE, wxMOD_CONTROL, 2}};
  for (const auto& press : presses) {
    keys.Char(press.key, press.modifiers);
    guitest::Settle(50);
    EXPECT_EQ(counter.clicks, press.clicks) << press.key;
  }
  button->Disable();
  // Called directly, so the button itself has to refuse while disabled, whatever the system does
  // with its key input.
  button->Press();
  EXPECT_EQ(counter.clicks, 2);
}

// Solid returns a bitmap the caller must delete. The copy shares its reference-counted data, so it
// stays valid after the original is freed.
wxBitmap SolidValue(const wxColour& colour) {
  std::unique_ptr<wxBitmap> picture(Solid(60, 20, colour));
  return *picture;
}

TEST_F(ButtonTest, RadioGroupAsksBeforeSelecting) {
  ZqButtonGroup group;
  auto* first = new ZqButton(frame_, 320, SolidValue(kRed), SolidValue(kGreen),
                             wxPoint(10, 10), wxSize(60, 20), wxBORDER_NONE);
  auto* second = new ZqButton(frame_, 321, SolidValue(kRed), SolidValue(kGreen),
                              wxPoint(10, 40), wxSize(60, 20), wxBORDER_NONE);
  first->SetSelected(true);
  group.Add(first)->Add(second);
  // first was selected before it joined the group; after this call the group reports it as index
  // 0.
  group.SyncSelection();
  EXPECT_EQ(group.GetSelectedIndex(), 0);

  int asked = 0;
  bool refuse = true;
  // The event travels up from the button to the frame, and setting its int to 0 vetoes the change:
  // the first click on second is asked about but first stays selected.
  frame_->Bind(EVT_ZQBUTTON_SELECTING, [&](wxCommandEvent& event) {
    ++asked;
    if (refuse) event.SetInt(0);
  });
  mouse_.Click(second, wxPoint(4, 4));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(group.GetSelectedIndex(), 0);
  EXPECT_TRUE(first->IsSelected());

  refuse = false;
  mouse_.Click(second, wxPoint(4, 4));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(group.GetSelectedIndex(), 1);
  EXPECT_FALSE(first->IsSelected());
  EXPECT_TRUE(second->IsSelected());

  // second is already selected, so the click raises no question and asked stays 2.
  mouse_.Click(second, wxPoint(4, 4));
  EXPECT_EQ(asked, 2);
}

}  // namespace
