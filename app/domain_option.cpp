/*
 * Reads the product's page addresses from an XML file by position, and looks up the latest version
 * in an update file at one of them. Load comes first: without an update address a check ends
 * before it fetches. CheckForUpdate posts the version it found as an event.
 */
#include "domain_option.h"

#include <wx/filefn.h>
#include <wx/mstream.h>
#include <wx/uri.h>

#include "app_util.h"
#include "update_check.h"

DomainOption* theDomainOption = nullptr;

namespace {

bool IsWebAddress(const wxString& address) {
  const wxURI uri(address);
  const wxString scheme = uri.GetScheme().Lower();
  return (scheme == "http" || scheme == "https") && !uri.GetServer().empty();
}

}  // namespace

DomainOption::DomainOption(const wxString& path) : path_(path) {}

void DomainOption::Load() {
  if (!wxFileExists(path_)) return;
  if (!document_.Load(path_, "UTF-8", 0)) return;
  const wxXmlNode* root = document_.GetRoot();
  if (root == nullptr) return;
  const wxXmlNode* values = root->GetChildren();
  if (values == nullptr || values->GetType() != wxXML_ELEMENT_NODE) return;

  // The n-th node fills the n-th member, whatever its tag. A file with three nodes sets helpPage_,
  // reserved2_ and supportPage_ and leaves the rest as they were.
  wxString* const positions[] = {&helpPage_,  &reserved2_,  &supportPage_,
                                 &reserved4_, &updateFile_, &downloadPage_,
                                 &reserved7_};
  const wxXmlNode* child = values->GetChildren();
  for (wxString* value : positions) {
    if (child == nullptr) break;
    *value = child->GetNodeContent();
    // An empty node gives "-update.xml", which has no scheme, so FetchLatestVersion turns it down.
    if (value == &updateFile_) updateFile_ += "-update.xml";
    child = child->GetNext();
  }
}

bool DomainOption::FetchLatestVersion(wxString& version) const {
  if (!IsWebAddress(updateFile_)) return false;
  std::string body;
  version.clear();
  if (FetchUpdateFile(updateFile_, body)) {
    wxMemoryInputStream stream(body.data(), body.size());
    version = ReadLatestVersion(stream);
  }
  // True means a check was made; version is "" when the fetch or the reading failed.
  return true;
}

void DomainOption::CheckForUpdate() {
  wxString version;
  if (!FetchLatestVersion(version)) return;
  // Asked after the fetch, so the event goes to the window there is by then.
  wxEvtHandler* target = resultTarget_ ? resultTarget_() : nullptr;
  if (target == nullptr) return;
  auto* event = new wxCommandEvent(EVT_UPDATE_RESULT, 0);
  event->SetString(version);
  wxQueueEvent(target, event);
}

wxString DomainOption::ReadLatestVersion(wxInputStream& stream) const {
  if (!stream.IsOk()) return "";
  wxXmlDocument document;
  if (!document.Load(stream, "UTF-8", 0)) return "";
  return FindProductVersion(document, AppUtil::GetProductName());
}

wxString DomainOption::FindProductVersion(const wxXmlDocument& document,
                                          const wxString& name) const {
  wxString result;
  const wxXmlNode* root = document.GetRoot();
  if (root == nullptr) return result;
  for (const wxXmlNode* child = root->GetChildren(); child != nullptr;
       child = child->GetNext()) {
    // The version is the value right after the one equal to name, so the order of attributes
    // counts.
    for (const wxXmlAttribute* attribute = child->GetAttributes();
         attribute != nullptr && attribute->GetNext() != nullptr;
         attribute = attribute->GetNext()) {
      if (attribute->GetValue() == name) {
        result = attribute->GetNext()->GetValue();
        break;
      }
    }
  }
  return result;
}
