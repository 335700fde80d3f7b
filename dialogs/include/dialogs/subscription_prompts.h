// What the followed sources' checks ask and tell the user: whether a new
// subscription's first check takes what the source has now, and, once a
// check, how many new videos it brought. GUI thread.
#ifndef DIALOGS_SUBSCRIPTION_PROMPTS_H
#define DIALOGS_SUBSCRIPTION_PROMPTS_H

#include <cstddef>

#include "tasks/subscription.h"

// All count videos, or only what comes from now on (the default).
bool AskBackCatalogue(const Subscription& subscription, std::size_t count);
// A desktop notification; without a notification service on the desktop
// nothing is shown, and nothing is said about it.
void TellNewVideos(const Subscription& subscription, std::size_t count);

#endif
