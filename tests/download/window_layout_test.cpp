// The window's layout file: written whole and read back, columns it does
// not name or names twice, a damaged file kept aside; where a remembered
// place goes on the screens there are now.
#include "tasks/window_layout.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <fstream>

#include "home_test.h"

namespace {

using testsupport::TempHomeTest;

TEST_F(TempHomeTest, TheLayoutIsStoredAndReadBack) {
  const wxString path = Home() + "/window.json";
  WindowLayout first = LoadWindowLayout(path);
  // Without a file there is no remembered place, which is told apart from a place at 0, 0.
  EXPECT_FALSE(first.place.has_value());
  EXPECT_EQ(first.columns, FirstColumns());
  EXPECT_TRUE(first.sort == TaskSort());

  WindowLayout layout;
  // A negative x is a real place, on a screen to the left of the primary one, and must survive
  // storing.
  layout.place = wxRect(-1200, 40, 1100, 800);
  layout.maximized = true;
  layout.columns = FirstColumns();
  // The order of the list is the order of the columns, so two of them change places. The indexes
  // below are positions after this swap.
  std::swap(layout.columns[4], layout.columns[7]);
  layout.columns[5].width = 222;
  layout.columns[9].shown = true;
  layout.sort = {TaskColumn::kSize, true};
  layout.compactRows = true;
  layout.settingsPage = "proxy";
  ASSERT_TRUE(SaveWindowLayout(path, layout));
  EXPECT_TRUE(LoadWindowLayout(path) == layout);
}

TEST_F(TempHomeTest, StoredColumnsAreTakenAsFarAsTheyMakeSense) {
  const wxString path = Home() + "/window.json";
  // Added comes first, Name twice (the first one holds), an unknown
  // column, Status hidden (it cannot be) and Folder shown; the rest
  // follows in the first order.
  std::ofstream(path.utf8_string())
      << R"({"columns": [{"key": "added", "width": 99, "shown": false},
                         {"key": "name", "width": 300, "shown": true},
                         {"key": "name", "width": 5, "shown": true},
                         {"key": "rating", "width": 50, "shown": true},
                         {"key": "status", "width": 45, "shown": false},
                         {"key": "folder", "width": 100000, "shown": true},
                         "size"],
             "sort": {"column": "preview", "descending": true},
             "window": {"x": 1, "y": 2, "width": 0, "height": 3}})";
  // A width of 0 makes the whole place useless, so none is kept. "preview" is not accepted as a
  // column to sort by, and the sort falls back to the first one, its direction included.
  const WindowLayout layout = LoadWindowLayout(path);
  EXPECT_FALSE(layout.place.has_value());
  EXPECT_TRUE(layout.sort == TaskSort());
  std::vector<TaskColumn> order;
  for (const ColumnLayout& column : layout.columns)
    order.push_back(column.column);
  // All ten columns come back, whatever the file names. The bare "size" is not an object and gives
  // Size no position, so it follows among the rest, between Progress and Speed.
  EXPECT_EQ(order,
            (std::vector<TaskColumn>{
                TaskColumn::kAdded, TaskColumn::kName, TaskColumn::kStatus,
                TaskColumn::kFolder, TaskColumn::kPreview,
                TaskColumn::kProgress, TaskColumn::kSize, TaskColumn::kSpeed,
                TaskColumn::kTimeLeft, TaskColumn::kSource}));
  EXPECT_EQ(layout.columns[0], (ColumnLayout{TaskColumn::kAdded, 99, false}));
  EXPECT_EQ(layout.columns[1], (ColumnLayout{TaskColumn::kName, 300, true}));
  // Only the hiding is refused; the stored width of 45 stays.
  EXPECT_EQ(layout.columns[2], (ColumnLayout{TaskColumn::kStatus, 45, true}));
  // A width over the limit is cut to 2,000 rather than put back to the column's first width.
  EXPECT_EQ(layout.columns[3], (ColumnLayout{TaskColumn::kFolder, 2000, true}));
}

TEST_F(TempHomeTest, ADamagedLayoutFileIsKeptAside) {
  const wxString path = Home() + "/window.json";
  // Text cut short, then whole JSON whose root is a list or a string: each is damage, unlike the
  // odd values above, which leave the rest of the file in use.
  for (const char* text : {"{\"columns\": [", "[1, 2]", "\"window\""}) {
    std::ofstream(path.utf8_string()) << text;
    EXPECT_EQ(LoadWindowLayout(path).columns, FirstColumns()) << text;
    EXPECT_FALSE(wxFileExists(path)) << text;
    EXPECT_NE(wxFindFirstFile(path + ".damaged-*"), "") << text;
    // Cleared away so that the next text has to produce a copy of its own.
    wxRemoveFile(wxFindFirstFile(path + ".damaged-*"));
  }
}

// A place that shows well enough stays where it is. Otherwise the window is centred on the first
// screen of the list: for 900 by 700 on 1920 by 1040, x is (1920 - 900) / 2 = 510 and y is (1040 -
// 700) / 2 = 170. Twenty pixels at the right edge are too few to count as showing.
TEST(PlaceOnScreens, APlaceNoScreenShowsComesBackToThePrimaryOne) {
  const wxRect primary(0, 0, 1920, 1040);
  const wxRect left(-1280, 0, 1280, 1024);
  // The minimum wins over the screen. On 600 by 400 the window still gets 660 by 520, and centring
  // it gives -30, -60. A place that is visible but too small grows without moving.
  const wxSize minimum(660, 520);
  const struct {
    const char* what;
    wxRect place;
    // The primary screen comes first. With an empty list there is nothing to measure against, and
    // the place is returned as it was.
    std::vector<wxRect> screens;
    wxRect expected;
  } cases[] = {
      {"on the primary screen",
       {100, 80, 900, 700},
       {primary},
       {100, 80, 900, 700}},
      {"on the second screen",
       {-1200, 40, 900, 700},
       {primary, left},
       {-1200, 40, 900, 700}},
      {"the second screen gone",
       {-1200, 40, 900, 700},
       {primary},
       {510, 170, 900, 700}},
      {"far below every screen",
       {100, 5000, 900, 700},
       {primary, left},
       {510, 170, 900, 700}},
      {"only its edge showing",
       {1900, 80, 900, 700},
       {primary},
       {510, 170, 900, 700}},
      {"larger than the screen",
       {3000, 0, 2500, 1400},
       {primary},
       {0, 0, 1920, 1040}},
      {"no screen known", {3000, 0, 900, 700}, {}, {3000, 0, 900, 700}},
      {"a small screen",
       {3000, 0, 900, 700},
       {{0, 0, 600, 400}},
       {-30, -60, 660, 520}},
      {"kept smaller than the face is now",
       {100, 80, 500, 300},
       {primary},
       {100, 80, 660, 520}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceOnScreens(c.place, c.screens, minimum), c.expected)
        << c.what;
  }
}

}  // namespace
