/*
 * Stores the user's choice of look as one attribute on the root of a small XML file. Loading and
 * saving go through the same table of names, so a saved word maps back to its choice. A missing
 * file quietly gives the desktop's look; one that does not parse or holds an unknown word is first
 * handed to KeepDamagedFile.
 */
#include "tasks/look_choice.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "tasks/safe_file.h"

namespace {

const char kRoot[] = "look";
const char kChoice[] = "choice";

const struct {
  LookChoice choice;
  const char* name;
} kNames[] = {{LookChoice::kDesktop, "desktop"},
              {LookChoice::kStandard, "standard"},
              {LookChoice::kHighContrast, "high-contrast"}};

const char* NameOf(LookChoice choice) {
  for (const auto& entry : kNames) {
    if (entry.choice == choice) return entry.name;
  }
  return kNames[0].name;
}

// Sets choice only when it returns true; a wrong root or a name outside the table leaves it
// untouched.
bool Read(const wxXmlDocument& document, LookChoice& choice) {
  const wxXmlNode* root = document.GetRoot();
  if (root == nullptr || root->GetName() != kRoot) return false;
  const wxString name = root->GetAttribute(kChoice);
  for (const auto& entry : kNames) {
    if (name == entry.name) {
      choice = entry.choice;
      return true;
    }
  }
  return false;
}

}  // namespace

LookChoice LoadLookChoice(const wxString& path) {
  if (!wxFileExists(path)) return LookChoice::kDesktop;
  wxLogNull quiet;
  wxXmlDocument document;
  LookChoice choice = LookChoice::kDesktop;
  if (!document.Load(path, "UTF-8", 0) || !Read(document, choice)) {
    KeepDamagedFile(path, "The look setting");
    return LookChoice::kDesktop;
  }
  return choice;
}

bool SaveLookChoice(const wxString& path, LookChoice choice) {
  wxXmlDocument document;
  auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, kRoot);
  root->AddAttribute(kChoice, NameOf(choice));
  document.SetRoot(root);
  return ReplaceFileSafely(path, [&document](wxOutputStream& out) {
    // The stream's own error is checked too, so a failed write is reported even if Save returned
    // true.
    return document.Save(out, 2) && out.GetLastError() == wxSTREAM_NO_ERROR;
  });
}

bool UsesHighContrast(LookChoice choice, bool desktopAsksHighContrast) {
  // The desktop's wish counts only under kDesktop; kStandard stays standard whatever the desktop
  // asks.
  return choice == LookChoice::kHighContrast ||
         (choice == LookChoice::kDesktop && desktopAsksHighContrast);
}
