/*
 * Stores the window's place, columns, sort and a few choices as JSON, and fits a kept place to the
 * screens at hand. Reading mends each part by itself, and a file that is no JSON object goes to
 * KeepDamagedFile and gives the first layout. A place read from the file is checked only for a
 * positive size, so PlaceOnScreens has to decide whether it can still be used.
 */
#include "tasks/window_layout.h"

#include <wx/filefn.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "tasks/safe_file.h"

using nlohmann::json;

bool WindowLayout::operator==(const WindowLayout& other) const {
  return place == other.place && maximized == other.maximized &&
         columns == other.columns && sort == other.sort &&
         compactRows == other.compactRows && settingsPage == other.settingsPage;
}

std::vector<ColumnLayout> FirstColumns() {
  std::vector<ColumnLayout> columns;
  for (const TaskColumnInfo& info : TaskColumnList()) {
    columns.push_back({info.column, info.width, info.shownAtFirst});
  }
  return columns;
}

namespace {

const char* KeyOf(TaskColumn column) {
  for (const TaskColumnInfo& info : TaskColumnList()) {
    if (info.column == column) return info.key;
  }
  return "queue";
}

std::string Text(const json& value, const char* name) {
  const auto found = value.find(name);
  return found != value.end() && found->is_string() ? found->get<std::string>()
                                                    : std::string();
}

std::optional<int> Number(const json& value, const char* name) {
  const auto found = value.find(name);
  if (found == value.end() || !found->is_number_integer()) return std::nullopt;
  return found->get<int>();
}

bool Flag(const json& value, const char* name) {
  const auto found = value.find(name);
  return found != value.end() && found->is_boolean() && found->get<bool>();
}

std::optional<wxRect> ReadPlace(const json& window) {
  const auto x = Number(window, "x");
  const auto y = Number(window, "y");
  const auto width = Number(window, "width");
  const auto height = Number(window, "height");
  // The place is taken whole or not at all: one missing number or an empty size drops it.
  if (!x || !y || !width || !height || *width <= 0 || *height <= 0) {
    return std::nullopt;
  }
  return wxRect(*x, *y, *width, *height);
}

// The first columns are always shown: only the others may be hidden.
bool MayHide(TaskColumn column) {
  // Compares enum values, so the order of TaskColumn matters: a column put before kProgress can no
  // longer be hidden.
  return static_cast<int>(column) > static_cast<int>(TaskColumn::kProgress);
}

std::vector<ColumnLayout> ReadColumns(const json& stored) {
  std::vector<ColumnLayout> columns;
  std::set<TaskColumn> seen;
  if (stored.is_array()) {
    for (const json& entry : stored) {
      if (!entry.is_object()) continue;
      const TaskColumnInfo* info =
          ColumnWithKey(wxString::FromUTF8(Text(entry, "key")));
      // Unknown keys are skipped, and of a column listed twice the first entry counts, so no
      // column appears double.
      if (info == nullptr || !seen.insert(info->column).second) continue;
      // A missing width takes the column's own; others are held between 10 and 2000, so 5 becomes
      // 10.
      const int width =
          std::clamp(Number(entry, "width").value_or(info->width), 10, 2000);
      // A stored "shown" is ignored for columns that may not be hidden. For the others, a missing
      // one means hidden.
      const bool shown = !MayHide(info->column) || Flag(entry, "shown");
      columns.push_back({info->column, width, shown});
    }
  }
  // Columns the file does not name are added at the end with their first width and visibility, so
  // the result covers every column in the list.
  for (const ColumnLayout& first : FirstColumns()) {
    if (seen.count(first.column) == 0) columns.push_back(first);
  }
  return columns;
}

TaskSort ReadSort(const json& stored) {
  if (!stored.is_object()) return TaskSort();
  const TaskColumnInfo* info =
      ColumnWithKey(wxString::FromUTF8(Text(stored, "column")));
  // The preview column is not accepted as a sort, and like an unknown key gives the default one.
  if (info == nullptr || info->column == TaskColumn::kPreview)
    return TaskSort();
  return {info->column, Flag(stored, "descending")};
}

WindowLayout Read(const json& stored) {
  WindowLayout layout;
  if (const auto window = stored.find("window");
      window != stored.end() && window->is_object()) {
    layout.place = ReadPlace(*window);
    layout.maximized = Flag(*window, "maximized");
  }
  // stored must be an object, which LoadWindowLayout checks first, because value() throws on other
  // types. A missing member becomes null, which both readers take as nothing stored.
  layout.columns = ReadColumns(stored.value("columns", json()));
  layout.sort = ReadSort(stored.value("sort", json()));
  layout.compactRows = Flag(stored, "compact-rows");
  layout.settingsPage = wxString::FromUTF8(Text(stored, "settings-page"));
  return layout;
}

}  // namespace

WindowLayout LoadWindowLayout(const wxString& path) {
  WindowLayout first;
  first.columns = FirstColumns();
  if (!wxFileExists(path)) return first;
  const std::optional<std::string> text = ReadWholeFile(path);
  const json stored = text ? json::parse(*text, nullptr, false)
                           : json(json::value_t::discarded);
  if (!stored.is_object()) {
    KeepDamagedFile(path, "The window's layout");
    return first;
  }
  return Read(stored);
}

bool SaveWindowLayout(const wxString& path, const WindowLayout& layout) {
  json stored = json::object();
  // Without a place the maximized state is not written either, as it lives in the same member.
  if (layout.place) {
    stored["window"] = {{"x", layout.place->x},
                        {"y", layout.place->y},
                        {"width", layout.place->width},
                        {"height", layout.place->height},
                        {"maximized", layout.maximized}};
  }
  json columns = json::array();
  for (const ColumnLayout& column : layout.columns) {
    columns.push_back({{"key", KeyOf(column.column)},
                       {"width", column.width},
                       {"shown", column.shown}});
  }
  stored["columns"] = columns;
  if (layout.sort.column != TaskColumn::kQueue) {
    stored["sort"] = {{"column", KeyOf(layout.sort.column)},
                      {"descending", layout.sort.descending}};
  }
  // Left out when false or empty, since reading takes a missing member as just that.
  if (layout.compactRows) stored["compact-rows"] = true;
  if (!layout.settingsPage.empty()) {
    stored["settings-page"] = layout.settingsPage.utf8_string();
  }
  const std::string text = stored.dump(2) + "\n";
  return ReplaceFileSafely(path, [&text](wxOutputStream& out) {
    out.Write(text.data(), text.size());
    return out.GetLastError() == wxSTREAM_NO_ERROR;
  });
}

wxRect PlaceOnScreens(const wxRect& kept, const std::vector<wxRect>& screens,
                      const wxSize& minimum) {
  // Kept at another scale or text size, it may be smaller than the face.
  const wxRect place(kept.GetPosition(),
                     wxSize(std::max(kept.width, minimum.x),
                            std::max(kept.height, minimum.y)));
  // Its title bar must be reachable: a strip of its top on some screen.
  const wxRect top(place.x, place.y, place.width, std::min(place.height, 30));
  for (const wxRect& screen : screens) {
    const wxRect seen = screen.Intersect(top);
    // One screen alone must show 100 pixels of the strip's width, or all of it if the window is
    // narrower. With a screen 1920 wide at 0, a window 800 wide at x 1800 shows 120 and stays; at
    // 1850 it shows 70 and is moved.
    if (seen.width >= std::min(100, place.width) && seen.height > 0) {
      return place;
    }
  }
  // With no screen to measure against, the place is kept, grown to the minimum at most.
  if (screens.empty()) return place;
  // Otherwise the window is centred on the first screen and shrunk to fit it, but not below the
  // minimum. A width of 800 on 1920 starts (1920 - 800) / 2 = 560 from its left edge; a minimum
  // wider than the screen hangs over both sides.
  const wxRect& primary = screens.front();
  const wxSize size(
      std::max(minimum.x, std::min(place.width, primary.width)),
      std::max(minimum.y, std::min(place.height, primary.height)));
  return wxRect(primary.x + (primary.width - size.x) / 2,
                primary.y + (primary.height - size.y) / 2, size.x, size.y);
}
