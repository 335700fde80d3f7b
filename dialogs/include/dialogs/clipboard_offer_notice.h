// The desktop notification of a copied link: "Download …?" with the
// address and a Download action; the action, or a click on the
// notification where the system has no actions, takes the offer. One
// notification at a time: a newer offer replaces the one shown. Without a
// notification service nothing is shown, and nothing is said about it.
// GUI thread.
#ifndef DIALOGS_CLIPBOARD_OFFER_NOTICE_H
#define DIALOGS_CLIPBOARD_OFFER_NOTICE_H

#include <wx/notifmsg.h>

#include <functional>
#include <memory>
#include <string>

#include "intake/clipboard_offer.h"

class ClipboardOfferNotice {
 public:
  using Taken = std::function<void(const std::string& address)>;

  explicit ClipboardOfferNotice(Taken taken);
  ~ClipboardOfferNotice();
  ClipboardOfferNotice(const ClipboardOfferNotice&) = delete;
  ClipboardOfferNotice& operator=(const ClipboardOfferNotice&) = delete;

  void Show(const ClipboardOffer& offer);

 private:
  void Take();
  void Close();

  Taken taken_;
  std::string address_;
  std::unique_ptr<wxNotificationMessage> shown_;
};

#endif
