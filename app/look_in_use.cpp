#include "look_in_use.h"

#include "app_util.h"
#include "desktop_look.h"
#include "image_util.h"
#include "look_choice.h"
#include "theme_palette.h"

bool ChosenLookIsHighContrast(LookChoice choice) {
  return UsesHighContrast(choice, DesktopAsksHighContrast());
}

void UseLook(bool highContrast) {
  ImageUtil::UseTheme(AppUtil::GetThemeArchivePath(highContrast));
  palette::Use(highContrast ? palette::kHighContrast : palette::kStandard);
}

bool LookInUseIsHighContrast() {
  return &palette::Current() == &palette::kHighContrast;
}
