// The look's own file: written whole, read back, kept aside when it cannot
// be read; which choices with which desktop mean high contrast; which GTK
// themes ask for it.
#include "tasks/look_choice.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <fstream>

#include "home_test.h"
#include "window/base/desktop_look.h"

namespace {

using testsupport::TempHomeTest;

TEST_F(TempHomeTest, TheLookChoiceIsStoredAndReadBack) {
  const wxString path = Home() + "/look.xml";
  // With no file there yet, the load falls back to following the desktop.
  EXPECT_EQ(LoadLookChoice(path), LookChoice::kDesktop);
  // The default, kDesktop, comes last, so it is read back over a file that held kStandard and not
  // from a missing one.
  for (const LookChoice choice :
       {LookChoice::kHighContrast, LookChoice::kStandard,
        LookChoice::kDesktop}) {
    ASSERT_TRUE(SaveLookChoice(path, choice));
    EXPECT_EQ(LoadLookChoice(path), choice);
  }
}

TEST_F(TempHomeTest, AnUnreadableLookFileIsKeptAside) {
  const wxString path = Home() + "/look.xml";
  // In order: XML cut short, a foreign root element, a choice with an unknown name, and a root
  // without its choice.
  for (const char* text : {"<look", "<other choice=\"standard\"/>",
                           "<look choice=\"dark\"/>", "<look/>"}) {
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the load.
    std::ofstream(path.utf8_string()) << text;
    EXPECT_EQ(LoadLookChoice(path), LookChoice::kDesktop) << text;
    EXPECT_FALSE(wxFileExists(path)) << text;
    EXPECT_NE(wxFindFirstFile(path + ".damaged-*"), "") << text;
    // Without this the next round's search could find this round's copy and pass wrongly.
    wxRemoveFile(wxFindFirstFile(path + ".damaged-*"));
  }
}

TEST(LookChoice, HighContrastByChoiceOrByTheDesktop) {
  // Just kDesktop lets the desktop's wish through; the other two choices override it, in either
  // direction.
  const struct {
    LookChoice choice;
    bool desktopAsks;
    bool highContrast;
  } cases[] = {
      {LookChoice::kDesktop, false, false},
      {LookChoice::kDesktop, true, true},
      {LookChoice::kStandard, true, false},
      {LookChoice::kHighContrast, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UsesHighContrast(c.choice, c.desktopAsks), c.highContrast)
        << static_cast<int>(c.choice) << " " << c.desktopAsks;
  }
}

TEST(DesktopLook, HighContrastThemesByName) {
  // Case and the space make no difference, and a variant after the colon does not hide the name,
  // but "Contrast" alone is too little.
  const struct {
    const char* name;
    bool highContrast;
  } cases[] = {
      {"HighContrast", true},      {"HighContrastInverse", true},
      {"HighContrast:dark", true}, {"highcontrast", true},
      {"High Contrast", true},     {"Adwaita", false},
      {"Adwaita:dark", false},     {"", false},
      {"Contrast", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsHighContrastThemeName(c.name), c.highContrast) << c.name;
  }
}

}  // namespace
