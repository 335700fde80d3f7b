// The ground of a list cell, in the look's colours. A selected row keeps
// the look's selection colour when the list has no focus: the toolkit
// would take the desktop's grey, which need not stand out in the look.
#ifndef WINDOW_BASE_CELL_GROUND_H
#define WINDOW_BASE_CELL_GROUND_H

#include <wx/grid.h>

void PaintCellGround(const wxGrid& grid, const wxGridCellAttr& attr, wxDC& dc,
                     const wxRect& rect, bool selected);

#endif
