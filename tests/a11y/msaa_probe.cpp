// What a Windows screen reader learns of the program, read through MSAA:
// starts the Windows program (argv[1]) with two stored tasks and asks each
// of its main window's child windows for its accessible object
// (AccessibleObjectFromWindow), its name, role, state and default action,
// and the list for its rows. As far as the oleacc of the system under test
// answers (Wine's does for objects the program gives itself).
#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "started_program.h"

using started::Utf8;

namespace {

std::wstring programPath;

VARIANT Child(long id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

struct Heard {
  std::string name;
  long role = 0;
  long state = 0;
  std::string action;
  std::vector<std::string> rows;
};

Heard Read(IAccessible& object) {
  Heard heard;
  const VARIANT self = Child(CHILDID_SELF);
  BSTR text = nullptr;
  if (object.get_accName(self, &text) == S_OK) heard.name = Utf8(text);
  SysFreeString(text);
  text = nullptr;
  if (object.get_accDefaultAction(self, &text) == S_OK) {
    heard.action = Utf8(text);
  }
  SysFreeString(text);
  VARIANT value;
  VariantInit(&value);
  if (object.get_accRole(self, &value) == S_OK && value.vt == VT_I4) {
    heard.role = value.lVal;
  }
  VariantInit(&value);
  if (object.get_accState(self, &value) == S_OK && value.vt == VT_I4) {
    heard.state = value.lVal;
  }
  long rows = 0;
  if (heard.role == ROLE_SYSTEM_LIST &&
      object.get_accChildCount(&rows) == S_OK) {
    for (long row = 1; row <= rows; ++row) {
      text = nullptr;
      object.get_accName(Child(row), &text);
      heard.rows.push_back(Utf8(text));
      SysFreeString(text);
    }
  }
  return heard;
}

// Every shown child window's accessible object, by name.
std::map<std::string, Heard> HeardIn(HWND frame) {
  std::map<std::string, Heard> heard;
  for (HWND window : started::ShownChildren(frame)) {
    IAccessible* object = started::AccessibleOf(window);
    if (object == nullptr) continue;
    Heard one = Read(*object);
    object->Release();
    if (!one.name.empty()) heard[one.name] = one;
  }
  return heard;
}

class MsaaProbeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(frame_, nullptr) << "no main window"; }

  started::Program program_{programPath};
  HWND frame_ = program_.Frame();
};

TEST_F(MsaaProbeTest, TheMainWindowsButtonsAndListAreHeard) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  const std::map<std::string, Heard> heard = HeardIn(frame_);
  for (const char* name :
       {"Settings", "Help", "Minimize", "Maximize", "Close", "New Task",
        "Download", "Pause", "Delete", "Clear All", "Slow Mode"}) {
    const auto found = heard.find(name);
    ASSERT_NE(found, heard.end()) << name;
    EXPECT_EQ(found->second.role, ROLE_SYSTEM_PUSHBUTTON) << name;
    EXPECT_EQ(found->second.action, "Press") << name;
    EXPECT_EQ(found->second.state & STATE_SYSTEM_UNAVAILABLE, 0) << name;
  }
  const auto tab = heard.find("Downloading");
  ASSERT_NE(tab, heard.end());
  EXPECT_EQ(tab->second.role, ROLE_SYSTEM_PAGETAB);
  EXPECT_NE(tab->second.state & STATE_SYSTEM_SELECTED, 0);
  const auto other = heard.find("Subscriptions");
  ASSERT_NE(other, heard.end());
  EXPECT_EQ(other->second.role, ROLE_SYSTEM_PAGETAB);
  EXPECT_EQ(other->second.state & STATE_SYSTEM_SELECTED, 0);
  const auto list = heard.find("Downloads");
  ASSERT_NE(list, heard.end());
  EXPECT_EQ(list->second.role, ROLE_SYSTEM_LIST);
  EXPECT_EQ(list->second.rows,
            (std::vector<std::string>{
                "Clip One [640x360], finished, 100 %, Source 127.0.0.1",
                "Clip Two [640x360], paused, 45 %, 12.3MB / 27.5MB, "
                "Source 127.0.0.1"}));
  CoUninitialize();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    fprintf(stderr, "usage: msaa_probe PROGRAM\n");
    return 2;
  }
  programPath = started::WindowsPath(argv[1]);
  return RUN_ALL_TESTS();
}
