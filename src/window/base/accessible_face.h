// What a window the program draws itself tells screen readers: its name,
// role and state, the one action a press does, and for a list its rows as
// lines. The platform's bridge (ATK on GTK, MSAA on Windows) asks the face
// when a reader asks it. GUI thread.
#ifndef WINDOW_BASE_ACCESSIBLE_FACE_H
#define WINDOW_BASE_ACCESSIBLE_FACE_H

#include <wx/string.h>
#include <wx/window.h>

enum class AccessibleRole {
  kPushButton,
  kToggleButton,
  kPageTab,
  kList,
  kLabel
};

class AccessibleFace {
 public:
  virtual wxString AccessibleName() const = 0;
  virtual AccessibleRole GetAccessibleRole() const = 0;
  virtual wxString AccessibleDescription() const { return wxString(); }
  // A selected tab, a toggle button that is on.
  virtual bool IsAccessiblySelected() const { return false; }
  // The press a reader may ask for; done later on the GUI thread.
  virtual bool HasAccessibleAction() const { return false; }
  virtual void DoAccessibleAction() {}
  // A list's rows, each read as one line.
  virtual int AccessibleRowCount() const { return 0; }
  virtual wxString AccessibleRowText(int) const { return wxString(); }
  virtual bool IsAccessibleRowSelected(int) const { return false; }

 protected:
  ~AccessibleFace() = default;
};

// From now on readers ask face about window, until ForgetAccessibly.
void ExposeAccessibly(wxWindow& window, AccessibleFace& face);
void ForgetAccessibly(wxWindow& window);
// The face's name, state or rows changed: readers are told.
void TellAccessibleChange(wxWindow& window);
// A row of a list became the selected one: readers are told once.
void TellAccessibleRowSelected(wxWindow& window, int row);
// The name a reader gives a control the toolkit draws (a text field
// labelled by a drawn caption).
void NameAccessibly(wxWindow& window, const wxString& name);

#endif
