// File names that fit the file system: only the name part is shortened,
// at a character boundary, before the counter makes the path unique.
#include "file_naming.h"

#include <gtest/gtest.h>

#include "core/file_util.h"
#include "temp_dir.h"

namespace {

wxString Repeat(const wxString& text, int times) {
  wxString out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

const wxString kCjk = wxString::FromUTF8("\xE7\x8C\xAB");        // 3 bytes
// Outside the basic plane, so this one character takes two UTF-16 units where kCjk takes one.
const wxString kEmoji = wxString::FromUTF8("\xF0\x9F\x98\x80");  // 4 bytes
const wxString kAccent = wxString::FromUTF8("e\xCC\x81");        // e + mark
// One visible sign of 4 + 3 + 4 = 11 bytes: the joiner binds both people, so a cut on either side
// of it would split the sign.
const wxString kFamily = wxString::FromUTF8(
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9");  // man ZWJ woman

TEST(ShortenTo, CharacterBoundaries) {
  const struct {
    wxString text;
    // The most that may stay: UTF-16 units if utf16 is set, bytes of UTF-8 if not.
    size_t units;
    bool utf16;
    wxString expected;
  } cases[] = {
      {"abcdef", 4, false, "abcd"},
      {"abc", 10, false, "abc"},
      {kCjk + kCjk, 5, false, kCjk},
      {kEmoji + kEmoji, 7, false, kEmoji},
      {kEmoji + kEmoji, 3, true, kEmoji},
      {kEmoji + kEmoji, 4, true, kEmoji + kEmoji},
      // The mark goes with its letter, never alone and never without it.
      {"ab" + kAccent, 3, false, "ab"},
      {"ab" + kAccent, 4, false, "ab"},
      {"ab" + kAccent, 5, false, "ab" + kAccent},
      {"a" + kFamily, 8, false, "a"},
      {"", 0, false, ""},
  };
  // A limit inside a character drops it whole: 7 bytes hold one emoji of 4, not two. In the family
  // row 8 bytes would just hold the a, the man and the joiner, yet only the a stays.
  for (const auto& c : cases) {
    EXPECT_EQ(ShortenTo(c.text, c.units, c.utf16), c.expected)
        << c.text.utf8_string() << " " << c.units;
  }
  EXPECT_EQ(UnitsOf(kEmoji + kCjk + "a", false), 8u);
  EXPECT_EQ(UnitsOf(kEmoji + kCjk + "a", true), 4u);
}

class UniqueFileNameTest : public ::testing::Test {
 protected:
  wxString Out() const { return wxString::FromUTF8(dir_.Path().string()); }
  testsupport::TempDir dir_;
};

// Names of 255 bytes below a temporary folder are longer than Windows'
// MAX_PATH: Linux's.
#ifndef _WIN32
TEST_F(UniqueFileNameTest, LongTitlesFitAndTheCounterStillMakesThemUnique) {
  const FileNameLimits linux{false, 255, 0, 0};
  // A hundred repeats make 300, 400, 300 and 100 bytes. The type takes 22 and the suffix 4, which
  // leaves the name at most 229, so the first three must be cut and the x title need not be.
  for (const wxString& unit : {kCjk, kEmoji, kAccent, wxString("x")}) {
    const wxString title = Repeat(unit, 100);
    const FileNameParts first = UniqueFileName(
        Out(), title, "1920x1080 mp4 (merged)", ".mp4", {}, linux);
    const wxString file = first.name + first.type + ".mp4";
    EXPECT_LE(UnitsOf(file, false), 255u) << unit.utf8_string();
    EXPECT_TRUE(title.StartsWith(first.name));
    EXPECT_EQ(first.type, "1920x1080 mp4 (merged)");
    const wxString path = Out() + "/" + file;
    // The file has to exist before the second call, which gets the same arguments: only the taken
    // path can make its answer differ.
    FILE* created = fopen(path.utf8_string().c_str(), "w");
    ASSERT_NE(created, nullptr) << unit.utf8_string();
    fclose(created);
    const FileNameParts second = UniqueFileName(
        Out(), title, "1920x1080 mp4 (merged)", ".mp4", {}, linux);
    EXPECT_EQ(second.type, "1920x1080 mp4 (merged)(1)");
    // The counter's three bytes count too, so a name that filled the limit has to give up another
    // character for them.
    EXPECT_LE(UnitsOf(second.name + second.type + ".mp4", false), 255u);
    EXPECT_NE(second.name + second.type, first.name + first.type);
  }
}

#endif

TEST_F(UniqueFileNameTest, ReservedRoomAndWindowsLimits) {
  const wxString title = Repeat(kEmoji, 100);
  const FileNameParts ytdlp = UniqueFileName(Out(), title, "audio m4a", ".m4a",
                                             {}, {false, 255, 0, 32});
  // With 32 bytes held back, name, type and suffix share 223.
  EXPECT_LE(UnitsOf(ytdlp.name + ytdlp.type + ".m4a", false) + 32, 255u);
  const FileNameParts windows =
      UniqueFileName("C:/Users/someone/Videos", title, "640x360 mp4", ".mp4",
                     {}, {true, 255, 259, 0});
  const wxString path =
      "C:/Users/someone/Videos/" + windows.name + windows.type + ".mp4";
  EXPECT_LE(UnitsOf(path, true), 259u);
  // The lower bound keeps a name cut far too short from passing on the path check alone.
  EXPECT_GT(UnitsOf(windows.name, true), 100u);
  // A short name is left as it is.
  EXPECT_EQ(UniqueFileName(Out(), "Clip", "640x360 mp4", ".mp4", {},
                           FileNameLimits::ForThisSystem())
                .name,
            "Clip");
}

}  // namespace
