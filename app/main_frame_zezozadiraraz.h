// MainFrameZEZOZADIRARAZ: the product's main window. Cuts the face picture
// along the face layout into the title bar, toolbar, radio bar and
// download list (a view of the task manager it is given), opens the New
// Task and proxy dialogs on request (its own, or the intake's) and hands
// what New Task confirms to the intake, and stops running downloads when it
// closes. GUI thread.
#ifndef APP_MAIN_FRAME_ZEZOZADIRARAZ_H
#define APP_MAIN_FRAME_ZEZOZADIRARAZ_H

#include <wx/arrstr.h>

#include <memory>
#include <vector>

#include "intake/intake.h"
#include "main_frame.h"
#include "program_state.h"
#include "tasks/program_settings.h"
#include "tasks/task_info.h"
#include "tasks/unattended.h"
#include "window/base/text_scale_watch.h"

class DownloadRadioBar;
class SelectWindowDOWNLOAD;
class SubscriptionView;
class SettingDialog;
class TitleWindowButton;
class TitleWindowText;
class ZqPieceWindow;
class ZqToolBar;

class WhenDoneCountdownWindow;

class MainFrameZEZOZADIRARAZ : public MainFrame,
                               public SettingsListener,
                               public IntakeListener,
                               public UnattendedListener {
 public:
  static constexpr int kDialogDragHeight = 30;

  MainFrameZEZOZADIRARAZ() = default;
  ~MainFrameZEZOZADIRARAZ() override;

  // The program's state, whose tasks the window shows and adds to, and
  // whose look it follows; given before Init, it outlives the window.
  void UseState(const ProgramState& state);
  void OnSettingChanged(SettingKind kind) override;
  bool Init(int id, const wxString& title) override;
  void OnCloseRequest(wxCloseEvent& event) override;

  // The one way to New Task (toolbar, list, Ctrl+N, a dropped link, a
  // later start's address): the dialog, analysing address at once when
  // one is given; the tasks it confirms go to the intake.
  void OpenNewTask(const wxString& address = wxString());
  void OnRequestArrived() override;
  void OnOpenAsked(const wxString& address) override;
  void OnSubscriptionsAsked() override;
  // The countdown before what is done once all downloads are done.
  void OnCountdown(const std::optional<WhenDoneCountdown>& countdown) override;
  void OnSlowMode(bool holds) override;
  WhenDoneCountdownWindow* GetCountdown() const { return countdown_; }
  void OnProxySettingsRequest(wxCommandEvent& event);
  // The tab chosen in the radio bar: the download list or the
  // Subscriptions page in its place.
  void OnRadioSwitch(wxCommandEvent& event);
  void ShowSubscriptions();
  void OnDpiChanged(wxDPIChangedEvent& event);
  void OnSystemColours(wxSysColourChangedEvent& event);
  // The look the stored choice and the desktop ask for, the face built
  // again when it is another than the one shown.
  void FollowChosenLook();
  // The desktop's text scale, the face built again when it zooms another
  // step than the one shown.
  void FollowTextScale();

  SelectWindowDOWNLOAD* GetList() const { return list_; }
  SubscriptionView* GetSubscriptionView() const { return subscriptionView_; }
  TitleWindowButton* GetTitleButtons() const { return titleButtons_; }
  TitleWindowText* GetTitleText() const { return titleText_; }
  // Maximized, or back to the size before, as the title bar's button and
  // a double click on it ask.
  void ToggleMaximized();
  DownloadRadioBar* GetRadioBar() const { return radioBar_; }

 private:
  void BuildFace(const wxBitmap& face);
  void BuildBars(const wxBitmap& face);
  void RebuildFace();
  wxBitmap* PieceOf(const wxBitmap& face, const wxString& path, wxRect& rect);
  // A face.xml item's place in the window at its size now, and a place
  // within an item (never stretched).
  wxRect ItemRect(const wxString& path) const;
  wxRect InnerRect(const wxString& path) const;
  wxPoint Stretch() const;
  // The theme's face, grown to the window's size.
  wxBitmap* FaceForSize() const;
  void PlaceAsLeft();
  void MaximizeOnceManaged();
  void KeepPlace();
  void OnSized(wxSizeEvent& event);
  void OnMoved(wxMoveEvent& event);
  void LayOutFace();
  void BindKeysAndDrops();
  // The list's columns and sort kept for the next start.
  void KeepListLayout();
  void OnKeyAnywhere(wxKeyEvent& event);
  static wxString ClipboardAddress();
  // What is done once all downloads are done, in the title bar's mark and
  // the status line.
  void ShowWhenDone();

  const ProgramState* state_ = nullptr;
  SelectWindowDOWNLOAD* list_ = nullptr;
  SubscriptionView* subscriptionView_ = nullptr;
  WhenDoneCountdownWindow* countdown_ = nullptr;
  DownloadRadioBar* radioBar_ = nullptr;
  // New Task while it is open.
  SettingDialog* newTask_ = nullptr;
  // The face's panel, and the toolbar on it, which sends to the list.
  ZqPieceWindow* panel_ = nullptr;
  ZqToolBar* toolBar_ = nullptr;
  TitleWindowText* titleText_ = nullptr;
  TitleWindowButton* titleButtons_ = nullptr;
  // The size the face was last laid out for, and the place and size the
  // window has when not maximized.
  wxSize laidOutFor_;
  wxRect restored_;
  std::unique_ptr<TextScaleWatch> textScaleWatch_;

  wxDECLARE_DYNAMIC_CLASS(MainFrameZEZOZADIRARAZ);
  wxDECLARE_EVENT_TABLE();
};

#endif
