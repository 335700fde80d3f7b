/*
 * Keeps a list of adds in memory and in a JSON file, so that they outlast the program. The
 * constructor reads the file once; Add and Remove then change the list and have Save write the
 * whole of it again. Entries use the format of AddToJson with an "id" beside it.
 */
#include "intake/pending_adds.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "add_json.h"
#include "tasks/safe_file.h"
#include "tasks/task_info.h"

namespace {

using nlohmann::json;

// An entry that is no add, or has no id, is left out.
std::optional<PendingAdds::Entry> EntryOf(const json& item) {
  wxString problem;
  const std::optional<AddRequest> add = AddFromJson(item, problem);
  const wxString id = add ? TextMember(item, "id") : wxString();
  if (id.empty()) return std::nullopt;
  return PendingAdds::Entry{id, *add};
}

}  // namespace

PendingAdds::PendingAdds(wxString path) : path_(std::move(path)) {
  const std::string text = ReadWholeFile(path_).value_or(std::string());
  // A missing, unreadable or empty file simply means no pending adds; only text of the wrong shape
  // is kept as damaged.
  if (text.empty()) return;
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.contains("adds") ||
      !document["adds"].is_array()) {
    KeepDamagedFile(path_, "The pending adds");
    return;
  }
  for (const json& item : document["adds"]) {
    if (const std::optional<Entry> entry = EntryOf(item)) {
      entries_.push_back(*entry);
    }
  }
}

std::optional<wxString> PendingAdds::Add(const AddRequest& request) {
  // Added first because Save writes entries_; when that fails the entry is taken out again, and
  // nullopt tells the caller that nothing was kept.
  entries_.push_back({NewTaskId(), request});
  if (Save()) return entries_.back().id;
  entries_.pop_back();
  return std::nullopt;
}

void PendingAdds::Remove(const wxString& id) {
  const auto found =
      std::find_if(entries_.begin(), entries_.end(),
                   [&id](const Entry& entry) { return entry.id == id; });
  // An unknown id changes nothing and writes nothing.
  if (found == entries_.end()) return;
  entries_.erase(found);
  Save();
}

bool PendingAdds::Save() const {
  json adds = json::array();
  for (const Entry& entry : entries_) {
    json add = AddToJson(entry.request);
    add["id"] = entry.id.utf8_string();
    adds.push_back(add);
  }
  const std::string text = json{{"adds", adds}}.dump(1) + "\n";
  return ReplaceFileSafely(path_, [&text](wxOutputStream& out) {
    out.Write(text.data(), text.size());
    return out.GetLastError() == wxSTREAM_NO_ERROR;
  });
}
