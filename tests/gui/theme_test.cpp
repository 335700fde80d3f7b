// Pictures of the theme archive, thumbnails, and the face layout.
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/translation.h>

#include <cstdlib>

#include "core/app_util.h"
#include "core/file_util.h"
#include "gui_test_support.h"
#include "temp_dir.h"
#include "window/base/domain_interface.h"
#include "window/base/image_util.h"
#include "window/base/window_shape.h"

namespace {

// Loads 18 pictures by their full names and 14 buttons in three states each, 42 more, so that an
// entry missing from the theme is reported by name here.
TEST(ImageUtil, EveryPictureOfTheThemeLoads) {
  const char* const names[] = {"image/screen1.png",
                               "image/base/close-normal.png",
                               "image/base/close-current.png",
                               "image/base/close-pressed.png",
                               "image/base/background.png",
                               "image/base/settingdialog.png",
                               "image/base/settings.png",
                               "image/base/proxy.png",
                               "image/base/default-image.png",
                               "image/grid/download.png",
                               "image/grid/pause.png",
                               "image/grid/fail.png",
                               "image/grid/finish.png",
                               "image/application/application.png",
                               "image/radiobar/downloading-normal.png",
                               "image/radiobar/downloading-pressed.png",
                               "image/radiobar/library-normal.png",
                               "image/radiobar/library-pressed.png"};
  for (const char* name : names) {
    EXPECT_TRUE(ImageUtil::LoadBitmap(name, wxBITMAP_TYPE_PNG).IsOk()) << name;
  }
  for (const char* stem :
       {"image/base/getvideo", "image/base/folder", "image/base/download",
        "image/base/cancel", "image/about/ok", "image/about/cancel",
        "image/titlebar/setting", "image/titlebar/support",
        "image/titlebar/minimize", "image/toolbar/new-task",
        "image/toolbar/download", "image/toolbar/pause", "image/toolbar/delete",
        "image/toolbar/clear-all"}) {
    for (const char* state : {"normal", "current", "pressed"}) {
      const wxString name = wxString(stem) + "-" + state + ".png";
      // NewBitmap hands over a bitmap the caller must delete, or null on failure, which is why the
      // pointer is tested before IsOk.
      std::unique_ptr<wxBitmap> picture(
          ImageUtil::NewBitmap(name, wxBITMAP_TYPE_PNG));
      EXPECT_TRUE(picture && picture->IsOk()) << name;
    }
  }
}

// The main picture defines the window's outline: black pixels are cut away, so its corners must be
// black while its middle and the middle of its top edge must not be.
TEST(ImageUtil, ShapedPicturesAreBlackOutsideOnly) {
  const wxImage main =
      ImageUtil::LoadBitmap("image/screen1.png", wxBITMAP_TYPE_PNG)
          .ConvertToImage();
  EXPECT_EQ(main.GetSize(), wxSize(660, 520));
  EXPECT_EQ(ImageUtil::ShapeColour(wxBitmap(main)), *wxBLACK);
  // With a tolerance of 0 only pure black is left out; a nearly black pixel still belongs to the
  // shape.
  const wxRegion shape(wxBitmap(main), *wxBLACK, 0);
  EXPECT_EQ(shape.Contains(0, 0), wxOutRegion);
  // The last pixel of a 660 by 520 picture is (659, 519), since coordinates start at 0.
  EXPECT_EQ(shape.Contains(659, 519), wxOutRegion);
  EXPECT_EQ(shape.Contains(330, 260), wxInRegion);
  EXPECT_EQ(shape.Contains(330, 0), wxInRegion);
}

TEST(ImageUtil, MissingEntryGivesNothing) {
  // What it collects is not compared here, so the test asks only for the empty results and not for
  // a certain assertion.
  guitest::ExpectAssertions quiet;
  EXPECT_FALSE(
      ImageUtil::LoadBitmap("image/none.png", wxBITMAP_TYPE_PNG).IsOk());
  EXPECT_EQ(ImageUtil::NewBitmap("image/none.png", wxBITMAP_TYPE_PNG), nullptr);
  // The entry exists but is a PNG: asking for the wrong type must fail just as a missing entry
  // does.
  EXPECT_EQ(ImageUtil::NewBitmap("image/screen1.png", wxBITMAP_TYPE_JPEG),
            nullptr);
}

TEST(ImageUtil, LoadingTwiceGivesTwoEqualPictures) {
  std::unique_ptr<wxBitmap> first(
      ImageUtil::NewBitmap("image/grid/fail.png", wxBITMAP_TYPE_PNG));
  std::unique_ptr<wxBitmap> second(
      ImageUtil::NewBitmap("image/grid/fail.png", wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(first && second);
  // Both pointers are deleted at the end of the test, so a shared or cached bitmap would be freed
  // twice.
  EXPECT_NE(first.get(), second.get());
  const wxImage a = first->ConvertToImage(), b = second->ConvertToImage();
  // Must stop the test on a difference, because the comparison below reads as many bytes from b as
  // a has.
  ASSERT_EQ(a.GetSize(), b.GetSize());
  // wxImage keeps three bytes per pixel for red, green and blue; transparency is stored apart and
  // is not compared.
  EXPECT_EQ(memcmp(a.GetData(), b.GetData(), a.GetWidth() * a.GetHeight() * 3),
            0);
}

TEST(ImageUtil, SubBitmapsAndPiecesUnderChildren) {
  std::unique_ptr<wxBitmap> source(
      guitest::Solid(100, 50, wxColour(10, 200, 30)));
  const wxBitmap piece = ImageUtil::GetSubBitmap(*source, 10, 10, 30, 20);
  EXPECT_EQ(piece.GetSize(), wxSize(30, 20));
  EXPECT_EQ(piece.ConvertToImage().GetGreen(5, 5), 200);
  // A piece that sticks out is clipped to the source: from (90, 40) in 100 by 50 there remain 100
  // - 90 = 10 and 50 - 40 = 10.
  EXPECT_EQ(ImageUtil::PieceUnder(*source, wxRect(90, 40, 30, 30)).GetSize(),
            wxSize(10, 10));
  guitest::ExpectAssertions expected;
  // x = 100 is one past the last column, so nothing is left to clip: the result is an invalid
  // bitmap and exactly one assertion, from the check on the left edge.
  EXPECT_FALSE(ImageUtil::PieceUnder(*source, wxRect(100, 0, 5, 5)).IsOk());
  EXPECT_EQ(expected.Seen(),
            std::vector<wxString>{"(rect.x < width) && (rect.x >= 0)"});
}

// At 200 % the face is its copy drawn at twice the size; pieces, sizes and
// the window's outline stay in layout units.
TEST(ImageUtil, PicturesAtTwiceTheScaleKeepLayoutUnits) {
  // GetSize counts real pixels, 660 * 2 by 520 * 2, while GetLogicalSize still gives the layout's
  // 660 by 520.
  const wxBitmap face =
      ImageUtil::LoadBitmapAt("image/screen1.png", wxBITMAP_TYPE_PNG, 2);
  ASSERT_TRUE(face.IsOk());
  EXPECT_EQ(face.GetSize(), wxSize(1320, 1040));
  EXPECT_EQ(face.GetLogicalSize(), wxSize(660, 520));
  // Position and size are given in layout units; the piece keeps the scale and so holds 1280 by
  // 704 pixels.
  const wxBitmap piece = ImageUtil::GetSubBitmap(face, 10, 156, 640, 352);
  EXPECT_EQ(piece.GetLogicalSize(), wxSize(640, 352));
  EXPECT_EQ(piece.GetSize(), wxSize(1280, 704));
  const wxImage cut = piece.ConvertToImage();
  const wxImage whole = face.ConvertToImage();
  // The offset is doubled as well: the piece begins at pixel (10 * 2, 156 * 2) = (20, 312) of the
  // whole. The points are its first pixel, its last and one between.
  for (const wxPoint at :
       {wxPoint(0, 0), wxPoint(1279, 703), wxPoint(640, 9)}) {
    EXPECT_EQ(cut.GetRed(at.x, at.y), whole.GetRed(at.x + 20, at.y + 312));
    EXPECT_EQ(cut.GetBlue(at.x, at.y), whole.GetBlue(at.x + 20, at.y + 312));
  }
  // Clipping works in layout units too: 660 - 650 and 520 - 510 leave 10 by 10.
  EXPECT_EQ(
      ImageUtil::PieceUnder(face, wxRect(650, 510, 30, 30)).GetLogicalSize(),
      wxSize(10, 10));
  const wxRegion shape = ShapeOf(face);
  // An outline made from the real pixels would be 1320 by 1040, twice as large as the window it
  // has to fit.
  EXPECT_EQ(shape.GetBox(), wxRect(0, 0, 660, 520));
  EXPECT_EQ(shape.Contains(0, 0), wxOutRegion);
  EXPECT_EQ(shape.Contains(659, 519), wxOutRegion);
  EXPECT_EQ(shape.Contains(330, 260), wxInRegion);
}

// Points HOME at a temporary folder for the length of each test, so that files kept under the home
// folder do not touch the user's own.
class ThumbnailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::getenv("HOME");
    setenv("HOME", home_.Path().c_str(), 1);
  }
  // Runs before the members are destroyed, so HOME is put back while home_ still exists.
  void TearDown() override { setenv("HOME", saved_.c_str(), 1); }
  testsupport::TempDir home_;
  std::string saved_;
};

TEST_F(ThumbnailTest, AnySizeBecomesSixtyByFortyFive) {
  // A picture of the same proportions, a tall one and a single pixel: all come out as 60 by 45, so
  // the proportions of the source are not kept.
  for (const wxSize size : {wxSize(120, 90), wxSize(33, 77), wxSize(1, 1)}) {
    wxImage image(size);
    image.SetRGB(wxRect(size), 200, 40, 40);
    ASSERT_TRUE(
        image.SaveFile(FileUtil::GetThumbnailPath("clip"), wxBITMAP_TYPE_JPEG));
    std::unique_ptr<wxBitmap> thumbnail(ImageUtil::NewThumbnail(
        FileUtil::GetThumbnailPath("clip"), wxBITMAP_TYPE_JPEG));
    ASSERT_TRUE(thumbnail) << size.x;
    EXPECT_EQ(thumbnail->GetSize(), wxSize(60, 45));
  }
  // Content that is no JPEG and a file that does not exist both give null, not a bitmap that is
  // invalid.
  testsupport::WriteFile(FileUtil::GetThumbnailPath("broken").utf8_string(),
                         "not a jpeg");
  EXPECT_EQ(ImageUtil::NewThumbnail(FileUtil::GetThumbnailPath("broken"),
                                    wxBITMAP_TYPE_JPEG),
            nullptr);
  EXPECT_EQ(ImageUtil::NewThumbnail(FileUtil::GetThumbnailPath("missing"),
                                    wxBITMAP_TYPE_JPEG),
            nullptr);
}

// Lets a test write its own layout file and look items up in it.
class FaceLayoutTest : public ::testing::Test {
 protected:
  // Each call overwrites the same face.xml, so a second layout in one test replaces the file of
  // the first.
  DomainInterface Layout(const std::string& xml) {
    testsupport::WriteFile(dir_ / "face.xml", xml);
    return DomainInterface(wxString::FromUTF8((dir_ / "face.xml").string()));
  }
  testsupport::TempDir dir_;
};

// The order of the look-ups matters: a failed one returns the result of the one before it, so the
// expected value of the misses is that of "odd". Nothing calls Load first; the look-up works
// without it.
TEST_F(FaceLayoutTest, LookUps) {
  DomainInterface face = Layout(
      "<anything>"
      "<toolbar x=\"2\" y=\"94\" width=\"560\" height=\"60\"/>"
      "<Radiobar x=\"1\" y=\"1\" width=\"1\" height=\"1\"/>"
      "<pair x=\"1\"><child x=\"5\" y=\"6\"/></pair>"
      "<pair x=\"2\"><other x=\"7\"/><child x=\"8\" y=\"9\"/></pair>"
      "<odd x=\"12abc\" y=\"-3\" width=\"x\"/>"
      "</anything>");
  EXPECT_EQ(face.GetItemRect("toolbar"), wxRect(2, 94, 560, 60));
  // A colon steps down to a child. The first "pair" is taken, hence x = 5 and not 8, and the
  // attributes that are absent count as 0.
  EXPECT_EQ(face.GetItemRect("pair:child"), wxRect(5, 6, 0, 0));
  // Numbers are read as far as they go: "12abc" gives 12, and "x" gives 0.
  EXPECT_EQ(face.GetItemRect("odd"), wxRect(12, -3, 0, 0));
  // Not found: the previous result stays.
  EXPECT_EQ(face.GetItemRect("radiobar"), wxRect(12, -3, 0, 0));
  // Only the second "pair" has a child "other": the search does not go on to it once the first has
  // matched. The line before shows that names are case-sensitive.
  EXPECT_EQ(face.GetItemRect("pair:other"), wxRect(12, -3, 0, 0));
  EXPECT_EQ(face.GetItemRect("toolbar:deeper"), wxRect(12, -3, 0, 0));
  EXPECT_EQ(face.GetItemRect(wxArrayString()), wxRect(12, -3, 0, 0));
}

TEST_F(FaceLayoutTest, MissingOrBrokenFileFindsNothing) {
  DomainInterface broken = Layout("<face><toolbar x=\"2\"");
  EXPECT_FALSE(broken.Load());
  // No earlier look-up succeeded on this object, so the result that stays is the empty rectangle.
  EXPECT_EQ(broken.GetItemRect("toolbar"), wxRect());
  DomainInterface missing(wxString::FromUTF8((dir_ / "none.xml").string()));
  EXPECT_FALSE(missing.Load());
  EXPECT_EQ(missing.GetItemRect("toolbar"), wxRect());
}

TEST(FaceLayout, TheThemesLayoutHasEveryItem) {
  DomainInterface face(AppUtil::GetFacePath());
  ASSERT_TRUE(face.Load());
  for (const char* item : {"titlebartext", "titlebarbutton", "toolbar",
                           "radiobar", "selectwidow"}) {
    const wxRect rect = face.GetItemRect(item);
    EXPECT_GT(rect.width, 0) << item;
    EXPECT_GT(rect.height, 0) << item;
    // 660 by 520 is the size of the main picture, so an item outside it would lie off the window.
    EXPECT_TRUE(wxRect(0, 0, 660, 520).Contains(rect)) << item;
  }
  // The list's four columns fit beside its scroll bar.
  EXPECT_GE(face.GetItemRect("selectwidow").width, 45 + 65 + 180 + 322);
}

TEST(Catalogs, GermanAndFrenchTranslateEveryText) {
  // Must come before AddCatalog, which searches the folders known at that time.
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(AppUtil::GetThemeDir());
  for (const char* language : {"de", "fr"}) {
    // A separate object for each language, not installed as the program's own, so the two catalogs
    // cannot mix and the language of other tests does not change.
    wxTranslations translations;
    translations.SetLanguage(language);
    ASSERT_TRUE(translations.AddCatalog("language")) << language;
    for (const char* text :
         {"Analyzing...",
          "The file is downloading, do you want to exit this program?",
          "Download finished", "Download failed", "Open &File", "Queued",
          "Video address"}) {
      const wxString* translated =
          translations.GetTranslatedString(text, "language");
      // Null means that the catalog has no entry. The next check also rejects an entry that merely
      // repeats the English text.
      ASSERT_NE(translated, nullptr) << language << ": " << text;
      EXPECT_NE(*translated, text) << language;
    }
  }
}

}  // namespace
