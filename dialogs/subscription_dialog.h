// SubscriptionDialog: a followed source's address (for a new one), folder
// and quality, and its download options. OK ends with kOkId once the
// address and the folder can be used; Cancel and closing end with 0. GUI
// thread.
#ifndef DIALOGS_SUBSCRIPTION_DIALOG_H
#define DIALOGS_SUBSCRIPTION_DIALOG_H

#include <optional>

#include "dialogs/info_dialog.h"
#include "tasks/subscription.h"

class wxChoice;
class wxTextCtrl;

class SubscriptionDialog : public InfoDialog {
 public:
  enum Id { kOkId = 1030, kCancelId, kFolderId, kOptionsId };

  // isNew: the address is asked for, else shown; folders are chosen from
  // below parentFolder at first.
  SubscriptionDialog(Subscription subscription, wxString parentFolder,
                     bool isNew);

  // The dialog over parent on the tall dialog picture: the subscription
  // the user confirmed, nothing when they cancelled.
  static std::optional<Subscription> Ask(wxWindow* parent,
                                         const Subscription& subscription,
                                         const wxString& parentFolder,
                                         bool isNew);

  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxString& title,
              const wxPoint& pos = wxDefaultPosition) override;
  void OnOk();
  // The subscription as the controls show it.
  Subscription Shown() const;

  wxTextCtrl* GetAddressField() const { return addressField_; }
  wxTextCtrl* GetFolderField() const { return folderField_; }
  wxChoice* GetQualityChoice() const { return qualityChoice_; }

 private:
  void CreateControls();
  void OnButton(wxCommandEvent& event);

  Subscription subscription_;
  const wxString parentFolder_;
  const bool isNew_;
  wxTextCtrl* addressField_ = nullptr;
  wxTextCtrl* folderField_ = nullptr;
  wxChoice* qualityChoice_ = nullptr;
};

#endif
