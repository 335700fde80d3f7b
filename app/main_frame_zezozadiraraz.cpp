/*
 * Builds the product's window out of one face picture: the picture is stretched to the window, cut
 * along the layout's rectangles, and each piece becomes the background of a bar or of the list. A
 * new size only places the same windows again; a new scale, look or text zoom builds panel and
 * bars anew and moves the list and the subscription view over to them. UseState has to come before
 * Init, which everything else relies on. The window also listens to the settings, the intake and
 * the unattended run, and New Task and Settings open from here.
 */
#include "main_frame_zezozadiraraz.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataview.h>
#include <wx/display.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/srchctrl.h>
#include <wx/textentry.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/app_util.h"
#include "core/user_messages.h"
#include "core/window_ids.h"
#include "dialogs/download_radio_bar.h"
#include "dialogs/setting_dialog.h"
#include "dialogs/setting_proxy.h"
#include "dialogs/subscription_view.h"
#include "dialogs/title_window_button.h"
#include "dialogs/title_window_text.h"
#include "dialogs/when_done_countdown.h"
#include "dialogs/zq_tool_bar.h"
#include "download/select_window_download.h"
#include "link_drop_target.h"
#include "look_in_use.h"
#include "subscriptions/subscriptions.h"
#include "tasks/domain_config.h"
#include "tasks/new_task_check.h"
#include "tasks/task_manager.h"
#include "tasks/task_status.h"
#include "tasks/window_layout.h"
#include "window/base/desktop_look.h"
#include "window/base/domain_interface.h"
#include "window/base/edge_resize.h"
#include "window/base/face_stretch.h"
#include "window/base/image_util.h"
#include "window/base/layout_units.h"
#include "window/base/zq_piece_window.h"

wxIMPLEMENT_DYNAMIC_CLASS(MainFrameZEZOZADIRARAZ, MainFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrameZEZOZADIRARAZ, MainFrame)
  EVT_COMMAND(wxID_ANY, EVT_PROXY_SETTINGS_REQUEST,
              MainFrameZEZOZADIRARAZ::OnProxySettingsRequest)
  EVT_COMMAND(DownloadRadioBar::kDownloadingId, EVT_RADIO_SWITCH,
              MainFrameZEZOZADIRARAZ::OnRadioSwitch)
  EVT_COMMAND(DownloadRadioBar::kLibraryId, EVT_RADIO_SWITCH,
              MainFrameZEZOZADIRARAZ::OnRadioSwitch)
  EVT_COMMAND(DownloadRadioBar::kSubscriptionsId, EVT_RADIO_SWITCH,
              MainFrameZEZOZADIRARAZ::OnRadioSwitch)
  EVT_DPI_CHANGED(MainFrameZEZOZADIRARAZ::OnDpiChanged)
  EVT_SYS_COLOUR_CHANGED(MainFrameZEZOZADIRARAZ::OnSystemColours)
wxEND_EVENT_TABLE();
// clang-format on

namespace {
const char kFacePicture[] = "image/screen1.png";
const char kDialogPicture[] = "image/base/settingdialog.png";

// A new bitmap on each call, owned by the caller, or null when the picture does not load. The mask
// and the stretched face each need one of their own.
wxBitmap* LoadFace() {
  return ImageUtil::NewBitmap(kFacePicture, wxBITMAP_TYPE_PNG);
}

// For the task bar and the window list; the title bar draws its own.
wxIcon ProgramIcon() {
  wxIcon icon;
  const wxBitmap picture = ImageUtil::LoadBitmap(
      "image/application/application.png", wxBITMAP_TYPE_PNG);
  // A picture that did not load leaves the icon empty; the window opens all the same.
  if (picture.IsOk()) icon.CopyFromBitmap(picture);
  return icon;
}

}  // namespace

bool MainFrameZEZOZADIRARAZ::Init(int id, const wxString& title) {
  if (state_ == nullptr || !Create(id, LoadFace(), title)) {
    return false;
  }
  SetIcon(ProgramIcon());
  const std::unique_ptr<wxBitmap> face(FaceForSize());
  if (face == nullptr) return false;
  // Noted before the size handler is bound, so that a size event for this same size lays nothing
  // out again.
  laidOutFor_ = GetSize();
  BuildFace(*face);
  countdown_ = new WhenDoneCountdownWindow(this, state_->unattended);
  // Bound only after BuildFace, since LayOutFace uses the bars, the list and the subscription view
  // without checking them for null.
  Bind(wxEVT_SIZE, &MainFrameZEZOZADIRARAZ::OnSized, this);
  Bind(wxEVT_MOVE, &MainFrameZEZOZADIRARAZ::OnMoved, this);
  Bind(wxEVT_MAXIMIZE, [this](wxMaximizeEvent& event) {
    titleButtons_->ShowMaximized(true);
    event.Skip();
  });
  BindKeysAndDrops();
  // Comes after the handlers are bound: a kept size that differs from the one built for then
  // reaches OnSized, which lays the face out for it.
  PlaceAsLeft();
  // The window opens on its list, what it is about.
  list_->GetGrid()->SetFocus();
  textScaleWatch_ =
      std::make_unique<TextScaleWatch>([this] { FollowTextScale(); });
  return true;
}

// The piece of the face under a layout item, of the item's size; rect is
// where the item lies in the window.
wxBitmap* MainFrameZEZOZADIRARAZ::PieceOf(const wxBitmap& face,
                                          const wxString& path, wxRect& rect) {
  rect = ItemRect(path);
  return ImageUtil::NewSubBitmap(face, rect.x, rect.y, rect.width, rect.height);
}

wxRect MainFrameZEZOZADIRARAZ::ItemRect(const wxString& path) const {
  // Converts from layout units first and stretches second, so the rectangle, the stretch point and
  // the growth are all in the window's own units.
  return StretchRect(InnerRect(path), Stretch(), Growth());
}

wxRect MainFrameZEZOZADIRARAZ::InnerRect(const wxString& path) const {
  return FromLayout(this, state_->face.GetItemRect(path));
}

wxPoint MainFrameZEZOZADIRARAZ::Stretch() const {
  return FromLayout(this, state_->face.StretchPoint());
}

wxBitmap* MainFrameZEZOZADIRARAZ::FaceForSize() const {
  std::unique_ptr<wxBitmap> face(LoadFace());
  if (face == nullptr) return nullptr;
  const wxSize growth = Growth();
  // A window that has not grown gets the picture as loaded. Either way the caller owns the result.
  if (growth.x == 0 && growth.y == 0) return face.release();
  return new wxBitmap(StretchFace(*face, GetSize(), Stretch()));
}

// Where the window was left, if that is still on a screen; else in the
// middle of the screen.
void MainFrameZEZOZADIRARAZ::PlaceAsLeft() {
  const WindowLayout layout = state_->settings.Layout();
  if (!layout.place) {
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
  } else {
    std::vector<wxRect> screens;
    for (unsigned int index = 0; index < wxDisplay::GetCount(); ++index) {
      const wxDisplay screen(index);
      // The primary screen goes to the front and the others follow in their order: with screen 1
      // primary among 0, 1 and 2, the list becomes 1, 0, 2.
      const auto at = screen.IsPrimary() ? screens.begin() : screens.end();
      screens.insert(at, screen.GetClientArea());
    }
    SetSize(PlaceOnScreens(*layout.place, screens, GetMinSize()));
  }
  // Taken before maximizing, so that KeepPlace has the normal rectangle even if the user never
  // restores the window in this session.
  restored_ = GetRect();
  if (layout.maximized) MaximizeOnceManaged();
}

// A window manager takes a maximize asked before it manages the window
// as a state alone, without its size: it is asked once the window is
// first activated, which the manager does once it manages it.
void MainFrameZEZOZADIRARAZ::MaximizeOnceManaged() {
  Maximize();
  // Shared because the handler stays bound for the window's life: the first activation sets it,
  // and later ones return early. Losing the activation does not use it up.
  auto asked = std::make_shared<bool>(false);
  Bind(wxEVT_ACTIVATE, [this, asked](wxActivateEvent& event) {
    event.Skip();
    if (*asked || !event.GetActive()) return;
    *asked = true;
    // Waits until the activation has been handled. A window that already fills the screen's client
    // area is left alone; otherwise the state is taken off and put on again, so that it is a
    // change the window manager has to act on.
    CallAfter([this] {
      if (GetSize() == wxDisplay(this).GetClientArea().GetSize()) return;
      Maximize(false);
      Maximize(true);
    });
  });
}

// The size as the user left it, without the maximized one: the next start
// restores to it.
void MainFrameZEZOZADIRARAZ::KeepPlace() {
  // Changes a copy of the whole layout, so the columns, the sort and the row height that
  // KeepListLayout stored stay as they are. A window of 1000 by 700 that is maximized at the end
  // is kept as 1000 by 700 with maximized set.
  WindowLayout layout = state_->settings.Layout();
  layout.place = restored_;
  layout.maximized = IsMaximized();
  state_->settings.SetLayout(layout);
}

void MainFrameZEZOZADIRARAZ::OnSized(wxSizeEvent&) {
  // Comes before the early return below, so the rectangle is noted even when nothing needs laying
  // out. Maximized and minimized sizes are left out, as they are not what the user would restore
  // to.
  if (!IsMaximized() && !IsIconized()) restored_ = GetRect();
  if (panel_ == nullptr || GetSize() == laidOutFor_) return;
  LayOutFace();
}

void MainFrameZEZOZADIRARAZ::OnMoved(wxMoveEvent& event) {
  if (!IsMaximized() && !IsIconized()) restored_ = GetRect();
  event.Skip();
}

void MainFrameZEZOZADIRARAZ::ToggleMaximized() {
  Maximize(!IsMaximized());
}

// The face at the window's size, the bars and the list placed on it,
// without building any of them again.
void MainFrameZEZOZADIRARAZ::LayOutFace() {
  const std::unique_ptr<wxBitmap> face(FaceForSize());
  if (face == nullptr) return;
  // Set only once the face has loaded: after a failure the old value stays, and the next size
  // event tries again.
  laidOutFor_ = GetSize();
  // Holds back drawing while the pieces change one by one. Nothing may return between here and
  // Thaw, or the window would stay frozen.
  Freeze();
  // The panel gets a bitmap object of its own, because face ends with this method while the panel
  // goes on drawing.
  panel_->ReplaceBackground(new wxBitmap(*face));
  panel_->SetSize(wxRect(wxPoint(0, 0), GetSize()));
  wxRect rect;
  wxBitmap* piece = PieceOf(*face, "titlebartext", rect);
  titleText_->ReplaceBackground(piece);
  titleText_->SetSize(rect);
  piece = PieceOf(*face, "titlebarbutton", rect);
  titleButtons_->ReplaceBackground(piece);
  titleButtons_->SetSize(rect);
  titleButtons_->ShowMaximized(IsMaximized());
  piece = PieceOf(*face, "toolbar", rect);
  toolBar_->Place(piece, rect);
  piece = PieceOf(*face, "radiobar", rect);
  radioBar_->Place(piece, rect);
  piece = PieceOf(*face, "selectwidow", rect);
  list_->Place(piece, rect);
  // The subscription view takes the list's rectangle: the two share one place, and OnRadioSwitch
  // shows one of them at a time.
  subscriptionView_->FollowFace(rect);
  ShapeForSize(Stretch());
  Thaw();
  Refresh();
}

void MainFrameZEZOZADIRARAZ::BuildFace(const wxBitmap& face) {
  // Has to be first: it makes panel_, the parent of the list and of the subscription view, and
  // toolBar_, which is given the list below.
  BuildBars(face);
  wxRect rect;
  wxBitmap* piece = PieceOf(face, "selectwidow", rect);
  list_ = new SelectWindowDOWNLOAD(
      state_->tasks, piece, panel_, WindowId::kDownloadList, rect.GetPosition(),
      rect.GetSize(), wxBORDER_NONE | wxTAB_TRAVERSAL);
  list_->AddColumns();
  list_->UseUnattended(state_->unattended);
  const WindowLayout layout = state_->settings.Layout();
  list_->UseLayout(layout.columns, layout.sort);
  list_->UseCompactRows(layout.compactRows);
  // Set after the stored layout has been applied, so applying it does not come back through
  // KeepListLayout as a change by the user.
  list_->SetLayoutWatcher([this] { KeepListLayout(); });
  toolBar_->SetCommandTarget(list_);
  subscriptionView_ =
      new SubscriptionView(panel_, state_->subscriptions, state_->archive,
                           state_->store, rect.GetPosition(), rect.GetSize());
  // The window starts on the list; the view is made now but waits for the radio bar.
  subscriptionView_->Hide();
}

void MainFrameZEZOZADIRARAZ::KeepListLayout() {
  // Starts from the stored layout, so that the window's place and maximized state, which KeepPlace
  // writes, are not lost.
  WindowLayout layout = state_->settings.Layout();
  layout.columns = list_->ColumnsNow();
  layout.sort = list_->View().Sort();
  layout.compactRows = list_->CompactRows();
  state_->settings.SetLayout(layout);
}

void MainFrameZEZOZADIRARAZ::OnRadioSwitch(wxCommandEvent& event) {
  // The other two buttons are not told apart here: both bring the list forward.
  const bool subscriptions =
      event.GetId() == DownloadRadioBar::kSubscriptionsId;
  list_->Show(!subscriptions);
  subscriptionView_->Show(subscriptions);
  // The focus moves along, since the window that had it may just have been hidden.
  if (subscriptions) {
    subscriptionView_->GetList()->SetFocus();
  } else {
    list_->GetGrid()->SetFocus();
  }
}

void MainFrameZEZOZADIRARAZ::ShowSubscriptions() {
  // Goes through the radio bar instead of showing the view directly, so the chosen button matches
  // what is shown.
  radioBar_->Choose(DownloadRadioBar::kSubscriptionsId);
}

// The panel of the face and the bars on it: all but the list.
void MainFrameZEZOZADIRARAZ::BuildBars(const wxBitmap& face) {
  // Overwrites panel_ and the pointers to the bars without destroying the old ones. RebuildFace
  // therefore keeps the old panel and destroys it, with the bars on it, afterwards.
  panel_ = new ZqPieceWindow(
      this, new wxBitmap(face), WindowId::kBackgroundPanel, wxPoint(0, 0),
      GetSize(), wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
  wxRect rect;

  EdgeResize::Attach(panel_);
  wxBitmap* piece = PieceOf(face, "titlebartext", rect);
  // InnerRect and not ItemRect: this is a position inside the piece, which must not be moved by
  // the window's stretch.
  const wxRect textOrigin = InnerRect("titlebartext:titletext");
  titleText_ = new TitleWindowText;
  titleText_->SetTextOrigin(textOrigin.x, textOrigin.y);
  titleText_->Create(piece, panel_, WindowId::kTitleBar, rect.GetPosition(),
                     rect.GetSize(), wxBORDER_NONE);
  // Read from the state here, as a bar made by RebuildFace knows nothing of what the one before it
  // showed. The maximized button and the slow mode are set below for the same reason.
  titleText_->ShowWhenDone(ThenLine(state_->unattended.Chosen()));

  piece = PieceOf(face, "titlebarbutton", rect);
  const wxRect buttonOrigin = InnerRect("titlebarbutton:titlebutton");
  titleButtons_ = new TitleWindowButton;
  titleButtons_->SetButtonOrigin(buttonOrigin.x, buttonOrigin.y);
  titleButtons_->UseOptions(state_->options);
  titleButtons_->UseUnattended(state_->unattended);
  titleButtons_->Create(piece, panel_, WindowId::kTitleBar, rect.GetPosition(),
                        rect.GetSize(), wxBORDER_NONE);
  titleButtons_->ShowMaximized(IsMaximized());
  // A double click on the title bar maximizes, or restores.
  for (wxWindow* title : {static_cast<wxWindow*>(titleText_),
                          static_cast<wxWindow*>(titleButtons_)}) {
    title->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) {
      // Put off until the click has been handled, because maximizing lays out the very bar that is
      // still handling it.
      CallAfter([this] { ToggleMaximized(); });
    });
  }

  piece = PieceOf(face, "toolbar", rect);
  toolBar_ =
      new ZqToolBar(piece, panel_, WindowId::kToolBar, rect.GetPosition(),
                    rect.GetSize(), wxBORDER_NONE | wxTAB_TRAVERSAL);
  toolBar_->UseUnattended(state_->unattended);
  toolBar_->ShowSlowMode(state_->unattended.SlowModeHoldsNow());

  piece = PieceOf(face, "radiobar", rect);
  radioBar_ = new DownloadRadioBar;
  radioBar_->SetBackground(piece);
  radioBar_->Create(panel_, WindowId::kRadioBar, rect.GetPosition(),
                    wxBORDER_NONE | wxTAB_TRAVERSAL);
}

// Moved to a monitor of another scale (Windows places windows in device
// pixels): the face is built again for the scale.
void MainFrameZEZOZADIRARAZ::OnDpiChanged(wxDPIChangedEvent& event) {
  // A DPI of 144 over a standard of 96 gives 1.5; without the cast the integer division would give
  // 1. The scale is set before RebuildFace, which loads the pictures again.
  ImageUtil::UseScale(static_cast<double>(event.GetNewDPI().y) /
                      wxDisplay::GetStdPPIValue());
  RebuildFace();
}

// The desktop's colours changed (a high-contrast setting turned on or
// off, another theme): the look may follow.
void MainFrameZEZOZADIRARAZ::OnSystemColours(wxSysColourChangedEvent& event) {
  // Skipped so that the toolkit's own handling still runs and passes the change on to the child
  // windows.
  event.Skip();
  FollowChosenLook();
}

void MainFrameZEZOZADIRARAZ::FollowChosenLook() {
  const bool highContrast = ChosenLookIsHighContrast(state_->settings.Look());
  // Many changes of colour or setting leave the look as it is; the costly rebuild is then spared.
  if (highContrast == LookInUseIsHighContrast()) return;
  // Pictures and palette change first, since RebuildFace loads and draws with whatever is in use.
  UseLook(highContrast);
  RebuildFace();
}

void MainFrameZEZOZADIRARAZ::FollowTextScale() {
  const double zoom = ZoomStep(DesktopTextScale());
  // A change of the desktop's text scale that ends on the same step rebuilds nothing.
  if (zoom == TextZoom()) return;
  UseTextZoom(zoom);
  RebuildFace();
}

// The face built again from the pictures in use, around the list, whose
// tasks and downloads go on.
void MainFrameZEZOZADIRARAZ::RebuildFace() {
  std::unique_ptr<wxBitmap> mask(LoadFace());
  // Before BuildFace has run there is no list to build around, and Init will use the new settings
  // anyway.
  if (mask == nullptr || list_ == nullptr) return;
  ReplaceMask(mask.release());
  std::unique_ptr<wxBitmap> face(FaceForSize());
  if (face == nullptr) return;
  ShapeForSize(Stretch());
  // The new bars are built for the present size, so a size event for it must not lay them out
  // again.
  laidOutFor_ = GetSize();
  wxWindow* oldPanel = panel_;
  BuildBars(*face);
  // The list and the subscription view have to leave the old panel before it is destroyed at the
  // end, as a window takes its children with it. Their tasks, selection and handlers then live on.
  list_->Reparent(panel_);
  wxRect rect;
  wxBitmap* piece = PieceOf(*face, "selectwidow", rect);
  list_->FollowFace(piece, rect);
  subscriptionView_->Reparent(panel_);
  subscriptionView_->FollowFace(rect);
  // The radio bar is new and does not know that the subscriptions were showing, so they are chosen
  // on it again.
  if (subscriptionView_->IsShown()) {
    radioBar_->Choose(DownloadRadioBar::kSubscriptionsId);
  }
  // The new toolbar has no target yet; without this its commands would not reach the list.
  toolBar_->SetCommandTarget(list_);
  oldPanel->Destroy();
}

MainFrameZEZOZADIRARAZ::~MainFrameZEZOZADIRARAZ() {
  // Null when UseState was never called, in which case there is nothing to sign off from.
  // Otherwise each listener set there is taken back, so that no call reaches a window that is
  // gone.
  if (state_ == nullptr) return;
  state_->settings.RemoveListener(this);
  state_->intake.RemoveListener(this);
  state_->unattended.SetListener(nullptr);
}

void MainFrameZEZOZADIRARAZ::UseState(const ProgramState& state) {
  // Only the address is kept: the state has to outlive the window, whose destructor still uses it.
  state_ = &state;
  UseOptions(state.options);
  state.settings.AddListener(this);
  state.intake.AddListener(this);
  state.unattended.SetListener(this);
}

void MainFrameZEZOZADIRARAZ::OnSlowMode(bool holds) {
  // The window listens from UseState on, before Init has made the bars and the list, so a call may
  // find them null. BuildBars reads the slow mode itself and catches up.
  if (toolBar_ != nullptr) toolBar_->ShowSlowMode(holds);
  if (list_ != nullptr) list_->ShowStatus();
}

void MainFrameZEZOZADIRARAZ::OnCountdown(
    const std::optional<WhenDoneCountdown>& countdown) {
  if (countdown_ != nullptr) countdown_->Follow(countdown);
  if (list_ != nullptr) list_->ShowStatus();
}

void MainFrameZEZOZADIRARAZ::OnCloseRequest(wxCloseEvent& event) {
  // A close that cannot be vetoed asks nothing and goes straight on to saving and stopping.
  // Quitting when done also arrives here, as an ordinary close.
  if (event.CanVeto() && state_->tasks.CountRunning() > 0) {
    const int answer = UserMessages::Get().Confirm(
        wxGetTranslation(
            "The file is downloading, do you want to exit this program?"),
        AppUtil::GetProductName(),
        wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_INFORMATION, nullptr);
    if (answer == wxID_CANCEL) {
      event.Veto();
      return;
    }
  }
  // Tried on a forced close too; only the question about a failed save depends on being able to
  // veto.
  const bool allSaved =
      state_->store.SaveUnsaved() && state_->subscriptions.SaveUnsaved();
  if (event.CanVeto() && !allSaved &&
      UserMessages::Get().Confirm(
          "The task list cannot be saved: closing now loses the changes "
          "since it last could be. Close all the same?",
          AppUtil::GetProductName(),
          wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING,
          nullptr) == wxID_CANCEL) {
    event.Veto();
    return;
  }
  // While the window still exists, as its maximized state is read from it. Both questions have
  // been answered by now, so a cancelled close changes neither the kept place nor the running
  // downloads.
  KeepPlace();
  state_->tasks.StopAll();
  Destroy();
  // The program ends with its main window. On Windows a notification
  // leaves a hidden task-bar window behind, which would keep it running.
  wxTheApp->ExitMainLoop();
}

void MainFrameZEZOZADIRARAZ::BindKeysAndDrops() {
  // The accelerator sends a menu event with this id, which the handler bound below turns into New
  // Task.
  wxAcceleratorEntry keys[] = {
      {wxACCEL_CTRL, 'N', ListCommand::kNewTask},
  };
  SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(keys), keys));
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { OpenNewTask(); },
      ListCommand::kNewTask);
  list_->SetNewTaskOpener([this] { OpenNewTask(); });
  // A key reaches this hook before the focused child handles it, so the shortcuts work wherever
  // the focus is inside the window.
  Bind(wxEVT_CHAR_HOOK, &MainFrameZEZOZADIRARAZ::OnKeyAnywhere, this);
  SetDropTarget(new LinkDropTarget(
      [this](const wxString& address) { OpenNewTask(address); }));
}

// Ctrl+F finds a task; Ctrl+V outside a text field opens New Task on the
// clipboard's address, which a field would take as its own paste.
void MainFrameZEZOZADIRARAZ::OnKeyAnywhere(wxKeyEvent& event) {
  // Compares all modifiers, so Ctrl+Shift+F is not taken for Ctrl+F.
  const bool ctrl = event.GetModifiers() == wxMOD_CONTROL;
  const int key = event.GetKeyCode();
  // While the subscriptions show, the list is hidden and Ctrl+F falls through to Skip like other
  // keys.
  if (ctrl && key == 'F' && list_->IsShown()) return list_->FocusSearch();
  const bool inField =
      dynamic_cast<wxTextEntry*>(wxWindow::FindFocus()) != nullptr ||
      dynamic_cast<wxSearchCtrl*>(wxWindow::FindFocus()) != nullptr;
  // New Task opens even when the clipboard holds no web address; its address is then left empty.
  if (ctrl && key == 'V' && !inField) return OpenNewTask(ClipboardAddress());
  event.Skip();
}

wxString MainFrameZEZOZADIRARAZ::ClipboardAddress() {
  // Opens the clipboard and closes it again on every way out. A clipboard that cannot be opened,
  // holds no text or holds no web address gives "".
  wxClipboardLocker locker;
  if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return "";
  wxTextDataObject text;
  if (!wxTheClipboard->GetData(text)) return "";
  return WebAddressIn(text.GetText());
}

void MainFrameZEZOZADIRARAZ::OpenNewTask(const wxString& address) {
  // One New Task at a time: an open one takes the address.
  if (newTask_ != nullptr) {
    newTask_->Raise();
    if (!address.empty()) newTask_->AnalyseAddress(address);
    return;
  }
  std::unique_ptr<wxBitmap> background(
      ImageUtil::NewBitmap(kDialogPicture, wxBITMAP_TYPE_PNG));
  if (background == nullptr) return;
  SettingDialog dialog(state_->store, state_->proxy, state_->tools,
                       state_->settings.DefaultOptions());
  dialog.SetDragHeight(kDialogDragHeight);
  dialog.KnowDownloaded(state_->archive);
  if (!dialog.Create(background.release(), this, WindowId::kTaskDialog,
                     "New Task"))
    return;
  // Queued and not called, so the analysis starts once the modal loop runs and the dialog is up.
  if (!address.empty())
    dialog.CallAfter(&SettingDialog::AnalyseAddress, address);
  newTask_ = &dialog;
  const int ended = dialog.ShowModal();
  // The dialog lives on this stack, so the pointer may be set only while ShowModal runs. Every
  // return above comes before it is set.
  newTask_ = nullptr;
  // Any other ending drops what was chosen. The dialog is closed but not yet destroyed here, so
  // its tasks can still be read.
  if (ended == SettingDialog::kDownloadId) {
    state_->intake.AddChosen(dialog.ConfirmedTasks(), dialog.Followed());
  }
}

void MainFrameZEZOZADIRARAZ::OnRequestArrived() {
  // A minimized window has to be restored first, or raising it would show nothing.
  Iconize(false);
  Show();
  Raise();
}

void MainFrameZEZOZADIRARAZ::OnOpenAsked(const wxString& address) {
  // Does not return until the dialog ends, unless an open New Task took the address.
  OpenNewTask(address);
}

void MainFrameZEZOZADIRARAZ::OnSubscriptionsAsked() {
  ShowSubscriptions();
}

void MainFrameZEZOZADIRARAZ::OnProxySettingsRequest(wxCommandEvent&) {
  std::unique_ptr<wxBitmap> background(
      ImageUtil::NewBitmap(SettingProxy::kPicture, wxBITMAP_TYPE_PNG));
  if (background == nullptr) return;
  SettingProxy dialog(state_->proxy, state_->tools, state_->settings);
  dialog.SetDragHeight(kDialogDragHeight);
  dialog.ForgetDownloadsIn(state_->archive);
  dialog.KeepFolderIn(state_->store);
  if (!dialog.Create(background.release(), this, WindowId::kTaskDialog,
                     wxGetTranslation("Settings"))) {
    return;
  }
  // The result is not used; settings changed in the dialog reach this window through
  // OnSettingChanged.
  dialog.ShowModal();
}

void MainFrameZEZOZADIRARAZ::OnSettingChanged(SettingKind kind) {
  // A new look is followed at once, even while the Settings dialog is open. Kinds other than these
  // two change nothing in this window.
  if (kind == SettingKind::kLook) FollowChosenLook();
  if (kind == SettingKind::kUnattended) ShowWhenDone();
}

void MainFrameZEZOZADIRARAZ::ShowWhenDone() {
  // Null until Init has built the bars; BuildBars then sets the same line from the state.
  if (titleText_ != nullptr) {
    titleText_->ShowWhenDone(ThenLine(state_->unattended.Chosen()));
  }
  if (list_ != nullptr) list_->ShowStatus();
}
