/*
 * Keeps the followed sources in an XML file, with a subscription's fields as attributes and its
 * known keys as child elements. LoadSubscriptions tries the whole document first and then turns to
 * RecoveredSubscriptions, which parses just the part WholeElementsOf gives back. SaveSubscriptions
 * builds the tree anew and hands it to ReplaceFileSafely. OwnAttributes and ReadOwnAttribute are
 * the two halves of one format and have to change together.
 */
#include "tasks/subscription_store.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "core/file_util.h"
#include "tasks/safe_file.h"
#include "whole_elements.h"

namespace {

const char kRoot[] = "subscriptions";
const char kElement[] = "subscription";
const char kKnown[] = "known";
const char kCheckHours[] = "check-every-hours";

// StartName and StartNamed both search this table. The names go into the file, so after renaming
// one here, a file with the old name would be read as kFromNow.
const struct {
  BackCatalogue start;
  const char* name;
} kStarts[] = {{BackCatalogue::kAsk, "ask"},
               {BackCatalogue::kFromNow, "from-now"},
               {BackCatalogue::kAll, "all"}};

const char* StartName(BackCatalogue start) {
  for (const auto& entry : kStarts) {
    if (entry.start == start) return entry.name;
  }
  return "from-now";
}

BackCatalogue StartNamed(const wxString& name) {
  for (const auto& entry : kStarts) {
    if (name == entry.name) return entry.start;
  }
  return BackCatalogue::kFromNow;
}

// The attributes of the subscription's own fields, in their order.
std::vector<std::pair<const char*, wxString>> OwnAttributes(
    const Subscription& s) {
  // A name that is written here but unknown to ReadOwnAttribute and to the options would land in
  // otherAttributes on loading, and the next save would write it twice.
  return {{"id", s.id},
          {"address", s.address},
          {"title", s.title},
          {"folder", s.folder},
          {"quality", QualityName(s.quality)},
          {"paused", s.paused ? "1" : "0"},
          {"start", StartName(s.start)},
          {"last-check",
           wxString::Format("%lld", static_cast<long long>(s.lastCheck))},
          {"listed", s.listedBefore ? "1" : "0"},
          {"result", s.result},
          {"failed", s.failed ? "1" : "0"}};
}

// False when name is not one of the subscription's own fields.
bool ReadOwnAttribute(Subscription& s, const wxString& name,
                      const wxString& value) {
  if (name == "id") {
    s.id = value;
  } else if (name == "address") {
    s.address = value;
  } else if (name == "title") {
    s.title = value;
  } else if (name == "folder") {
    s.folder = value;
  } else if (name == "quality") {
    // An unknown name becomes kBest, so the subscription itself is still read.
    s.quality = QualityNamed(value).value_or(Quality::kBest);
  } else if (name == "paused") {
    s.paused = value == "1";
  } else if (name == "start") {
    s.start = StartNamed(value);
  } else if (name == "last-check") {
    long long seconds = 0;
    // Text that is no number, or a negative one, counts as 0, the value that stands for a source
    // not checked yet.
    s.lastCheck = value.ToLongLong(&seconds) && seconds > 0 ? seconds : 0;
  } else if (name == "listed") {
    s.listedBefore = value == "1";
  } else if (name == "result") {
    s.result = value;
  } else if (name == "failed") {
    s.failed = value == "1";
  } else {
    return false;
  }
  return true;
}

Subscription ReadSubscription(const wxXmlNode& element) {
  Subscription s;
  for (const wxXmlAttribute* a = element.GetAttributes(); a != nullptr;
       a = a->GetNext()) {
    // The subscription's own fields come first, then the options. An attribute neither knows is
    // kept with its name and value, so that NewElement can write it back and a load and save does
    // not lose it.
    if (ReadOwnAttribute(s, a->GetName(), a->GetValue())) continue;
    if (ReadOptionAttribute(s.options, a->GetName().utf8_str(),
                            a->GetValue())) {
      continue;
    }
    s.otherAttributes.emplace_back(a->GetName(), a->GetValue());
  }
  for (const wxXmlNode* child = element.GetChildren(); child != nullptr;
       child = child->GetNext()) {
    if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != kKnown) {
      continue;
    }
    const std::string key = child->GetNodeContent().utf8_string();
    if (!key.empty()) s.known.insert(key);
  }
  return s;
}

bool Read(const wxXmlDocument& document, SubscriptionFile& file) {
  const wxXmlNode* root = document.GetRoot();
  if (root == nullptr || root->GetName() != kRoot) return false;
  long hours = kDefaultCheckHours;
  // When the attribute is absent or no number, file.checkHours stays as it was.
  if (root->GetAttribute(kCheckHours).ToLong(&hours)) {
    file.checkHours = ClampedCheckHours(static_cast<int>(hours));
  }
  for (const wxXmlNode* child = root->GetChildren(); child != nullptr;
       child = child->GetNext()) {
    if (child->GetType() != wxXML_ELEMENT_NODE ||
        child->GetName() != kElement) {
      continue;
    }
    Subscription s = ReadSubscription(*child);
    // An element without an address or an id is passed over, and the ones after it are still read.
    if (!s.address.empty() && !s.id.empty()) {
      file.subscriptions.push_back(std::move(s));
    }
  }
  return true;
}

// The returned element belongs to the caller until it is put into a tree. The attribute groups
// follow the order in which ReadSubscription tries them.
wxXmlNode* NewElement(const Subscription& s) {
  auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, kElement);
  for (const auto& [name, value] : OwnAttributes(s)) {
    element->AddAttribute(name, value);
  }
  for (const auto& [name, value] : OptionAttributes(s.options)) {
    element->AddAttribute(name, value);
  }
  for (const auto& [name, value] : s.otherAttributes) {
    element->AddAttribute(name, value);
  }
  // Appended after the last one: AddChild would walk the list each time.
  wxXmlNode* last = nullptr;
  for (const std::string& key : s.known) {
    auto* known = new wxXmlNode(wxXML_ELEMENT_NODE, kKnown);
    known->AddChild(
        new wxXmlNode(wxXML_TEXT_NODE, wxString(), wxString::FromUTF8(key)));
    if (last == nullptr) {
      element->AddChild(known);
    } else {
      element->InsertChildAfter(known, last);
    }
    last = known;
  }
  return element;
}

}  // namespace

namespace {

// The subscriptions before a file's damage; none kept aside (nothing of
// it whole) when there are none.
SubscriptionFile RecoveredSubscriptions(const wxString& path) {
  SubscriptionFile file;
  const std::optional<std::string> read = ReadWholeFile(path);
  if (!read) return file;
  const std::string& text = *read;
  const std::optional<WholeElements> whole = WholeElementsOf(text);
  wxXmlDocument document;
  // The stream reads whole's text in place, without a copy, so whole has to outlive the load.
  wxMemoryInputStream in(whole ? whole->text.data() : "",
                         whole ? whole->text.size() : 0);
  if (!whole || !document.Load(in, "UTF-8", 0) || !Read(document, file)) {
    return SubscriptionFile();
  }
  // The damaged file has to be moved away before the save, which writes to the same path.
  file.damagedKeptAs = KeepDamagedFile(path, "The subscriptions");
  SaveSubscriptions(path, file);
  FileUtil::WriteLog(wxString::Format(
      "The subscriptions were damaged; the %zu before the damage were taken "
      "back",
      file.subscriptions.size()));
  return file;
}

}  // namespace

SubscriptionFile LoadSubscriptions(const wxString& path) {
  SubscriptionFile file;
  // A missing file is no damage: it gives an empty list, and nothing is logged or set aside.
  if (!wxFileExists(path)) return file;
  wxLogNull quiet;
  wxXmlDocument document;
  // A document that parses but has another root element fails in Read, and is then handled like
  // broken XML.
  if (document.Load(path, "UTF-8", 0) && Read(document, file)) return file;
  file = RecoveredSubscriptions(path);
  if (file.damagedKeptAs.empty()) {
    KeepDamagedFile(path, "The subscriptions");
    return SubscriptionFile();
  }
  return file;
}

bool SaveSubscriptions(const wxString& path, const SubscriptionFile& file) {
  wxXmlDocument document;
  auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, kRoot);
  root->AddAttribute("version", "1");
  root->AddAttribute(kCheckHours, wxString::Format("%d", file.checkHours));
  // From here the document owns root and the nodes put below it, and deletes them when it goes, so
  // the raw pointers need no delete.
  document.SetRoot(root);
  wxXmlNode* last = nullptr;
  for (const Subscription& s : file.subscriptions) {
    wxXmlNode* element = NewElement(s);
    if (last == nullptr) {
      root->AddChild(element);
    } else {
      root->InsertChildAfter(element, last);
    }
    last = element;
  }
  return ReplaceFileSafely(path, [&document](wxOutputStream& out) {
    // The stream's own error is tested beside Save's result. False from here makes
    // ReplaceFileSafely give up before it touches the old file.
    return document.Save(out, 1) && out.GetLastError() == wxSTREAM_NO_ERROR;
  });
}
