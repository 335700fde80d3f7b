// SubscriptionView: the Subscriptions page, in the download list's place
// when its tab is chosen: a row a followed source (title, result, videos
// downloaded, last check, quality, folder, address), and what can be done
// with the chosen one (Check now, Pause or Resume, Edit, Remove), Follow
// for a new one and the hours between checks. A view and listener of the
// program's Subscriptions; the toolkit's list, so that readers and the
// keyboard work it as any list (Return edits, Delete removes). GUI
// thread.
#ifndef DIALOGS_SUBSCRIPTION_VIEW_H
#define DIALOGS_SUBSCRIPTION_VIEW_H

#include <wx/panel.h>

#include "subscriptions/subscriptions.h"

class DomainConfig;
class DownloadArchive;
class wxButton;
class wxDataViewListCtrl;
class wxSpinCtrl;

class SubscriptionView : public wxPanel, public SubscriptionListener {
 public:
  enum Id {
    kListId = 1400,
    kFollowId,
    kCheckId,
    kPauseId,
    kEditId,
    kRemoveId,
    kHoursId
  };

  // New subscriptions' folders start as store's last output folder; the
  // counts come from archive's record. All outlive the view.
  SubscriptionView(wxWindow* parent, Subscriptions& subscriptions,
                   const DownloadArchive& archive, const DomainConfig& store,
                   const wxPoint& pos, const wxSize& size);
  ~SubscriptionView() override;

  void OnSubscriptionsChanged() override;
  // Placed again after the face was built anew.
  void FollowFace(const wxRect& rect);

  wxDataViewListCtrl* GetList() const { return list_; }
  // The chosen row's subscription; null when none is chosen.
  const Subscription* Chosen() const;
  void OnFollow();
  void OnEdit();

 private:
  void CreateControls();
  void TakeLookColours();
  void Fill();
  void EnableForChoice();
  void OnButton(wxCommandEvent& event);

  Subscriptions& subscriptions_;
  const DownloadArchive& archive_;
  const DomainConfig& store_;
  wxDataViewListCtrl* list_ = nullptr;
  wxSpinCtrl* hours_ = nullptr;
  wxButton* pause_ = nullptr;
  // The ids of the rows, in order.
  std::vector<wxString> rows_;
};

#endif
