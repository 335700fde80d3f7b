// The ids by which the program's windows find one another (worker threads
// post to the download list, the analysis to the New Task dialog), and the
// download list's commands. Each id is defined here and nowhere else.
#ifndef CORE_WINDOW_IDS_H
#define CORE_WINDOW_IDS_H

namespace WindowId {
constexpr int kAboutDialog = 301;
// The New Task and the Proxy Settings dialogs; one is open at a time.
constexpr int kTaskDialog = 1007;
constexpr int kMainFrame = 2000;
// The title bar's text and its buttons carry the same id.
constexpr int kTitleBar = 2001;
constexpr int kToolBar = 2002;
constexpr int kRadioBar = 2003;
constexpr int kBackgroundPanel = 2004;
constexpr int kDownloadList = 2005;
constexpr int kListGrid = 2011;
}  // namespace WindowId

// Commands of the download list: toolbar buttons, popup menu and keys.
namespace ListCommand {
constexpr int kNewTask = 2012;
constexpr int kDownload = 2013;
constexpr int kPause = 2014;
constexpr int kDelete = 2015;
constexpr int kSelectAll = 2016;
constexpr int kClearAll = 2017;
constexpr int kStartAll = 2018;
constexpr int kPauseAll = 2019;
constexpr int kOpenFolder = 2020;
constexpr int kOpenFile = 2021;
constexpr int kMoveUp = 2022;
constexpr int kMoveDown = 2023;
constexpr int kRefreshAddress = 2024;
constexpr int kRemoveFinished = 2025;
}  // namespace ListCommand

// What runs unattended, in the list's and the title bar's menus: one item
// for each action once all downloads are done, in its order (nothing,
// quit, sleep, hibernate, shut down), then slow mode and clipboard
// watching.
namespace UnattendedItem {
constexpr int kFirstWhenDone = 2030;
constexpr int kLastWhenDone = 2034;
constexpr int kSlowMode = 2035;
constexpr int kWatchClipboard = 2036;
}  // namespace UnattendedItem

#endif  // APP_WINDOW_IDS_H
