// The one way the program tells the user something or asks a question, so
// that tests can record and answer what the windows would show. The
// program shows real message boxes; a test installs its own UserMessages.
#ifndef CORE_USER_MESSAGES_H
#define CORE_USER_MESSAGES_H

#include <wx/string.h>

// Windows' own headers make MessageBox a macro: they are read here, once,
// and the name is given back to the seam.
#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>
#undef MessageBox
#endif

class wxWindow;

class UserMessages {
 public:
  virtual ~UserMessages() = default;
  // wxMessageBox: returns wxOK, wxYES, wxNO or wxCANCEL.
  virtual int MessageBox(const wxString& text, const wxString& caption,
                         long style, wxWindow* parent) = 0;

  // wxMessageDialog::ShowModal: returns wxID_OK, wxID_CANCEL, ...
  virtual int Confirm(const wxString& text, const wxString& caption, long style,
                      wxWindow* parent) = 0;

  // A message that offers one action, the default button (Return), beside
  // Close; true when the action was chosen.
  virtual bool Offer(const wxString& text, const wxString& caption,
                     const wxString& action, wxWindow* parent) = 0;

  static UserMessages& Get();
  // Installs messages for the program's life (or a test's); null restores
  // the real message boxes.
  static void Install(UserMessages* messages);
};

// Shows a message later on the GUI thread, from any thread, without
// waiting for it.
void ShowMessageLater(const wxString& text, long style);

#endif
