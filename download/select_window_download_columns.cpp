// The download list's columns: their order, widths and choice as the user
// leaves them, the header's menu, and a header's click that sorts.
#include <wx/intl.h>

#include <algorithm>
#include <memory>

#include "download/select_window_download.h"
#include "window/base/layout_units.h"

namespace {

// The menu ids of the columns' items: one after another from here.
constexpr int kFirstColumnItem = wxID_HIGHEST + 300;
// Column items use the ids from kFirstColumnItem up, one for each entry of TaskColumnList, so this
// id stays clear of them for up to 100 columns.
constexpr int kCompactRowsItem = kFirstColumnItem + 100;

// Goes by position in the enum: kProgress and what is declared before it stay in the list, so
// moving an enumerator across kProgress changes what the user can hide.
bool MayHide(TaskColumn column) {
  return static_cast<int>(column) > static_cast<int>(TaskColumn::kProgress);
}

}  // namespace

void SelectWindowDOWNLOAD::UseLayout(const std::vector<ColumnLayout>& columns,
                                     const TaskSort& sort) {
  // A layout with another number of columns is dropped whole and columns_ stays as it was; the
  // sort is still taken.
  if (columns.size() == TaskColumnList().size()) columns_ = columns;
  ApplyColumns();
  view_.SetSort(sort);
  ShowSortIndicator();
  UpdateView();
}

// The order of columns_ is the order on screen, while the enum value is the grid's fixed column
// index. Entries for columns 0, 2, 1 give the order {0, 2, 1}, which puts grid column 2 in second
// place.
void SelectWindowDOWNLOAD::ApplyColumns() {
  wxArrayInt order;
  for (const ColumnLayout& column : columns_) {
    const int col = static_cast<int>(column.column);
    // Hidden columns are pushed too, since SetColumnsOrder needs an entry for each column of the
    // grid.
    order.push_back(col);
    if (column.shown) {
      grid_->ShowCol(col);
      grid_->SetColSize(col, FromLayout(this, column.width));
    } else {
      grid_->HideCol(col);
    }
  }
  grid_->SetColumnsOrder(order);
}

void SelectWindowDOWNLOAD::BindHeader() {
  grid_->EnableDragColMove(true);
  grid_->Bind(wxEVT_GRID_LABEL_LEFT_CLICK, [this](wxGridEvent& event) {
    // The rows' own label column is hidden: a header is a column's.
    if (event.GetCol() >= 0) ClickHeader(event.GetCol());
  });
  grid_->Bind(wxEVT_GRID_LABEL_RIGHT_CLICK, [this](wxGridEvent&) {
    // PopupMenu returns once the menu has closed and does not take ownership, so the menu is freed
    // here.
    std::unique_ptr<wxMenu> menu(NewHeaderMenu());
    PopupMenu(menu.get());
  });
  grid_->Bind(wxEVT_GRID_COL_SIZE, [this](wxGridSizeEvent& event) {
    TakeColumnWidth(event.GetRowOrCol());
    event.Skip();
  });
  // Told before the move: the order is read once it is made.
  grid_->Bind(wxEVT_GRID_COL_MOVE, [this](wxGridEvent& event) {
    CallAfter([this] { TakeColumnOrder(); });
    event.Skip();
  });
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent& event) {
        // Undoes the id arithmetic of NewHeaderMenu: the offset from kFirstColumnItem is the enum
        // value.
        const auto column =
            static_cast<TaskColumn>(event.GetId() - kFirstColumnItem);
        ShowColumn(column, event.IsChecked());
      },
      kFirstColumnItem,
      kFirstColumnItem + static_cast<int>(TaskColumnList().size()) - 1);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent& event) {
        UseCompactRows(event.IsChecked());
        TellLayout();
      },
      kCompactRowsItem);
}

// Does not report the change itself; the menu's handler calls TellLayout after it.
void SelectWindowDOWNLOAD::UseCompactRows(bool compact) {
  if (compact == compactRows_) return;
  compactRows_ = compact;
  SizeRowsAndColumns();
  grid_->ForceRefresh();
}

void SelectWindowDOWNLOAD::ClickHeader(int col) {
  if (col < 0 || col >= static_cast<int>(TaskColumnList().size())) return;
  const TaskSort next =
      NextSortOnClick(view_.Sort(), static_cast<TaskColumn>(col));
  // An unchanged sort ends here, so the list is not sorted again and the layout's watcher is not
  // called.
  if (next == view_.Sort()) return;
  SortBy(next);
  ShowSortIndicator();
  TellAccessibleChange(*grid_->GetGridWindow());
  TellLayout();
}

void SelectWindowDOWNLOAD::ShowSortIndicator() {
  const TaskSort& sort = view_.Sort();
  if (sort.column == TaskColumn::kQueue) {
    grid_->UnsetSortingColumn();
  } else {
    // The grid asks for "ascending", hence the negation.
    grid_->SetSortingColumn(static_cast<int>(sort.column), !sort.descending);
  }
}

// The caller owns the menu. Items follow the order on screen, but their ids come from the enum, so
// a moved column still maps back to itself.
wxMenu* SelectWindowDOWNLOAD::NewHeaderMenu() const {
  auto* menu = new wxMenu;
  for (const ColumnLayout& column : columns_) {
    if (!MayHide(column.column)) continue;
    const TaskColumnInfo& info =
        TaskColumnList()[static_cast<int>(column.column)];
    menu->AppendCheckItem(kFirstColumnItem + static_cast<int>(column.column),
                          wxGetTranslation(info.label));
    menu->Check(kFirstColumnItem + static_cast<int>(column.column),
                column.shown);
  }
  menu->AppendSeparator();
  menu->AppendCheckItem(kCompactRowsItem, wxGetTranslation("Compact rows"));
  menu->Check(kCompactRowsItem, compactRows_);
  return menu;
}

void SelectWindowDOWNLOAD::ShowColumn(TaskColumn column, bool shown) {
  // Guards callers other than the menu, which offers no such columns.
  if (!MayHide(column)) return;
  for (ColumnLayout& held : columns_) {
    if (held.column == column) held.shown = shown;
  }
  ApplyColumns();
  TellLayout();
}

void SelectWindowDOWNLOAD::TakeColumnWidth(int col) {
  for (ColumnLayout& held : columns_) {
    // A hidden column measures 0; skipping it keeps the width it had, which ApplyColumns restores
    // when it is shown again.
    if (static_cast<int>(held.column) == col && grid_->IsColShown(col)) {
      held.width = ToLayout(this, grid_->GetColSize(col));
    }
  }
  TellLayout();
}

void SelectWindowDOWNLOAD::TakeColumnOrder() {
  std::vector<ColumnLayout> ordered;
  for (int pos = 0; pos < grid_->GetNumberCols(); ++pos) {
    const int col = grid_->GetColAt(pos);
    const auto held = std::find_if(columns_.begin(), columns_.end(),
                                   [col](const ColumnLayout& c) {
                                     return static_cast<int>(c.column) == col;
                                   });
    if (held != columns_.end()) ordered.push_back(*held);
  }
  // Taken only when each held column was found in the grid; otherwise the old order stays, so no
  // column drops out of columns_.
  if (ordered.size() == columns_.size()) columns_ = std::move(ordered);
  TellLayout();
}

void SelectWindowDOWNLOAD::TellLayout() {
  // Calling an empty std::function would throw, so nothing happens until a watcher is set.
  if (watchLayout_) watchLayout_();
}

// Puts into words what ShowSortIndicator draws: the queue's order, which has no arrow, gets a
// sentence of its own, and other sorts name the column's translated label and the direction.
wxString SelectWindowDOWNLOAD::AccessibleDescription() const {
  const TaskSort& sort = view_.Sort();
  if (sort.column == TaskColumn::kQueue) {
    return wxGetTranslation("In the order they download");
  }
  const wxString label =
      wxGetTranslation(TaskColumnList()[static_cast<int>(sort.column)].label);
  return wxString::Format(sort.descending
                              ? wxGetTranslation("Sorted by %s, descending")
                              : wxGetTranslation("Sorted by %s, ascending"),
                          label);
}
