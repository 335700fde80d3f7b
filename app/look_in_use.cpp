/*
 * Joins the user's choice with the desktop's setting, and switches pictures and palette together.
 * No flag is kept: the palette in use tells which look holds.
 */
#include "look_in_use.h"

#include "core/app_util.h"
#include "tasks/look_choice.h"
#include "window/base/desktop_look.h"
#include "window/base/image_util.h"
#include "window/base/theme_palette.h"

bool ChosenLookIsHighContrast(LookChoice choice) {
  return UsesHighContrast(choice, DesktopAsksHighContrast());
}

void UseLook(bool highContrast) {
  ImageUtil::UseTheme(AppUtil::GetThemeArchivePath(highContrast));
  palette::Use(highContrast ? palette::kHighContrast : palette::kStandard);
}

bool LookInUseIsHighContrast() {
  // Compares addresses, not colours.
  return &palette::Current() == &palette::kHighContrast;
}
