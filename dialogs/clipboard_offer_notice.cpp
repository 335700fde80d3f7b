#include "dialogs/clipboard_offer_notice.h"

#include <wx/app.h>
#include <wx/log.h>

ClipboardOfferNotice::ClipboardOfferNotice(Taken taken)
    : taken_(std::move(taken)) {}

ClipboardOfferNotice::~ClipboardOfferNotice() {
  Close();
}

void ClipboardOfferNotice::Show(const ClipboardOffer& offer) {
  Close();
  address_ = offer.address;
  shown_ = std::make_unique<wxNotificationMessage>(OfferQuestion(offer),
                                                   OfferBody(offer));
  shown_->AddAction(wxID_OK, wxGetTranslation("Download"));
  shown_->Bind(wxEVT_NOTIFICATION_MESSAGE_ACTION,
               [this](wxCommandEvent&) { Take(); });
  shown_->Bind(wxEVT_NOTIFICATION_MESSAGE_CLICK,
               [this](wxCommandEvent&) { Take(); });
  wxLogNull quiet;
  shown_->Show(wxNotificationMessage::Timeout_Auto);
}

// Once, though a system may tell both a click and the action; later,
// since the notification that tells it is still in its handler.
void ClipboardOfferNotice::Take() {
  if (address_.empty()) return;
  const std::string address = std::move(address_);
  address_.clear();
  wxTheApp->CallAfter([taken = taken_, address] { taken(address); });
}

void ClipboardOfferNotice::Close() {
  if (shown_ == nullptr) return;
  wxLogNull quiet;
  shown_->Close();
  shown_.reset();
}
