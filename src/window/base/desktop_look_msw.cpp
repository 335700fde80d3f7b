/*
 * Reads the high contrast flag from the system parameters and the text size from the user's
 * registry; a failed read means no high contrast, or a scale of 1.
 */
#include <windows.h>

#include "window/base/desktop_look.h"

bool DesktopAsksHighContrast() {
  HIGHCONTRASTW contrast{};
  // Windows requires the size before the call.
  contrast.cbSize = sizeof(contrast);
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast,
                               0) != 0 &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// "Make text bigger", in percent; absent when never changed.
double DesktopTextScale() {
  DWORD percent = 0;
  DWORD size = sizeof(percent);
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Accessibility",
                   L"TextScaleFactor", RRF_RT_REG_DWORD, nullptr, &percent,
                   &size) != ERROR_SUCCESS ||
      percent == 0) {
    return 1.0;
  }
  // A stored 150 gives 1.5.
  return percent / 100.0;
}
