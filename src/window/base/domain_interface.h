// DomainInterface: the face layout of the main window, read once from
// Themes/face.xml. Look-ups by element path ("titlebartext:titletext")
// write one result record and return it. The program makes one and hands
// it to the main window; GUI thread only.
#ifndef WINDOW_BASE_DOMAIN_INTERFACE_H
#define WINDOW_BASE_DOMAIN_INTERFACE_H

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

class DomainInterface {
 public:
  explicit DomainInterface(const wxString& path);
  virtual ~DomainInterface() = default;

  bool Load();
  // The item's rectangle; the previous result when the path is not found.
  const wxRect& GetItemRect(const wxArrayString& names);
  // The same, for a path text joined with ':'.
  const wxRect& GetItemRect(const wxString& path);
  // The column and row of the face that repeat as the window grows (the
  // "stretch" item); a face without one stretches at its list's middle.
  wxPoint StretchPoint();

 private:
  wxString path_;
  wxXmlDocument document_;
  wxRect result_;
};

#endif
