#include "window/base/window_functions.h"

void LetTheDesktopMaximize(wxTopLevelWindow&) {}
