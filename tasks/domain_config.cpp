#include "tasks/domain_config.h"

#include <expat.h>
#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/app_util.h"
#include "core/file_util.h"
#include "platform/out_of_room.h"
#include "tasks/safe_file.h"
#include "whole_elements.h"

namespace {

const char* const kTemplate =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<video-info>\r\n"
    "<Output last-output-dir=\"\"/>\r\n"
    "</video-info>\r\n";

// One lock for every instance: the file is one per user, and the threads
// of the program write to it through any store.
std::mutex& FileMutex() {
  static std::mutex mutex;
  return mutex;
}

wxXmlNode* NextElement(wxXmlNode* node) {
  while (node != nullptr && node->GetType() != wxXML_ELEMENT_NODE) {
    node = node->GetNext();
  }
  return node;
}

// The element that holds the last output folder: the root's first element.
wxXmlNode* HeaderElement(const wxXmlNode& root) {
  return NextElement(root.GetChildren());
}

// Every task element, in list order.
std::vector<wxXmlNode*> TaskElements(const wxXmlNode& root) {
  std::vector<wxXmlNode*> tasks;
  wxXmlNode* header = HeaderElement(root);
  if (header == nullptr) return tasks;
  for (wxXmlNode* task = NextElement(header->GetNext()); task != nullptr;
       task = NextElement(task->GetNext())) {
    tasks.push_back(task);
  }
  return tasks;
}

// Appends child after last, the root's last child (null when it has none),
// without walking the list as AddChild does; returns the new last child.
wxXmlNode* AppendAfter(wxXmlNode& root, wxXmlNode* last, wxXmlNode* child) {
  if (last == nullptr) {
    root.AddChild(child);
  } else {
    root.InsertChildAfter(child, last);
  }
  return child;
}

// A task element's attributes in their order, and when each is written.
enum class Written { kAlways, kEmptyAtFirst, kWhenSet, kForYtdlp };
struct TaskAttribute {
  const char* name;
  wxString TaskInfo::*field;
  Written written;
};
const TaskAttribute kTaskAttributes[] = {
    {"Url", &TaskInfo::url, Written::kAlways},
    {"Name", &TaskInfo::name, Written::kAlways},
    {"Process", &TaskInfo::process, Written::kEmptyAtFirst},
    {"Output", &TaskInfo::output, Written::kAlways},
    {"Type", &TaskInfo::type, Written::kAlways},
    {"Suffix", &TaskInfo::suffix, Written::kAlways},
    {"Thumbnail", &TaskInfo::thumbnail, Written::kWhenSet},
    {"Page", &TaskInfo::page, Written::kWhenSet},
    {"Format", &TaskInfo::format, Written::kForYtdlp},
    {"Id", &TaskInfo::id, Written::kAlways},
    {"Archive", &TaskInfo::archive, Written::kWhenSet},
    {"Added", &TaskInfo::added, Written::kWhenSet},
    {"Size", &TaskInfo::size, Written::kWhenSet},
    {"Failure", &TaskInfo::failure, Written::kWhenSet},
};

bool IsWritten(const TaskAttribute& attribute, const TaskInfo& task) {
  switch (attribute.written) {
    case Written::kWhenSet:
      return !(task.*attribute.field).empty();
    case Written::kForYtdlp:
      return task.IsYtdlpTask();
    default:
      return true;
  }
}

// False when name is not one of kTaskAttributes.
bool ReadTaskAttribute(TaskInfo& task, const char* name, const char* value) {
  for (const TaskAttribute& known : kTaskAttributes) {
    if (std::strcmp(name, known.name) == 0) {
      // wxString cannot be moved; a swap spares copying every value.
      wxString::FromUTF8(value).swap(task.*known.field);
      return true;
    }
  }
  return false;
}

wxXmlNode* NewTaskElement(const TaskInfo& task) {
  auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, "Task");
  for (const TaskAttribute& attribute : kTaskAttributes) {
    if (!IsWritten(attribute, task)) continue;
    element->AddAttribute(attribute.name,
                          attribute.written == Written::kEmptyAtFirst
                              ? wxString()
                              : task.*attribute.field);
  }
  if (task.IsYtdlpTask()) {
    for (const auto& [name, value] : OptionAttributes(task.options)) {
      element->AddAttribute(name, value);
    }
  }
  return element;
}

// The element of the task with that id; null when the list has none.
wxXmlNode* TaskElementWithId(const wxXmlNode& root, const wxString& id) {
  wxXmlNode* header = HeaderElement(root);
  if (header == nullptr || id.empty()) return nullptr;
  for (wxXmlNode* task = NextElement(header->GetNext()); task != nullptr;
       task = NextElement(task->GetNext())) {
    if (task->GetAttribute("Id") == id) return task;
  }
  return nullptr;
}

// Reads the list as expat streams it, without building a document (the
// document costs ten times as much at start-up with 10,000 tasks). The
// root's first element holds the last output folder, the others are tasks.
class ListReader {
 public:
  struct Content {
    wxString lastOutputDir;
    std::deque<TaskInfo> tasks;
    // Some task was stored without an id: it has a new one.
    bool idsGiven = false;
  };

  // False when the file is missing, damaged or has no element under its
  // root.
  static bool Read(const wxString& path, Content& content) {
    const std::optional<std::string> text = ReadWholeFile(path);
    return text && Parse(*text, content);
  }

  static bool Parse(const std::string& text, Content& content) {
    ListReader reader(content);
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)>
        parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
    if (!parser) return false;
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(parser.get(), &ListReader::OnStart,
                          &ListReader::OnEnd);
    const bool parsed =
        XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()),
                  XML_TRUE) == XML_STATUS_OK;
    return parsed && reader.headerSeen_;
  }

 private:
  explicit ListReader(Content& content) : content_(content) {}

  static void XMLCALL OnStart(void* data, const XML_Char*,
                              const XML_Char** attributes) {
    auto& reader = *static_cast<ListReader*>(data);
    if (++reader.depth_ == 2) reader.ReadChild(attributes);
  }

  static void XMLCALL OnEnd(void* data, const XML_Char*) {
    --static_cast<ListReader*>(data)->depth_;
  }

  void ReadChild(const XML_Char** attributes) {
    if (!headerSeen_) {
      headerSeen_ = true;
      if (attributes[0] != nullptr) {
        content_.lastOutputDir = wxString::FromUTF8(attributes[1]);
      }
      return;
    }
    content_.tasks.push_back(TaskWithoutId());
    TaskInfo& task = content_.tasks.back();
    bool idRead = false;
    for (const XML_Char** pair = attributes; *pair != nullptr; pair += 2) {
      idRead = idRead || std::strcmp(pair[0], "Id") == 0;
      if (!ReadTaskAttribute(task, pair[0], pair[1])) {
        ReadOptionAttribute(task.options, pair[0], wxString::FromUTF8(pair[1]));
      }
    }
    // A missing, empty or repeated id (a list edited by hand) is replaced.
    if (!idRead || task.id.empty() || !seenIds_.insert(task.id).second) {
      task.id = NewTaskId();
      seenIds_.insert(task.id);
      content_.idsGiven = true;
    }
  }

  Content& content_;
  std::unordered_set<wxString> seenIds_;
  int depth_ = 0;
  bool headerSeen_ = false;
};

void SetAttributeValue(wxXmlNode& node, const wxString& name,
                       const wxString& value) {
  for (wxXmlAttribute* attribute = node.GetAttributes(); attribute != nullptr;
       attribute = attribute->GetNext()) {
    if (attribute->GetName() == name) {
      attribute->SetValue(value);
      return;
    }
  }
  node.AddAttribute(name, value);
}

// A task attribute written only when set goes when it is set to nothing.
void SetTaskAttributeValue(wxXmlNode& node, const wxString& name,
                           const wxString& value) {
  const bool onlyWhenSet = std::any_of(
      std::begin(kTaskAttributes), std::end(kTaskAttributes),
      [&name](const TaskAttribute& known) {
        return known.written == Written::kWhenSet && name == known.name;
      });
  if (value.empty() && onlyWhenSet) {
    node.DeleteAttribute(name);
  } else {
    SetAttributeValue(node, name, value);
  }
}

// A list damaged part-way gives back its tasks before the damage, and
// becomes them; the damaged file is kept aside, where keptAs says. How
// many tasks it gave back; none when nothing of it was whole.
std::optional<std::size_t> RecoverWholeTasks(
    const wxString& path, const std::optional<std::string>& text,
    ListReader::Content& content, wxString& keptAs) {
  const std::optional<WholeElements> whole =
      text ? WholeElementsOf(*text) : std::nullopt;
  if (!whole || !ListReader::Parse(whole->text, content)) return std::nullopt;
  keptAs = KeepDamagedFile(path, "The task list");
  const bool written = ReplaceFileSafely(path, [&whole](wxOutputStream& out) {
    out.Write(whole->text.data(), whole->text.size());
    return out.GetLastError() == wxSTREAM_NO_ERROR;
  });
  FileUtil::WriteLog(wxString::Format(
      "The task list was damaged; its %zu tasks before the damage were "
      "taken back%s",
      content.tasks.size(), written ? "" : ", but could not be written"));
  return content.tasks.size();
}

// What keeps the list from being saved, for the user.
wxString SaveProblem(int error) {
  if (platform::IsOutOfRoom(error)) {
    return "The task list cannot be saved: the disk is full. Changes are "
           "kept and saved as soon as there is room.";
  }
  const wxString cause = error == EROFS ? wxString("the disk is read-only")
                         : error == EACCES || error == EPERM
                             ? wxString("the data folder may not be written")
                             : wxString("its file cannot be written");
  return "The task list cannot be saved: " + cause +
         ". Changes are kept and saved as soon as it can be written.";
}

}  // namespace

DomainConfig::DomainConfig(const wxString& path, Loading loading)
    : path_(path) {
  if (loading == Loading::kNow) Load();
}

DomainConfig::~DomainConfig() {
  SaveLastOutputDir();
}

bool DomainConfig::IsUsable() const {
  ListReader::Content content;
  return ListReader::Read(path_, content);
}

void DomainConfig::WriteTemplate(bool force) {
  if (wxFileExists(path_) && !force) return;
  ReplaceFileSafely(path_, [](wxOutputStream& out) {
    out.Write(kTemplate, strlen(kTemplate));
    return out.GetLastError() == wxSTREAM_NO_ERROR;
  });
}

void DomainConfig::Load() {
  std::lock_guard<std::mutex> lock(FileMutex());
  ListReader::Content content;
  const std::optional<std::string> text = ReadWholeFile(path_);
  if (!text || !ListReader::Parse(*text, content)) {
    content = ListReader::Content();
    recovered_ = RecoverWholeTasks(path_, text, content, damagedKeptAs_);
    if (!recovered_) {
      if (wxFileExists(path_)) KeepDamagedFile(path_, "The task list");
      WriteTemplate(true);
      content = ListReader::Content();
      ListReader::Read(path_, content);
    }
  }
  tasks_ = std::move(content.tasks);
  if (content.idsGiven) StoreLoadedIds();
  lastOutputDir_ = content.lastOutputDir;
  if (lastOutputDir_.empty() || !FileUtil::PathExists(lastOutputDir_)) {
    lastOutputDir_ = AppUtil::GetDefaultOutputDir();
  }
}

void DomainConfig::AddTasks(const std::vector<TaskInfo>& tasks) {
  ChangeFile([&tasks](wxXmlNode& root) {
    wxXmlNode* last = root.GetChildren();
    while (last != nullptr && last->GetNext() != nullptr) {
      last = last->GetNext();
    }
    for (const TaskInfo& task : tasks) {
      last = AppendAfter(root, last, NewTaskElement(task));
    }
    return !tasks.empty();
  });
}

void DomainConfig::StoreLoadedIds() {
  ChangeFileLocked([this](wxXmlNode& root) {
    const std::vector<wxXmlNode*> elements = TaskElements(root);
    if (elements.size() != tasks_.size()) return false;
    for (size_t i = 0; i < elements.size(); ++i) {
      SetAttributeValue(*elements[i], "Id", tasks_[i].id);
    }
    return true;
  });
}

void DomainConfig::RemoveTask(const wxString& id) {
  RemoveTasks({id});
}

void DomainConfig::RemoveTasks(const std::vector<wxString>& ids) {
  const std::set<wxString> wanted(ids.begin(), ids.end());
  ChangeFile([&wanted](wxXmlNode& root) {
    std::set<wxXmlNode*> doomed;
    for (wxXmlNode* task : TaskElements(root)) {
      if (wanted.count(task->GetAttribute("Id")) > 0) doomed.insert(task);
    }
    if (doomed.empty()) return false;
    // RemoveChild looks for the child from the first one: taking every
    // child off the front and putting the kept ones back keeps a large
    // removal linear.
    std::vector<wxXmlNode*> children;
    while (wxXmlNode* child = root.GetChildren()) {
      root.RemoveChild(child);
      children.push_back(child);
    }
    wxXmlNode* last = nullptr;
    for (wxXmlNode* child : children) {
      if (doomed.count(child) > 0) {
        delete child;
        continue;
      }
      last = AppendAfter(root, last, child);
    }
    return true;
  });
}

void DomainConfig::MoveTaskDown(const wxString& id) {
  ChangeFile([&id](wxXmlNode& root) {
    wxXmlNode* task = TaskElementWithId(root, id);
    wxXmlNode* next = task ? NextElement(task->GetNext()) : nullptr;
    if (next == nullptr) return false;
    root.RemoveChild(task);
    root.InsertChildAfter(task, next);
    return true;
  });
}

void DomainConfig::SetProcess(const wxString& id, const wxString& text,
                              const wxString& size) {
  ChangeWithOthers([id, text, size](wxXmlNode& root) {
    wxXmlNode* element = TaskElementWithId(root, id);
    if (element == nullptr) return false;
    SetTaskAttributeValue(*element, "Process", text);
    if (!size.empty()) SetTaskAttributeValue(*element, "Size", size);
    return true;
  });
}

void DomainConfig::SetSuffix(const wxString& id, const wxString& suffix) {
  SetAttributeLater(id, "Suffix", suffix);
}

void DomainConfig::SetUrl(const wxString& id, const wxString& url) {
  SetAttributeLater(id, "Url", url);
}

void DomainConfig::SetFailure(const wxString& id, const wxString& reason) {
  SetAttributeLater(id, "Failure", reason);
}

void DomainConfig::ClearFailures(const std::vector<wxString>& ids) {
  const std::set<wxString> wanted(ids.begin(), ids.end());
  ChangeFile([&wanted](wxXmlNode& root) {
    bool changed = false;
    for (wxXmlNode* task : TaskElements(root)) {
      if (wanted.count(task->GetAttribute("Id")) > 0) {
        changed = task->DeleteAttribute("Failure") || changed;
      }
    }
    return changed;
  });
}

void DomainConfig::SetAttributeLater(const wxString& id, const wxString& name,
                                     const wxString& value) {
  ChangeWithOthers([id, name, value](wxXmlNode& root) {
    wxXmlNode* element = TaskElementWithId(root, id);
    if (element == nullptr) return false;
    SetTaskAttributeValue(*element, name, value);
    return true;
  });
}

// Group commit: the first caller to find no save running saves every
// change queued so far in one go; the others wait for the save that holds
// theirs. Under load, n texts cost a few saves instead of n.
void DomainConfig::ChangeWithOthers(Change change) {
  std::unique_lock<std::mutex> lock(queueMutex_);
  queued_.push_back(std::move(change));
  const std::uint64_t mine = queuingBatch_;
  while (savedBatch_ < mine) {
    if (saving_) {
      saved_.wait(lock);
      continue;
    }
    saving_ = true;
    std::vector<Change> batch;
    batch.swap(queued_);
    const std::uint64_t number = queuingBatch_++;
    lock.unlock();
    ChangeFile([&batch](wxXmlNode& root) {
      bool changed = false;
      for (const Change& each : batch) changed = each(root) || changed;
      return changed;
    });
    lock.lock();
    saving_ = false;
    savedBatch_ = number;
    saved_.notify_all();
  }
}

void DomainConfig::SaveLastOutputDir() {
  const wxString folder = lastOutputDir_;
  ChangeFile([&folder](wxXmlNode& root) {
    wxXmlNode* header = HeaderElement(root);
    if (header == nullptr) return false;
    if (header->GetAttributes() != nullptr) {
      header->GetAttributes()->SetValue(folder);
    } else {
      header->AddAttribute("last-output-dir", folder);
    }
    return true;
  });
}

void DomainConfig::ChangeFile(const Change& change) {
  std::lock_guard<std::mutex> lock(FileMutex());
  ChangeFileLocked(change);
}

// While the file cannot be written, the changed document is kept here and
// later changes go into it; only SaveUnsaved tries the disk again, so a
// full disk costs no write attempt per progress update.
void DomainConfig::ChangeFileLocked(const Change& change) {
  const bool held = unsaved_ != nullptr;
  std::unique_ptr<wxXmlDocument> document = std::move(unsaved_);
  if (!held) {
    document = std::make_unique<wxXmlDocument>();
    if (!LoadDocument(*document) || document->GetRoot() == nullptr) return;
  }
  const bool changed = change && change(*document->GetRoot());
  if (!held && !changed) return;
  if (held && change) {
    unsaved_ = std::move(document);
    return;
  }
  errno = 0;
  if (SaveDocument(*document)) {
    if (held) TellSaveProblem(wxString());
    return;
  }
  const int error = errno;
  unsaved_ = std::move(document);
  if (!held) TellSaveProblem(SaveProblem(error));
}

bool DomainConfig::SaveUnsaved() {
  std::lock_guard<std::mutex> lock(FileMutex());
  if (unsaved_ != nullptr) ChangeFileLocked(Change());
  return unsaved_ == nullptr;
}

bool DomainConfig::HasUnsavedChanges() const {
  std::lock_guard<std::mutex> lock(FileMutex());
  return unsaved_ != nullptr;
}

void DomainConfig::TellSaveProblemsTo(SaveProblemHandler handler) {
  std::lock_guard<std::mutex> lock(FileMutex());
  onSaveProblem_ = std::move(handler);
}

void DomainConfig::TellSaveProblem(const wxString& problem) const {
  if (onSaveProblem_) onSaveProblem_(problem);
}

bool DomainConfig::LoadDocument(wxXmlDocument& document) const {
  // A damaged file is handled here, not shown to the user by the parser.
  wxLogNull quiet;
  return document.Load(path_, "UTF-8", 0);
}

bool DomainConfig::SaveDocument(const wxXmlDocument& document) const {
  return ReplaceFileSafely(path_, [&document](wxOutputStream& out) {
    return document.Save(out, 2) && out.GetLastError() == wxSTREAM_NO_ERROR;
  });
}
