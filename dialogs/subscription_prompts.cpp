/*
 * Puts a yes-or-no question about a source's existing videos and shows a desktop notification
 * about new ones.
 */
#include "dialogs/subscription_prompts.h"

#include <wx/log.h>
#include <wx/notifmsg.h>

#include "core/app_util.h"
#include "core/user_messages.h"

bool AskBackCatalogue(const Subscription& subscription, std::size_t count) {
  // A source without a title yet is named by its address.
  const wxString source =
      subscription.title.empty() ? subscription.address : subscription.title;
  // No is the default button, so pressing Enter at once does not start a mass download.
  return UserMessages::Get().Confirm(
             wxString::Format(
                 "Download all %zu videos that %s has now?\n\nNo: only the "
                 "videos that come from now on are downloaded.",
                 count, source),
             AppUtil::GetProductName(),
             wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, nullptr) == wxID_YES;
}

void TellNewVideos(const Subscription& subscription, std::size_t count) {
  // Silences wxWidgets log messages until the function returns, so a notification that fails
  // raises no error box.
  wxLogNull quiet;
  wxNotificationMessage notice(AppUtil::GetProductName(),
                               NewVideosNotice(count, subscription));
  notice.Show();
}
