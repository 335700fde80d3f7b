// How the user left the main window: its place, size and maximized state,
// the list's columns (order, widths, which are shown), sort and row
// height, and the settings page last shown. Kept in the data folder in a file
// of its own (JSON). Window-free.
#ifndef TASKS_WINDOW_LAYOUT_H
#define TASKS_WINDOW_LAYOUT_H

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <optional>
#include <vector>

#include "tasks/task_columns.h"

struct ColumnLayout {
  TaskColumn column;
  // In layout units, as TaskColumnList() gives their first widths.
  int width;
  bool shown;

  bool operator==(const ColumnLayout& other) const {
    return column == other.column && width == other.width &&
           shown == other.shown;
  }
};

struct WindowLayout {
  // In pixels of the desktop; none before the window was first closed.
  std::optional<wxRect> place;
  bool maximized = false;
  // Every column once, in the order shown; the first order when none.
  std::vector<ColumnLayout> columns;
  TaskSort sort;
  // Lower rows, the progress on one line: more tasks shown.
  bool compactRows = false;
  wxString settingsPage;

  bool operator==(const WindowLayout& other) const;
};

// The columns as they are first: every one, in TaskColumnList()'s order.
std::vector<ColumnLayout> FirstColumns();

// The layout stored at path: the first one when there is no file; a file
// that cannot be read is kept aside and counts as none. Columns it does
// not name come after those it does, as they are first.
WindowLayout LoadWindowLayout(const wxString& path);
bool SaveWindowLayout(const wxString& path, const WindowLayout& layout);

// Where a window of place goes on screens: where it was, when that is
// still on one of them; else its size on the primary one (work area),
// no larger than that, centred; never smaller than minimum, the smallest
// the window can be now.
wxRect PlaceOnScreens(const wxRect& place, const std::vector<wxRect>& screens,
                      const wxSize& minimum);

#endif
