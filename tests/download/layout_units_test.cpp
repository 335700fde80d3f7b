// The desktop's text scale as the face follows it, and layout units with
// it as window coordinates (no display: the main display's scale is 1).
#include "window/base/layout_units.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(LayoutUnits, TheTextScaleInQuarterSteps) {
  const struct {
    double textScale;
    double zoom;
  } cases[] = {{0.8, 1},
               {1, 1},
               {1.1, 1},
               {1.13, 1.25},
               {1.25, 1.25},
               {1.5, 1.5},
               {2.2, 2.25},
               {5, 3},
               {std::numeric_limits<double>::quiet_NaN(), 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ZoomStep(c.textScale), c.zoom) << c.textScale;
  }
}

TEST(LayoutUnits, GrowWithTheTextButKeepTheDefault) {
  UseTextZoom(1.5);
  EXPECT_EQ(FromLayout(nullptr, wxRect(10, 20, 30, 41)),
            wxRect(15, 30, 45, 62));
  EXPECT_EQ(FromLayout(nullptr, wxSize(100, wxDefaultCoord)),
            wxSize(150, wxDefaultCoord));
  UseTextZoom(1);
  EXPECT_EQ(FromLayout(nullptr, wxPoint(7, 9)), wxPoint(7, 9));
}

}  // namespace
