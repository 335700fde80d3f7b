// The followed sources' file in the data folder: XML like the task list,
// replaced whole on every save, kept aside when it cannot be read.
// Attributes it does not know (a later version's) are kept as they were.
// Window-free.
#ifndef TASKS_SUBSCRIPTION_STORE_H
#define TASKS_SUBSCRIPTION_STORE_H

#include <wx/string.h>

#include <vector>

#include "tasks/subscription.h"

struct SubscriptionFile {
  int checkHours = kDefaultCheckHours;
  std::vector<Subscription> subscriptions;
  // Of a file damaged part-way, read as far as it was whole: where the
  // damaged file is kept.
  wxString damagedKeptAs;
};

// Nothing followed when there is no file, or one that cannot be read at
// all; a file damaged part-way gives back the subscriptions before the
// damage, and is replaced by them.
SubscriptionFile LoadSubscriptions(const wxString& path);
bool SaveSubscriptions(const wxString& path, const SubscriptionFile& file);

#endif
