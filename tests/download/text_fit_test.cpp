/*
 * Checks how text is made to fit a pixel width, with a made-up measure in place of a font so that
 * each expected result can be worked out by hand. The measure goes into the functions under test
 * as a parameter, and the wrapping test runs it again over the lines it gets back, to see that
 * none is wider than asked.
 */
#include "window/base/text_fit.h"

#include <gtest/gtest.h>

namespace {

// Ten pixels a character, twenty for the ellipsis.
int Width(const wxString& text) {
  int width = 0;
  for (wxUniChar c : text) width += c == kEllipsis[0] ? 20 : 10;
  return width;
}

TEST(TextFit, FirstFittingForm) {
  const std::vector<wxString> forms = {"aaaaaaaaaa", "bbbbbb", "cccc"};
  // At 99 the first form misses by one pixel and the next is taken. At 39 even the last is too
  // wide, so it is cut: "c" and the ellipsis take 30, "cc" would take 40. At 5 the ellipsis comes
  // back although it is wider than the room.
  const struct {
    int width;
    wxString shown;
  } cases[] = {
      {200, "aaaaaaaaaa"}, {100, "aaaaaaaaaa"}, {99, "bbbbbb"},
      {60, "bbbbbb"},      {40, "cccc"},        {39, "c" + kEllipsis},
      {20, kEllipsis},     {5, kEllipsis},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstFitting(forms, Width, c.width), c.shown) << c.width;
  }
  EXPECT_EQ(FirstFitting({}, Width, 100), "");
}

TEST(TextFit, EllipsizedDropsTrailingSpaces) {
  // The ellipsis leaves 50 of the 70 pixels, which is "ab" and three spaces; the spaces then go.
  EXPECT_EQ(Ellipsized("ab   cdefgh", Width, 70), "ab" + kEllipsis);
  EXPECT_EQ(Ellipsized("abc", Width, 30), "abc");
}

TEST(TextFit, WrappedLines) {
  // Twelve characters, three of them three bytes long: lines must be counted and broken by
  // character, never inside one.
  const wxString cjk =
      wxString::FromUTF8("\xE5\xB1\xB1\xE3\x81\xAE\xE6\xB9\x96") + "xxxxxxxxx";
  const struct {
    wxString text;
    int width;
    std::vector<wxString> lines;
  } cases[] = {
      {"short", 100, {"short"}},
      {"one two three", 80, {"one two", "three"}},
      {"one two three four five", 80, {"one two", "three" + kEllipsis}},
      // No space in reach: broken between characters.
      {"abcdefghijklmnop", 50, {"abcde", "fgh" + kEllipsis}},
      {cjk, 50, {cjk.Left(5), cjk.Mid(5, 3) + kEllipsis}},
      {cjk.Left(10), 50, {cjk.Left(5), cjk.Mid(5, 5)}},
      {"", 50, {}},
  };
  for (const auto& c : cases) {
    const wxArrayString lines = WrappedLines(c.text, Width, c.width, 2);
    EXPECT_EQ(std::vector<wxString>(lines.begin(), lines.end()), c.lines)
        << c.text << " in " << c.width;
    for (const wxString& line : lines) EXPECT_LE(Width(line), c.width);
  }
}

}  // namespace
