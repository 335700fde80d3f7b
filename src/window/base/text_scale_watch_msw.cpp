/*
 * Stores the callback and never calls it: nothing is connected here.
 */
#include <utility>

#include "window/base/text_scale_watch.h"

TextScaleWatch::TextScaleWatch(std::function<void()> changed)
    : changed_(std::move(changed)) {}

TextScaleWatch::~TextScaleWatch() = default;
