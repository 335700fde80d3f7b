// Where the Settings window's page list and pages lie, in layout units:
// the list at the side, each page's captions and fields beside it.
#ifndef DIALOGS_SETTING_LAYOUT_H
#define DIALOGS_SETTING_LAYOUT_H

namespace setting_layout {

constexpr int kListX = 20;
constexpr int kListWidth = 130;
constexpr int kCaptionX = kListX + kListWidth + 20;
constexpr int kCaptionWidth = 150;
constexpr int kFieldX = kCaptionX + kCaptionWidth + 5;
constexpr int kFirstRowY = 48;
constexpr int kRowHeight = 28;
constexpr int kCountWidth = 60;
constexpr int kBytesPerKilobyte = 1024;

}  // namespace setting_layout

#endif
