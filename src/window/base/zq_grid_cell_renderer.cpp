/*
 * Paints a progress cell in one of two layouts, chosen by HasRoomAroundBar from the cell's height
 * and the font's line height. Draw paints the ground first, then the frame, the bar and the texts.
 * FrameRect repeats the same test, so bar and texts agree on the layout.
 */
#include "window/base/zq_grid_cell_renderer.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

#include "window/base/cell_ground.h"
#include "window/base/text_fit.h"
#include "window/base/theme_palette.h"

const wxColour& ZqGridCellRenderer::BarColour(bool selected) {
  const palette::Palette& colours = palette::Current();
  if (selected && colours.accent == colours.selection) {
    return colours.selectedText;
  }
  return colours.accent;
}

namespace {

constexpr int kThinnestBar = 6;
constexpr int kGap = 2;

}  // namespace

bool ZqGridCellRenderer::HasRoomAroundBar(const wxRect& cell, int lineHeight) {
  return cell.height >= 2 * lineHeight + kThinnestBar + 2 * kGap;
}

wxRect ZqGridCellRenderer::FrameRect(const wxRect& cell, int lineHeight) {
  if (HasRoomAroundBar(cell, lineHeight)) {
    // A cell 60 high gets a frame 20 high that starts 20 below its top.
    return wxRect(cell.x + 5, cell.y + cell.height / 4 + 5, cell.width - 10,
                  cell.height / 2 - 10);
  }
  const int top = lineHeight + kGap;
  return wxRect(
      cell.x + 5, cell.y + top, cell.width - 10,
      std::max(2, std::min(kThinnestBar, cell.height - top - 2 * kGap)));
}

wxRect ZqGridCellRenderer::BarRect(const wxRect& cell, int lineHeight,
                                   int percent) {
  wxRect bar = FrameRect(cell, lineHeight);
  // Measured against the frame's full width: 50 % in a cell 110 wide gives 50 of 100.
  bar.width = percent * (cell.width - 10) / 100;
  return bar;
}

void ZqGridCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc,
                              const wxRect& rect, int, int, bool isSelected) {
  PaintCellGround(grid, attr, dc, rect, isSelected);
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  const int line = dc.GetCharHeight();
  const bool roomy = HasRoomAroundBar(rect, line);
  const wxString shown = wxString::Format("%d%%", percent);
  // In a low row the percentage and the dot stand before the status on the same line, so their
  // width is taken off before the status is fitted.
  const wxString lead = roomy ? wxString() : shown + " \u00b7 ";
  const wxString status =
      FittedStatusText(dc, rect.width - dc.GetTextExtent(lead).x);
  const palette::Palette& colours = palette::Current();
  const wxColour& text = isSelected ? colours.selectedText : colours.listText;
  dc.SetPen(colours.edged ? wxPen(text) : *wxGREY_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRoundedRectangle(FrameRect(rect, line), 2.5);
  // At 0 % the bar has no width, so only the frame is drawn.
  if (percent != 0) {
    dc.SetBrush(wxBrush(BarColour(isSelected)));
    dc.DrawRoundedRectangle(BarRect(rect, line, percent), 2.0);
  }
  dc.SetTextForeground(text);
  if (!roomy) {
    dc.DrawLabel(status.empty() ? shown : lead + status, rect,
                 wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
    return;
  }
  dc.DrawLabel(shown, rect, wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
  dc.DrawLabel(status, rect, wxALIGN_CENTRE_HORIZONTAL | wxALIGN_BOTTOM);
}

void ZqGridCellRenderer::SetStatusForms(std::vector<wxString> forms) {
  statusForms_ = std::move(forms);
}

wxString ZqGridCellRenderer::GetStatusText() const {
  return statusForms_.empty() ? wxString() : statusForms_.front();
}

wxString ZqGridCellRenderer::FittedStatusText(wxDC& dc, int cellWidth) const {
  constexpr int kMargin = 4;
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  return FirstFitting(
      statusForms_,
      [&dc](const wxString& text) { return dc.GetTextExtent(text).x; },
      cellWidth - 2 * kMargin);
}

wxGridCellRenderer* ZqGridCellRenderer::Clone() const {
  auto* copy = new ZqGridCellRenderer;
  copy->percent = percent;
  copy->statusForms_ = statusForms_;
  return copy;
}
