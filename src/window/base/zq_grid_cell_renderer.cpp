#include "window/base/zq_grid_cell_renderer.h"

#include <wx/dc.h>
#include <wx/settings.h>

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

wxRect ZqGridCellRenderer::FrameRect(const wxRect& cell) {
  return wxRect(cell.x + 5, cell.y + cell.height / 4 + 5, cell.width - 10,
                cell.height / 2 - 10);
}

wxRect ZqGridCellRenderer::BarRect(const wxRect& cell, int percent) {
  wxRect bar = FrameRect(cell);
  bar.width = percent * (cell.width - 10) / 100;
  return bar;
}

void ZqGridCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc,
                              const wxRect& rect, int, int, bool isSelected) {
  PaintCellGround(grid, attr, dc, rect, isSelected);
  const wxString status = FittedStatusText(dc, rect.width);
  const palette::Palette& colours = palette::Current();
  const wxColour& text = isSelected ? colours.selectedText : colours.listText;
  dc.SetPen(colours.edged ? wxPen(text) : *wxGREY_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRoundedRectangle(FrameRect(rect), 2.5);
  if (percent != 0) {
    dc.SetBrush(wxBrush(BarColour(isSelected)));
    dc.DrawRoundedRectangle(BarRect(rect, percent), 2.0);
  }
  dc.SetTextForeground(text);
  dc.DrawLabel(wxString::Format("%d%%", percent), rect,
               wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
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
