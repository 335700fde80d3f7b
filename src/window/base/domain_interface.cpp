/*
 * Loads an XML layout on construction and answers look-ups by walking down its elements by name.
 * All look-ups share one result record, so a returned reference changes with the next successful
 * one; copy it to keep it.
 */
#include "window/base/domain_interface.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <cstdlib>

namespace {

// A missing attribute reads as empty text and so gives 0.
int AttributeNumber(const wxXmlNode& node, const char* name) {
  return std::atoi(node.GetAttribute(name).utf8_string().c_str());
}

}  // namespace

DomainInterface::DomainInterface(const wxString& path) : path_(path) {
  Load();
}

bool DomainInterface::Load() {
  if (!wxFileExists(path_)) return false;
  wxLogNull quiet;
  if (!document_.Load(path_, "UTF-8")) return false;
  return document_.GetRoot() != nullptr;
}

const wxRect& DomainInterface::GetItemRect(const wxArrayString& names) {
  const wxXmlNode* root = document_.IsOk() ? document_.GetRoot() : nullptr;
  if (root == nullptr || names.empty()) return result_;
  const wxXmlNode* node = root->GetChildren();
  for (size_t index = 0; node != nullptr;) {
    // The first sibling with the name is taken for good: if the rest of the path is not below it,
    // later siblings of the same name are not tried.
    while (node != nullptr && node->GetName() != names[index]) {
      node = node->GetNext();
    }
    if (node == nullptr) break;
    if (index + 1 == names.size()) {
      result_ = wxRect(AttributeNumber(*node, "x"), AttributeNumber(*node, "y"),
                       AttributeNumber(*node, "width"),
                       AttributeNumber(*node, "height"));
      break;
    }
    node = node->GetChildren();
    ++index;
  }
  return result_;
}

// The '\0' turns off wxSplit's escape character, so a backslash stays part of a name.
const wxRect& DomainInterface::GetItemRect(const wxString& path) {
  return GetItemRect(wxSplit(path, ':', '\0'));
}

wxPoint DomainInterface::StretchPoint() {
  const wxXmlNode* root = document_.IsOk() ? document_.GetRoot() : nullptr;
  for (const wxXmlNode* node = root ? root->GetChildren() : nullptr;
       node != nullptr; node = node->GetNext()) {
    if (node->GetName() == "stretch") {
      return wxPoint(AttributeNumber(*node, "x"), AttributeNumber(*node, "y"));
    }
  }
  // Without a stretch item, a list at x 10 and 200 wide gives column 110. This look-up also
  // overwrites the shared result.
  const wxRect list = GetItemRect("selectwidow");
  return wxPoint(list.x + list.width / 2, list.y + list.height / 2);
}
