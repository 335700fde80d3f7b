/*
 * Reads a product's addresses from an XML file and asks one of them for the latest version.
 * CheckForUpdate does the fetch on its own thread and sends the version to a window as an
 * EVT_UPDATE_RESULT event on the GUI thread. The flag checking_ keeps a second check from starting
 * while one runs, and stopping_ tells the thread that the object is going away.
 */
#include "core/domain_option.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/mstream.h>

#include "core/app_util.h"
#include "core/update_check.h"
#include "web/web_address.h"

DomainOption::DomainOption(const wxString& path) : path_(path) {}

DomainOption::~DomainOption() {
  // Set before the join, so that the fetch can see it and no result is posted. The join is needed
  // because the thread uses this object's members.
  stopping_ = true;
  if (checker_.joinable()) checker_.join();
}

void DomainOption::Load() {
  if (!wxFileExists(path_)) return;
  if (!document_.Load(path_, "UTF-8", 0)) return;
  const wxXmlNode* root = document_.GetRoot();
  if (root == nullptr) return;
  const wxXmlNode* values = root->GetChildren();
  if (values == nullptr || values->GetType() != wxXML_ELEMENT_NODE) return;

  // Values are taken by position, not by element name: the fifth child is the update file,
  // whatever it is called. With fewer children the remaining fields keep what they had.
  wxString* const positions[] = {&helpPage_,  &reserved2_,  &supportPage_,
                                 &reserved4_, &updateFile_, &downloadPage_,
                                 &reserved7_};
  const wxXmlNode* child = values->GetChildren();
  for (wxString* value : positions) {
    if (child == nullptr) break;
    *value = child->GetNodeContent();
    if (value == &updateFile_) updateFile_ += "-update.xml";
    child = child->GetNext();
  }
}

wxString DomainOption::FetchLatestVersion() const {
  std::string body;
  if (!FetchUpdateFile(updateFile_, body, stopping_)) return "";
  wxMemoryInputStream stream(body.data(), body.size());
  return ReadLatestVersion(stream);
}

void DomainOption::CheckForUpdate() {
  if (checking_ || !clipcore::IsWebAddress(updateFile_.utf8_string().c_str(),
                                           clipcore::SchemeRule::kWritten)) {
    return;
  }
  // A finished thread stays joinable, and assigning over a joinable std::thread would terminate
  // the program.
  if (checker_.joinable()) checker_.join();
  checking_ = true;
  // The target is looked up on the GUI thread when the result is there:
  // the window may have gone meanwhile.
  checker_ = std::thread([this, target = resultTarget_] {
    const wxString version = FetchLatestVersion();
    if (!stopping_) {
      // The inner lambda holds copies of target and version and not this, as it may run after the
      // object is gone. A failed fetch is posted too, with an empty version.
      wxAppConsole::GetInstance()->CallAfter([target, version] {
        wxEvtHandler* handler = target ? target() : nullptr;
        if (handler == nullptr) return;
        auto* event = new wxCommandEvent(EVT_UPDATE_RESULT, 0);
        event->SetString(version);
        wxQueueEvent(handler, event);
      });
    }
    checking_ = false;
  });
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
    // The version is the value of the attribute right after the one that equals the name:
    // name="Clip" version="2.1" gives 2.1. The loop stops before the last attribute, which has no
    // successor.
    for (const wxXmlAttribute* attribute = child->GetAttributes();
         attribute != nullptr && attribute->GetNext() != nullptr;
         attribute = attribute->GetNext()) {
      if (attribute->GetValue() == name) {
        result = attribute->GetNext()->GetValue();
        // Leaves only this element's attributes; a later element that matches replaces the result.
        break;
      }
    }
  }
  return result;
}
