// The MSAA side of AccessibleFace: a wxAccessible that asks the face. A
// toolkit built without accessibility leaves the windows as they are.
#include <wx/access.h>

#include "window/base/accessible_face.h"

#if wxUSE_ACCESSIBILITY

namespace {

// A toggle button gets the same role as a push button; whether it is on goes out separately, as
// the pressed state in GetState. A role without a case here falls through to the plain client
// role.
wxAccRole MsaaRoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::kPushButton:
    case AccessibleRole::kToggleButton:
      return wxROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::kPageTab:
      return wxROLE_SYSTEM_PAGETAB;
    case AccessibleRole::kList:
      return wxROLE_SYSTEM_LIST;
    case AccessibleRole::kLabel:
      return wxROLE_SYSTEM_STATICTEXT;
  }
  return wxROLE_SYSTEM_CLIENT;
}

class FaceAccessible : public wxAccessible {
 public:
  FaceAccessible(wxWindow* window, AccessibleFace& face)
      : wxAccessible(window), face_(face) {}

  // MSAA numbers child elements from 1 and keeps 0, wxACC_SELF, for the object itself, while the
  // face counts rows from 0. So child 3 asks for the text of row 2, and GetState shifts in the
  // same way.
  wxAccStatus GetName(int child, wxString* name) override {
    *name = child == wxACC_SELF ? face_.AccessibleName()
                                : face_.AccessibleRowText(child - 1);
    return wxACC_OK;
  }
  wxAccStatus GetRole(int child, wxAccRole* role) override {
    *role = child == wxACC_SELF ? MsaaRoleOf(face_.GetAccessibleRole())
                                : wxROLE_SYSTEM_LISTITEM;
    return wxACC_OK;
  }
  wxAccStatus GetDescription(int child, wxString* description) override {
    if (child != wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
    *description = face_.AccessibleDescription();
    return wxACC_OK;
  }
  wxAccStatus GetState(int child, long* state) override {
    *state = 0;
    // A row answers and returns here, so the window's own enabled and focus states are never
    // reported for a row.
    if (child != wxACC_SELF) {
      *state |= wxACC_STATE_SYSTEM_SELECTABLE;
      if (face_.IsAccessibleRowSelected(child - 1)) {
        *state |= wxACC_STATE_SYSTEM_SELECTED;
      }
      return wxACC_OK;
    }
    wxWindow* window = GetWindow();
    if (!window->IsEnabled()) *state |= wxACC_STATE_SYSTEM_UNAVAILABLE;
    if (window->AcceptsFocus()) *state |= wxACC_STATE_SYSTEM_FOCUSABLE;
    if (window->HasFocus()) *state |= wxACC_STATE_SYSTEM_FOCUSED;
    if (face_.IsAccessiblySelected()) {
      // A toggle button that is on reads as pressed.
      *state |= face_.GetAccessibleRole() == AccessibleRole::kToggleButton
                    ? wxACC_STATE_SYSTEM_PRESSED
                    : wxACC_STATE_SYSTEM_SELECTED;
    }
    return wxACC_OK;
  }
  // Only a list has children, one for each row; any other role reports none, whatever the face's
  // row count.
  wxAccStatus GetChildCount(int* count) override {
    *count = face_.GetAccessibleRole() == AccessibleRole::kList
                 ? face_.AccessibleRowCount()
                 : 0;
    return wxACC_OK;
  }
  // A null child with wxACC_OK means a simple element without an object of its own. The client
  // then puts its questions about the row to this object, with the row's child number.
  wxAccStatus GetChild(int child, wxAccessible** accessible) override {
    *accessible = child == wxACC_SELF ? this : nullptr;
    return wxACC_OK;
  }
  wxAccStatus GetDefaultAction(int child, wxString* action) override {
    if (child != wxACC_SELF || !face_.HasAccessibleAction()) {
      return wxACC_NOT_IMPLEMENTED;
    }
    *action = "Press";
    return wxACC_OK;
  }
  wxAccStatus DoDefaultAction(int child) override {
    if (child != wxACC_SELF || !face_.HasAccessibleAction()) {
      return wxACC_NOT_SUPPORTED;
    }
    wxWindow* window = GetWindow();
    // The action is queued for the window's event handling and the call returns first, so an
    // action that opens a dialog does not keep the calling program waiting.
    window->CallAfter([this] { face_.DoAccessibleAction(); });
    return wxACC_OK;
  }

 private:
  // Not owned: the face must stay alive until the window drops this object, which ForgetAccessibly
  // brings about.
  AccessibleFace& face_;
};

// A control the toolkit draws, named by a caption the program draws: the
// system's own object answers everything but the name.
class NamedAccessible : public wxAccessible {
 public:
  NamedAccessible(wxWindow* window, const wxString& name)
      : wxAccessible(window), name_(name) {}

  wxAccStatus GetName(int child, wxString* name) override {
    // This answer makes the toolkit fall back to the system's standard object.
    if (child != wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
    *name = name_;
    return wxACC_OK;
  }

 private:
  wxString name_;
};

}  // namespace

// The window owns the new object and deletes the one it held before, so a later NameAccessibly
// replaces the face's answers.
void ExposeAccessibly(wxWindow& window, AccessibleFace& face) {
  window.SetAccessible(new FaceAccessible(&window, face));
}

void ForgetAccessibly(wxWindow& window) {
  window.SetAccessible(nullptr);
}

// The event carries no text: a client that hears it asks GetName again, so the new name must be in
// place before this call.
void TellAccessibleChange(wxWindow& window) {
  wxAccessible::NotifyEvent(wxACC_EVENT_OBJECT_NAMECHANGE, &window,
                            wxOBJID_CLIENT, wxACC_SELF);
}

// The reverse of the shift in GetName: row 0 goes out as child 1, because 0 would mean the list
// itself.
void TellAccessibleRowSelected(wxWindow& window, int row) {
  wxAccessible::NotifyEvent(wxACC_EVENT_OBJECT_SELECTION, &window,
                            wxOBJID_CLIENT, row + 1);
}

void NameAccessibly(wxWindow& window, const wxString& name) {
  window.SetAccessible(new NamedAccessible(&window, name));
}

#else

void ExposeAccessibly(wxWindow&, AccessibleFace&) {}
void ForgetAccessibly(wxWindow&) {}
void TellAccessibleChange(wxWindow&) {}
void TellAccessibleRowSelected(wxWindow&, int) {}
void NameAccessibly(wxWindow&, const wxString&) {}

#endif
