// Which look the user chose: the desktop's (high contrast when the desktop
// asks for it), the standard one, or high contrast. Kept in the data
// folder in a file of its own. Window-free.
#ifndef TASKS_LOOK_CHOICE_H
#define TASKS_LOOK_CHOICE_H

#include <wx/string.h>

enum class LookChoice { kDesktop, kStandard, kHighContrast };

// The choice stored at path: the desktop's when there is no file; a file
// that cannot be read is kept aside and counts as none.
LookChoice LoadLookChoice(const wxString& path);
bool SaveLookChoice(const wxString& path, LookChoice choice);

bool UsesHighContrast(LookChoice choice, bool desktopAsksHighContrast);

#endif
