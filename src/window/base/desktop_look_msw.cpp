#include <windows.h>

#include "desktop_look.h"

bool DesktopAsksHighContrast() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof(contrast);
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast,
                               0) != 0 &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}
