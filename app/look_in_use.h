// The look the program shows: the standard one or high contrast, by the
// user's choice or, when he leaves it to the desktop, by the desktop's
// setting. Pictures and the kit's colours follow it. GUI thread.
#ifndef APP_LOOK_IN_USE_H
#define APP_LOOK_IN_USE_H

#include "tasks/look_choice.h"

// Whether the choice and the desktop ask for high contrast now.
bool ChosenLookIsHighContrast(LookChoice choice);
// Pictures and colours of that look from now on.
void UseLook(bool highContrast);
bool LookInUseIsHighContrast();

#endif
