// The download list's grid and its progress renderer.
#include <wx/dcmemory.h>

#include "core/window_ids.h"
#include "gui_test_support.h"
#include "window/base/theme_palette.h"
#include "window/base/xy_grid.h"
#include "window/base/zq_grid_cell_renderer.h"

namespace {

using guitest::FrameTest;
using guitest::Mouse;

// The frame leaves 5 pixels on either side of the cell, 200 of 210, and the bar takes the percent
// of that: 33 gives 66.
TEST(ZqGridCellRenderer, BarWidths) {
  const wxRect cell(0, 0, 210, 50);
  const int line = 15;
  EXPECT_EQ(ZqGridCellRenderer::BarRect(cell, line, 50).width, 100);
  EXPECT_EQ(ZqGridCellRenderer::BarRect(cell, line, 100).width, 200);
  EXPECT_EQ(ZqGridCellRenderer::BarRect(cell, line, 0).width, 0);
  EXPECT_EQ(ZqGridCellRenderer::BarRect(cell, line, 33).width, 66);
  EXPECT_EQ(ZqGridCellRenderer::FrameRect(cell, line), wxRect(5, 17, 200, 15));
}

// A compact row keeps one line above a thin bar, inside the row.
TEST(ZqGridCellRenderer, ACompactRowHasOneLineAboveTheBar) {
  // In the first cell the frame ends at 17 + 15 = 32, leaving 18 pixels for a second line of 17.
  // In a cell of 34 only 2 would remain, so the frame shrinks to 6, and in one of 20 to 2. The
  // second cell starts at y 100 to show that the frame moves with it.
  const struct {
    wxRect cell;
    int line;
    bool roomy;
    wxRect frame;
  } cases[] = {
      {{0, 0, 210, 50}, 17, true, {5, 17, 200, 15}},
      {{0, 100, 210, 34}, 15, false, {5, 117, 200, 6}},
      {{0, 0, 210, 20}, 15, false, {5, 17, 200, 2}},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(ZqGridCellRenderer::HasRoomAroundBar(one.cell, one.line),
              one.roomy);
    const wxRect frame = ZqGridCellRenderer::FrameRect(one.cell, one.line);
    EXPECT_EQ(frame, one.frame);
    if (!one.roomy) {
      EXPECT_LE(frame.GetBottom(), one.cell.GetBottom() + 1);
    }
  }
}

// With both labels hidden and rows of 50 pixels, row r starts at r * 50 in the grid window;
// RowPoint() relies on this. Four rows end at 200, which leaves empty ground below them to click
// on.
class GridTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    grid_ = new XyGrid(frame_, WindowId::kListGrid, wxPoint(0, 0),
                       wxSize(480, 380));
    grid_->CreateGrid(4, 4);
    grid_->HideRowLabels();
    grid_->HideColLabels();
    for (int row = 0; row < 4; ++row) grid_->SetRowSize(row, 50);
    const int widths[] = {45, 65, 180, 160};
    for (int col = 0; col < 4; ++col) grid_->SetColSize(col, widths[col]);
    grid_->SetSelectionMode(wxGrid::wxGridSelectRows);
    guitest::Settle();
  }
  // x 100 lies in the second column, which spans 45 to 110; y is the middle of the row, 125 for
  // row 2.
  wxPoint RowPoint(int row) const { return wxPoint(100, row * 50 + 25); }
  XyGrid* grid_ = nullptr;
  Mouse mouse_;
};

TEST_F(GridTest, ControlClickTogglesRows) {
  mouse_.Click(grid_->GetGridWindow(), RowPoint(0));
  EXPECT_TRUE(grid_->IsInSelection(0, 0));
  mouse_.ControlClick(grid_->GetGridWindow(), RowPoint(2));
  EXPECT_TRUE(grid_->IsInSelection(0, 0));
  EXPECT_TRUE(grid_->IsInSelection(2, 0));
  // A second Control click takes out that row alone and leaves the other selected.
  mouse_.ControlClick(grid_->GetGridWindow(), RowPoint(0));
  EXPECT_FALSE(grid_->IsInSelection(0, 0));
  EXPECT_TRUE(grid_->IsInSelection(2, 0));
}

TEST_F(GridTest, PressBelowTheLastRowClearsTheSelection) {
  mouse_.Click(grid_->GetGridWindow(), RowPoint(1));
  EXPECT_TRUE(grid_->IsInSelection(1, 0));
  mouse_.Click(grid_->GetGridWindow(), wxPoint(100, 300));
  EXPECT_FALSE(grid_->IsSelection());
}

TEST_F(GridTest, SelectedRowListTakesRowsThenBlocks) {
  // In cell mode the block keeps its two columns instead of growing to whole rows, so the list has
  // to gather rows from two kinds of selection.
  grid_->SetSelectionMode(wxGrid::wxGridSelectCells);
  grid_->SelectRow(1);
  grid_->SelectBlock(2, 1, 3, 2, true);
  const wxArrayInt rows = grid_->GetSelectedRowList();
  // back() on an empty array is undefined, so the test must stop here if nothing was found.
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), 3);
  EXPECT_NE(std::find(rows.begin(), rows.end(), 1), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), 2), rows.end());
}

TEST_F(GridTest, ProgressCellDrawsItsBar) {
  auto* renderer = new ZqGridCellRenderer;
  renderer->percent = 50;
  renderer->SetStatusText("Finished");
  grid_->SetCellRenderer(0, 3, renderer);
  grid_->SetCellValue(0, 3, " ");
  EXPECT_EQ(grid_->PeekCellRenderer(0, 3), renderer);
  // The grid took over the one reference from new, and peeking added none, so the test must not
  // release the renderer.
  EXPECT_EQ(renderer->GetRefCount(), 1);

  const wxRect cell(0, 0, 210, 50);
  wxBitmap canvas(210, 50);
  wxMemoryDC dc(canvas);
  wxGridCellAttr* attr = grid_->GetOrCreateCellAttr(0, 3);
  renderer->Draw(*grid_, *attr, dc, cell, 0, 3, false);
  // The attribute came with a reference for the caller, which has to be given back.
  attr->DecRef();
  // The bitmap must leave the drawing context before its pixels are read.
  dc.SelectObject(wxNullBitmap);
  const wxImage drawn = canvas.ConvertToImage();
  auto colourAt = [&](int x, int y) {
    return wxColour(drawn.GetRed(x, y), drawn.GetGreen(x, y),
                    drawn.GetBlue(x, y));
  };
  // At 50 percent the bar covers x 5 to 104, so 50 lies on it and 150 beyond it; y 24 is the
  // middle of the frame.
  EXPECT_TRUE(guitest::SameColour(colourAt(50, 24),
                                  ZqGridCellRenderer::BarColour(false), 30));
  EXPECT_FALSE(guitest::SameColour(colourAt(150, 24),
                                   ZqGridCellRenderer::BarColour(false), 30));
  grid_->RefreshCell(0, 3);
  // A row of height 0 has nothing to repaint. No value is checked: a toolkit assertion during the
  // call would fail the test.
  grid_->SetRowSize(1, 0);
  grid_->RefreshCell(1, 3);
}

// In each look the bar and the percentage stand out from the row's ground,
// selected or not, and the grid takes the look's colours.
TEST_F(GridTest, ProgressShowsOnItsGroundInEveryLook) {
  for (const palette::Palette* look :
       {&palette::kStandard, &palette::kHighContrast}) {
    // The palette is shared by the whole program, so the standard one is put back after the loop.
    // The checks inside do not stop the test, so that point is reached even when one fails.
    palette::Use(*look);
    grid_->TakeLookColours();
    EXPECT_EQ(grid_->GetDefaultCellBackgroundColour(), look->list);
    EXPECT_EQ(grid_->GetSelectionBackground(), look->selection);
    for (const bool selected : {false, true}) {
      // It can live on the stack because it is drawn with directly and not handed to the grid.
      ZqGridCellRenderer renderer;
      renderer.percent = 50;
      renderer.SetStatusText("Paused");
      const wxColour& ground = selected ? look->selection : look->list;
      const wxRect cell(0, 0, 210, 50);
      wxBitmap canvas(210, 50);
      wxMemoryDC dc(canvas);
      wxGridCellAttr* attr = grid_->GetOrCreateCellAttr(0, 3);
      renderer.Draw(*grid_, *attr, dc, cell, 0, 3, selected);
      attr->DecRef();
      dc.SelectObject(wxNullBitmap);
      const wxImage drawn = canvas.ConvertToImage();
      const wxColour bar(drawn.GetRed(50, 24), drawn.GetGreen(50, 24),
                         drawn.GetBlue(50, 24));
      const wxColour empty(drawn.GetRed(150, 24), drawn.GetGreen(150, 24),
                           drawn.GetBlue(150, 24));
      EXPECT_TRUE(guitest::SameColour(empty, ground, 10)) << selected;
      // The colours count as different once a single channel is more than 120 apart.
      EXPECT_FALSE(guitest::SameColour(bar, ground, 120)) << selected;
      EXPECT_EQ(bar, ZqGridCellRenderer::BarColour(selected)) << selected;
    }
  }
  palette::Use(palette::kStandard);
  grid_->TakeLookColours();
}

}  // namespace
