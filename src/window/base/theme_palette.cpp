/*
 * Keeps the address of the palette in use, so one given to Use must outlive that use.
 */
#include "window/base/theme_palette.h"

namespace palette {
namespace {

const Palette* current = &kStandard;

}  // namespace

const Palette& Current() {
  return *current;
}

void Use(const Palette& palette) {
  current = &palette;
}

}  // namespace palette
