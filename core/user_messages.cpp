/*
 * Sends message boxes through one replaceable UserMessages object, with real wxWidgets dialogs as
 * the fallback. ShowMessageLater queues a message on the application's event loop and looks the
 * object up only when the message is due.
 */
#include "core/user_messages.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <atomic>

#include "core/app_util.h"

namespace {

class RealMessages : public UserMessages {
 public:
  int MessageBox(const wxString& text, const wxString& caption, long style,
                 wxWindow* parent) override {
    return wxMessageBox(text, caption, style, parent);
  }
  int Confirm(const wxString& text, const wxString& caption, long style,
              wxWindow* parent) override {
    wxMessageDialog dialog(parent, text, caption, style);
    // Returns a dialog id such as wxID_YES, whereas MessageBox above returns a flag such as wxYES.
    return dialog.ShowModal();
  }
  bool Offer(const wxString& text, const wxString& caption,
             const wxString& action, wxWindow* parent) override {
    wxMessageDialog dialog(parent, text, caption,
                           wxOK | wxCANCEL | wxOK_DEFAULT | wxICON_INFORMATION);
    dialog.SetOKCancelLabels(action, wxGetTranslation("Close"));
    return dialog.ShowModal() == wxID_OK;
  }
};

std::atomic<UserMessages*> installed{nullptr};

}  // namespace

UserMessages& UserMessages::Get() {
  static RealMessages real;
  UserMessages* messages = installed.load();
  return messages != nullptr ? *messages : real;
}

// Only the pointer is kept, so the object must outlive its use; nullptr brings the real dialogs
// back.
void UserMessages::Install(UserMessages* messages) {
  installed = messages;
}

void ShowMessageLater(const wxString& text, long style) {
  wxAppConsole* app = wxAppConsole::GetInstance();
  if (app == nullptr) return;
  // Text and style are captured by value because the caller has returned by then.
  app->CallAfter([text, style] {
    UserMessages::Get().MessageBox(text, AppUtil::GetProductName(), style,
                                   nullptr);
  });
}
