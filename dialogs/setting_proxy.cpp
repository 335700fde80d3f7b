/*
 * Builds the Settings window, a page list beside several pages of controls, and carries out its
 * buttons. Create builds the pages up front through BuildPage, which notes which controls belong
 * to which page; ShowPage then switches between them by showing and hiding. Most edits stay in the
 * controls, or in copies such as limits_ and defaultOptions_, until OnOk checks them and hands
 * them to the stores. Forgetting the record, updating yt-dlp and connecting browsers act at once,
 * so cancelling does not undo them. The search for yt-dlp and Deno runs on a thread of its own,
 * and a timer on the GUI thread fetches its answer.
 */
#include "dialogs/setting_proxy.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include <algorithm>
#include <iterator>

#include "browser/browser_registration.h"
#include "core/app_util.h"
#include "core/user_messages.h"
#include "dialogs/setting_dialog.h"
#include "download_options_dialog.h"
#include "setting_layout.h"
#include "tasks/domain_config.h"
#include "tasks/download_archive.h"
#include "tasks/look_choice.h"
#include "tool_update_dialog.h"
#include "window/base/accessible_face.h"
#include "window/base/image_util.h"
#include "window/base/layout_units.h"
#include "window/base/my_static_text.h"
#include "window/base/zl_decoration_button.h"

// clang-format off
wxBEGIN_EVENT_TABLE(SettingProxy, InfoDialog)
  EVT_BUTTON(SettingProxy::kOkId, SettingProxy::OnButton)
  EVT_BUTTON(SettingProxy::kCancelId, SettingProxy::OnButton)
  EVT_BUTTON(SettingProxy::kUpdateNowId, SettingProxy::OnButton)
  EVT_BUTTON(SettingProxy::kDownloadOptionsId, SettingProxy::OnButton)
  EVT_BUTTON(SettingProxy::kConnectBrowsersId, SettingProxy::OnButton)
  EVT_BUTTON(SettingProxy::kForgetDownloadsId, SettingProxy::OnButton)
wxEND_EVENT_TABLE();
// clang-format on

using namespace setting_layout;

namespace {
const char kFolderCaption[] = "Download folder: ";
const char kRunningCaption[] = "Downloads at once: ";
const char kSpeedCaption[] = "Total speed (KB/s): ";
const char kNoLimitNote[] = "0: no limit";
const char kConnectionsCaption[] = "Connections per file: ";
// Formatted while the program starts, before main runs, so a translation could not be looked up
// here; it would have to be done where the note is used.
const wxString kConnectionsNote = wxString::Format(
    "Connections to one file at once, 1 to %d", CONNECTIONS_PER_FILE_MOST);
const wxString kRunningNote =
    wxString::Format("0: up to %d", kMostRunningWithoutLimit);
// Stands in the yt-dlp and Deno lines until OnToolsTimer has the answer.
const char kAskingNote[] = "...";
const char kLookCaption[] = "Look: ";
// In the order of LookChoice.
const char* const kLookNames[] = {"Follow the desktop", "Standard",
                                  "High contrast"};
// How often OnToolsTimer looks for the thread's answer: a finished search shows up about a tenth
// of a second later at most, unless the GUI thread is busy.
constexpr int kToolsTimerMs = 100;

// The key is what KeepPageShown stores and Create compares, so it must stay the same from one run
// to the next; a changed key makes the window open on Downloads instead of the page kept. The name
// is only for show and is translated when the list is filled.
struct PageName {
  const char* key;  // as the layout keeps it
  const char* name;
};
// In Page order.
const PageName kPageNames[] = {
    {"downloads", "Downloads"},  {"proxy", "Proxy"}, {"yt-dlp", "yt-dlp"},
    {"browsers", "Browsers"},    {"look", "Look"},   {"record", "Record"},
    {"unattended", "Unattended"}};

}  // namespace

// Stops before any control is made when the base window cannot be created. The page to open on is
// looked up by its key, not its number, so pages can be reordered without a kept choice pointing
// to the wrong one. A key that matches no page, or none kept yet, gives Downloads.
bool SettingProxy::Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
                          const wxString& title, const wxPoint& pos) {
  if (!InfoDialog::Create(background, parent, id, title, pos)) return false;
  CreateControls();
  Page first = Page::kDownloads;
  const wxString kept = settings_.Layout().settingsPage;
  for (int page = 0; page < kPageCount; ++page) {
    if (kept == kPageNames[page].key) first = static_cast<Page>(page);
  }
  // Needed even for Downloads: until this call the controls of the different pages are all shown
  // on top of each other.
  ShowPage(first);
  SetFirstField(pageList_);
  Centre(wxBOTH | wxCENTRE_ON_SCREEN);
  return true;
}

// Makes the page list, the pages and then OK and Cancel. The list and the two buttons are made
// outside BuildPage, so they belong to no page and ShowPage leaves them visible.
void SettingProxy::CreateControls() {
  // One caption font is worked out for the whole window from these texts and the box a caption
  // gets. A longer caption added to a page has no influence on the font until it is listed here
  // too.
  captionFont_ = FittingFont(
      wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT),
      std::vector<wxString>{"Proxy type: ", "Proxy Address: ", "Proxy Port: ",
                            "User Name: ", "PassWord: ", kFolderCaption,
                            kRunningCaption, kSpeedCaption, kConnectionsCaption,
                            "yt-dlp: ", "Deno: ", "Browsers: ", kLookCaption},
      wxSize(kCaptionWidth, 20));
  wxArrayString names;
  for (const PageName& page : kPageNames)
    names.Add(wxGetTranslation(page.name));
  pageList_ = new wxListBox(
      this, kPageListId, FromLayout(this, wxPoint(kListX, kFirstRowY)),
      FromLayout(this, wxSize(kListWidth, kPageCount * kRowHeight)), names,
      wxLB_SINGLE, wxDefaultValidator, "pages");
  NameAccessibly(*pageList_, wxGetTranslation("Settings pages"));
  // A list box can report -1 when nothing is selected, which is no page. ShowPage sets the list's
  // selection itself, but SetSelection sends no event, so the two do not call each other in a
  // circle.
  pageList_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
    if (event.GetSelection() >= 0)
      ShowPage(static_cast<Page>(event.GetSelection()));
  });
  Bind(wxEVT_CHAR_HOOK, &SettingProxy::OnPageKey, this);
  BuildPage(Page::kDownloads, &SettingProxy::CreateDownloadsPage);
  BuildPage(Page::kProxy, &SettingProxy::CreateProxyPage);
  BuildPage(Page::kTools, &SettingProxy::CreateToolsPage);
  BuildPage(Page::kBrowsers, &SettingProxy::CreateBrowsersPage);
  BuildPage(Page::kLook, &SettingProxy::CreateLookPage);
  BuildPage(Page::kRecord, &SettingProxy::CreateRecordPage);
  BuildPage(Page::kUnattended, &SettingProxy::CreateUnattendedPage);

  const wxBitmap ok =
      ImageUtil::LoadBitmap("image/about/ok-normal.png", wxBITMAP_TYPE_PNG);
  // A picture that did not load counts as 0 by 0, so the positions can still be worked out. Both
  // buttons are placed from the right edge: with a background 600 wide and pictures 80 wide, OK
  // starts at 600 - 40 - 160 = 400 and ends at 480, and Cancel runs from 500 to 580, leaving gaps
  // of 20.
  const wxSize okSize = ok.IsOk() ? LayoutSizeOf(ok) : wxSize(0, 0);
  const wxSize size = LayoutSizeOf(*background_);
  const int y = size.y - okSize.y - 16;
  AddButton("image/about/ok", kOkId, wxPoint(size.x - 40 - 2 * okSize.x, y),
            "OK");
  AddButton("image/about/cancel", kCancelId, wxPoint(size.x - 20 - okSize.x, y),
            "Cancel");
}

// Tells a page's controls apart by counting: new children go to the end of the window's list, so
// whatever stands past the old count after the builder has run belongs to this page. A builder
// must therefore create its controls as direct children of the dialog; one made later, outside
// this call, would not be switched with its page.
void SettingProxy::BuildPage(Page page, void (SettingProxy::*build)()) {
  const std::size_t before = GetChildren().size();
  (this->*build)();
  const wxWindowList& children = GetChildren();
  auto child = children.begin();
  std::advance(child, before);
  for (; child != children.end(); ++child) {
    pages_[static_cast<int>(page)].push_back(*child);
  }
}

// Shows the controls of one page and hides those of the others, then brings the list's selection
// in line, since the change may come from the keyboard or from a refused OK. Freeze and Thaw keep
// the steps in between from being painted.
void SettingProxy::ShowPage(Page page) {
  shown_ = page;
  Freeze();
  for (int index = 0; index < kPageCount; ++index) {
    for (wxWindow* control : pages_[index]) {
      control->Show(index == static_cast<int>(page));
    }
  }
  Thaw();
  pageList_->SetSelection(static_cast<int>(page));
  Refresh();
}

// True just for a control noted by BuildPage for that page; the page list, OK and Cancel are on
// none.
bool SettingProxy::IsOnPage(const wxWindow* control, Page page) const {
  const std::vector<wxWindow*>& controls = pages_[static_cast<int>(page)];
  return std::find(controls.begin(), controls.end(), control) != controls.end();
}

// Ctrl+Tab and Ctrl+Shift+Tab go from page to page, wherever the focus is.
void SettingProxy::OnPageKey(wxKeyEvent& event) {
  // Other keys have to be skipped, or the hook would swallow them and typing, plain Tab, Enter and
  // Escape would not reach the controls.
  if (event.GetKeyCode() != WXK_TAB || !event.ControlDown())
    return event.Skip();
  // Going back is done by adding one less than the page count, which keeps the sum from turning
  // negative before the remainder is taken. With seven pages, back from page 0 gives (0 + 6) % 7 =
  // 6, the last, and forward from 6 gives 7 % 7 = 0.
  const int step = event.ShiftDown() ? kPageCount - 1 : 1;
  ShowPage(static_cast<Page>((static_cast<int>(shown_) + step) % kPageCount));
}

// The folder New Task proposes, the limits, connections and default
// options.
void SettingProxy::CreateDownloadsPage() {
  int y = kFirstRowY;
  // Without a store there is no folder row: folderField_ stays null, which FolderProblem and OnOk
  // check, and the rows below start at 48 instead of 84.
  if (store_ != nullptr) {
    folderField_ = AddField(kFolderCaption, y, store_->GetLastOutputDir());
    folderField_->SetSize(FromLayout(this, wxSize(180, 20)));
    new wxButton(this, kChooseFolderId, wxGetTranslation("Choose..."),
                 FromLayout(this, wxPoint(kFieldX + 185, y - 4)));
    y += kRowHeight + 8;
  }
  limits_ = settings_.Limits();
  runningField_ =
      AddCountField(kRunningCaption, y, limits_.maxRunning, kRunningNote);
  // y is moved on inside the call, so no other argument here may use it: the order in which
  // arguments are evaluated is not fixed. The speed is kept in bytes and shown in whole kilobytes,
  // so 512000 appears as 500.
  speedField_ = AddCountField(kSpeedCaption, y += kRowHeight,
                              limits_.totalBytesPerSecond / kBytesPerKilobyte,
                              kNoLimitNote);
  connectionsField_ =
      AddField(kConnectionsCaption, y += kRowHeight,
               wxString::Format("%d", limits_.connectionsPerFile));
  connectionsField_->SetSize(FromLayout(this, wxSize(kCountWidth, 20)));
  // The validator filters what is typed and is tied to no variable; the upper bounds are applied
  // in OnOk.
  connectionsField_->SetValidator(wxIntegerValidator<unsigned long>());
  connectionsField_->SetToolTip(kConnectionsNote);
  // A working copy: the options dialog changes this one, and OnOk stores it.
  defaultOptions_ = settings_.DefaultOptions();
  new wxButton(this, kDownloadOptionsId, "Download options",
               FromLayout(this, wxPoint(kCaptionX, y + kRowHeight + 8)));
}

void SettingProxy::CreateProxyPage() {
  // Bold returns a new font, so captionFont_ stays as it is for the other captions.
  const wxFont heading = captionFont_.Bold();
  AddCaption("Proxy Settings", heading,
             wxRect(kCaptionX, kFirstRowY, kCaptionWidth + 150, 20));
  int y = kFirstRowY + kRowHeight + 4;
  AddCaption("Proxy type: ", captionFont_,
             wxRect(kCaptionX, y, kCaptionWidth, 20));
  // A GTK drop-down list cuts its text below its natural height.
  typeChoice_ =
      new wxChoice(this, wxID_ANY, FromLayout(this, wxPoint(kFieldX, y - 4)),
                   FromLayout(this, wxSize(150, -1)), wxArrayString(1, "HTTP"),
                   0, wxDefaultValidator, "choice");
  typeChoice_->SetSelection(0);
  NameField(typeChoice_, "Proxy type: ");
  // Host and port are filled in from the stored proxy, while user name and password start empty.
  // OnOk stores the four fields as they stand, empty ones included.
  const ProxySettings stored = proxy_.Get();
  addressField_ = AddField("Proxy Address: ", y += kRowHeight + 8, stored.host);
  portField_ = AddField("Proxy Port: ", y += kRowHeight, stored.port);
  userField_ = AddField("User Name: ", y += kRowHeight, wxEmptyString);
  passwordField_ =
      AddField("PassWord: ", y += kRowHeight, wxEmptyString, wxTE_PASSWORD);
}

// The yt-dlp and Deno in use, whether yt-dlp is kept current and from
// which channel, and Update now.
void SettingProxy::CreateToolsPage() {
  int y = kFirstRowY;
  AddCaption("yt-dlp: ", captionFont_, wxRect(kCaptionX, y, 80, 20));
  ytdlpLine_ =
      AddCaption(kAskingNote, captionFont_, wxRect(kCaptionX + 85, y, 330, 20));
  y += kRowHeight - 6;
  AddCaption("Deno: ", captionFont_, wxRect(kCaptionX, y, 80, 20));
  denoLine_ =
      AddCaption(kAskingNote, captionFont_, wxRect(kCaptionX + 85, y, 330, 20));
  y += kRowHeight + 8;
  toolSettings_ = settings_.Tools();
  keepCurrentBox_ =
      new wxCheckBox(this, wxID_ANY, "Keep yt-dlp up to date",
                     FromLayout(this, wxPoint(kCaptionX, y)), wxDefaultSize, 0,
                     wxDefaultValidator, "checkBox");
  keepCurrentBox_->SetValue(toolSettings_.keepCurrent);
  y += kRowHeight + 4;
  const wxString channels[] = {"stable", "nightly"};
  AddCaption("Channel: ", captionFont_, wxRect(kCaptionX, y + 3, 80, 20));
  channelChoice_ = new wxChoice(
      this, wxID_ANY, FromLayout(this, wxPoint(kCaptionX + 85, y - 2)),
      FromLayout(this, wxSize(110, -1)), WXSIZEOF(channels), channels, 0,
      wxDefaultValidator, "choice");
  NameField(channelChoice_, "Channel: ");
  // The index follows the order of the channels array, 0 for stable and 1 for nightly; OnOk reads
  // it back the same way, so the array and both places have to change together.
  channelChoice_->SetSelection(
      toolSettings_.channel == YtdlpChannel::kNightly ? 1 : 0);
  y += kRowHeight + 12;
  new wxButton(this, kUpdateNowId, "Update now",
               FromLayout(this, wxPoint(kCaptionX, y)), wxDefaultSize, 0,
               wxDefaultValidator, "button");
  toolsTimer_.SetOwner(this);
  Bind(wxEVT_TIMER, &SettingProxy::OnToolsTimer, this);
  // Comes last because it writes to both tool lines and starts the timer, which needs its owner
  // and handler by then.
  RefreshToolsInUse();
}

// Which browsers are connected, and Connect browsers.
void SettingProxy::CreateBrowsersPage() {
  int y = kFirstRowY;
  AddCaption("Browsers: ", captionFont_, wxRect(kCaptionX, y, 80, 20));
  browsersLine_ =
      AddCaption(wxString::FromUTF8(nativehost::DescribeConnections()),
                 captionFont_, wxRect(kCaptionX + 85, y, 330, 20));
  y += kRowHeight + 8;
  new wxButton(this, kConnectBrowsersId, _("Connect browsers"),
               FromLayout(this, wxPoint(kCaptionX, y)), wxDefaultSize, 0,
               wxDefaultValidator, "button");
}

// The look: the desktop's (high contrast when it asks for it), standard or
// high contrast; the text follows the desktop's size whatever the look.
void SettingProxy::CreateLookPage() {
  const int y = kFirstRowY;
  AddCaption(kLookCaption, captionFont_, wxRect(kCaptionX, y + 5, 80, 20));
  wxArrayString names;
  for (const char* name : kLookNames) names.Add(wxGetTranslation(name));
  lookChoice_ =
      new wxChoice(this, wxID_ANY, FromLayout(this, wxPoint(kCaptionX + 85, y)),
                   FromLayout(this, wxSize(170, -1)), names, 0,
                   wxDefaultValidator, "choice");
  NameField(lookChoice_, kLookCaption);
  // The choice's index is the LookChoice value itself, and OnOk casts it back, so kLookNames needs
  // one entry for each value, in the same order.
  lookChoice_->SetSelection(static_cast<int>(settings_.Look()));
  AddCaption("Following the desktop, high contrast comes with its setting.",
             captionFont_, wxRect(kCaptionX, y + kRowHeight + 12, 420, 20));
  AddCaption("The text's size always follows the desktop's.", captionFont_,
             wxRect(kCaptionX, y + 2 * kRowHeight + 6, 420, 20));
}

// The record of downloaded videos, and Forget downloaded videos.
void SettingProxy::CreateRecordPage() {
  // With no archive the page keeps its place in the list but stays empty, so the page numbers do
  // not shift.
  if (archive_ == nullptr) return;
  const int y = kFirstRowY;
  AddCaption(
      wxString::Format(wxGetTranslation("%zu downloaded videos recorded"),
                       archive_->Keys().size()),
      captionFont_, wxRect(kCaptionX, y, 420, 20));
  new wxButton(this, kForgetDownloadsId, "Forget downloaded videos",
               FromLayout(this, wxPoint(kCaptionX, y + kRowHeight + 8)));
}

void SettingProxy::OnChooseFolder() {
  wxDirDialog chooser(this, wxGetTranslation("Download folder"),
                      folderField_->GetValue(), wxDD_DEFAULT_STYLE);
  if (chooser.ShowModal() == wxID_OK)
    folderField_->ChangeValue(chooser.GetPath());
}

// Returns an empty text when the folder will do or when there is no folder field. DirName takes
// the whole text as a folder, so the last part is not mistaken for a file name. After trimming,
// "Videos" is refused and "/home/you/Videos" accepted; whether the folder exists is not looked at.
wxString SettingProxy::FolderProblem() const {
  if (folderField_ == nullptr) return wxString();
  const wxFileName folder =
      wxFileName::DirName(folderField_->GetValue().Strip(wxString::both));
  if (folderField_->GetValue().Strip(wxString::both).empty() ||
      !folder.IsAbsolute()) {
    return wxGetTranslation(
        "The download folder must be a full path, such as /home/you/Videos.");
  }
  return wxString();
}

void SettingProxy::KeepPageShown() {
  // The layout is read afresh and written back with one member changed, so that what else it holds
  // is kept.
  WindowLayout layout = settings_.Layout();
  layout.settingsPage = kPageNames[static_cast<int>(shown_)].key;
  settings_.SetLayout(layout);
}

void SettingProxy::OnConnectBrowsers() {
  const nativehost::ConnectOutcome outcome = nativehost::ConnectBrowsers(
      nativehost::SiblingProgram("clipdesk-host"),
      (AppUtil::GetDataDir() + "/native-messaging-hosts").utf8_string());
  // Asked after connecting, so that the page and the message both tell the new state. Browsers
  // that failed are added to the message alone, one line each.
  const wxString line = wxString::FromUTF8(nativehost::DescribeConnections());
  browsersLine_->SetText(line);
  wxString message = line;
  for (const std::string& name : outcome.failed) {
    message += "\n" + wxString::FromUTF8(name) +
               ": its connection could not be written.";
  }
  UserMessages::Get().MessageBox(message, AppUtil::GetProductName(),
                                 wxOK | wxICON_INFORMATION, this);
}

// The page is kept here rather than in OnOk, so it is remembered after a cancel too. The thread
// must be joined, since destroying a std::thread that is still joinable ends the program; closing
// the window during a search therefore waits for it to finish.
SettingProxy::~SettingProxy() {
  KeepPageShown();
  toolsTimer_.Stop();
  if (toolsThread_.joinable()) toolsThread_.join();
}

// Starts a new search for the tools. An earlier thread is joined first, because assigning over a
// joinable std::thread ends the program; this can hold up the GUI thread until the earlier search
// is done.
void SettingProxy::RefreshToolsInUse() {
  if (toolsThread_.joinable()) toolsThread_.join();
  ytdlpLine_->SetText(kAskingNote);
  denoLine_->SetText(kAskingNote);
  // A fresh question for each search, so the timer cannot take an earlier answer for the new one.
  // The thread shares ownership of it and touches no control, as controls belong to the GUI
  // thread.
  toolsQuestion_ = std::make_shared<ToolsQuestion>();
  toolsThread_ = std::thread([question = toolsQuestion_] {
    // The slow search runs before the lock is taken, so OnToolsTimer never waits for it.
    ToolsInUse tools = FindToolsInUse();
    std::lock_guard<std::mutex> lock(question->mutex);
    question->tools = std::move(tools);
    question->answered = true;
  });
  toolsTimer_.Start(kToolsTimerMs);
}

void SettingProxy::OnToolsTimer(wxTimerEvent&) {
  ToolsInUse tools;
  {
    std::lock_guard<std::mutex> lock(toolsQuestion_->mutex);
    // No answer yet: the timer goes on running and asks again at its next tick.
    if (!toolsQuestion_->answered) return;
    tools = toolsQuestion_->tools;
  }
  toolsTimer_.Stop();
  ytdlpLine_->SetText(
      wxString::FromUTF8(DescribeTool(tools.ytdlp, tools.ytdlpVersion)));
  denoLine_->SetText(
      wxString::FromUTF8(DescribeTool(tools.deno, tools.denoVersion)));
}

// Uses the stored proxy, so an address typed on the Proxy page counts only after OK. The tools are
// searched for again whatever the outcome, as a run with problems may still have changed
// something.
void SettingProxy::OnUpdateNow() {
  const ToolUpdateOutcome outcome =
      ToolUpdateDialog::Run(this, tools_, proxy_.Get());
  const std::string problems = ToolUpdateProblems(outcome);
  if (!problems.empty()) {
    UserMessages::Get().MessageBox(wxString::FromUTF8(problems),
                                   SettingDialog::kYtdlpCaption,
                                   wxOK | wxICON_WARNING, this);
  }
  RefreshToolsInUse();
}

// A whole number of at least 0, with a note of what 0 means.
wxTextCtrl* SettingProxy::AddCountField(const wxString& caption, int y,
                                        std::int64_t value,
                                        const wxString& zeroNote) {
  wxTextCtrl* field = AddField(
      caption, y, wxString::Format("%lld", static_cast<long long>(value)));
  field->SetValidator(wxIntegerValidator<unsigned long>());
  field->SetSize(FromLayout(this, wxSize(kCountWidth, 20)));
  AddCaption(zeroNote, captionFont_,
             wxRect(kFieldX + kCountWidth + 8, y, 120, 20));
  return field;
}

wxTextCtrl* SettingProxy::AddField(const wxString& caption, int y,
                                   const wxString& value, long style) {
  AddCaption(caption, captionFont_, wxRect(kCaptionX, y, kCaptionWidth, 20));
  auto* field = new wxTextCtrl(
      this, wxID_ANY, value, FromLayout(this, wxPoint(kFieldX, y)),
      FromLayout(this, wxSize(150, 20)), style, wxDefaultValidator, "text");
  NameField(field, caption);
  return field;
}

void SettingProxy::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kOkId:
      OnOk();
      break;
    case kUpdateNowId:
      OnUpdateNow();
      break;
    case kDownloadOptionsId:
      OnDownloadOptions();
      break;
    case kConnectBrowsersId:
      OnConnectBrowsers();
      break;
    case kForgetDownloadsId:
      OnForgetDownloads();
      break;
    case kChooseFolderId:
      OnChooseFolder();
      break;
    // Cancel has no case of its own and ends here.
    default:
      OnCloseButton();
  }
}

// Takes effect as soon as the question is answered with Yes, without waiting for OK. No is the
// default button, so pressing Enter by habit removes nothing.
void SettingProxy::OnForgetDownloads() {
  if (archive_ == nullptr) return;
  const std::size_t count = archive_->Keys().size();
  const wxString question = wxString::Format(
      "Forget the %zu downloaded videos? Playlists will offer them again; "
      "their files stay, and subscriptions still bring only new videos.",
      count);
  if (UserMessages::Get().Confirm(question, AppUtil::GetProductName(),
                                  wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                                  this) != wxID_YES) {
    return;
  }
  if (!archive_->Forget()) {
    UserMessages::Get().MessageBox(
        "The record of downloads " + archive_->Path() +
            " could not be removed.",
        AppUtil::GetProductName(), wxOK | wxICON_INFORMATION, this);
  }
}

void SettingProxy::OnDownloadOptions() {
  // No value back means the dialog was left without a choice, and the options stay as they were.
  if (const std::optional<DownloadOptions> chosen = DownloadOptionsDialog::Ask(
          this, "Download Options", defaultOptions_)) {
    defaultOptions_ = *chosen;
  }
}

// Checks the folder and the unattended page before it stores anything, so a refused OK leaves the
// settings untouched. Only then are the folder, the proxy, the limits and the rest written, and
// the window ends with kOkResult even if saving failed.
void SettingProxy::OnOk() {
  const wxString problem = FolderProblem();
  if (!problem.empty()) {
    // The page comes first, since a field on a hidden page cannot take the focus.
    ShowPage(Page::kDownloads);
    folderField_->SetFocus();
    return EndUnless(problem, kOkResult);
  }
  wxString unattendedProblem;
  const std::optional<UnattendedSettings> unattended =
      ReadUnattended(unattendedProblem);
  if (!unattended) {
    ShowPage(Page::kUnattended);
    return EndUnless(unattendedProblem, kOkResult);
  }
  if (folderField_ != nullptr) {
    store_->SetLastOutputDir(folderField_->GetValue().Strip(wxString::both));
    store_->SaveLastOutputDir();
  }
  ProxySettings settings;
  settings.host = addressField_->GetValue();
  settings.port = portField_->GetValue();
  settings.user = userField_->GetValue();
  settings.password = passwordField_->GetValue();
  proxy_.Set(settings);
  // An empty field does not convert and leaves its 0 standing: for downloads at once and for speed
  // that is the value the notes beside the fields explain.
  unsigned long running = 0, kilobytes = 0, connections = 0;
  runningField_->GetValue().ToULong(&running);
  speedField_->GetValue().ToULong(&kilobytes);
  connectionsField_->GetValue().ToULong(&connections);
  // Cut to 999 while still unsigned, so that a huge number cannot turn negative in the cast; 5000
  // goes on as 999. The same is done for the downloads at once below.
  limits_.connectionsPerFile = ConnectionsWithinBounds(
      static_cast<long long>(std::min<unsigned long>(connections, 999)));
  limits_.maxRunning = static_cast<int>(std::min<unsigned long>(running, 999));
  limits_.totalBytesPerSecond =
      static_cast<std::int64_t>(kilobytes) * kBytesPerKilobyte;
  // The results are joined with &=, which, unlike &&, still makes the later calls after one has
  // failed, so each group of settings gets its chance to be saved and one message covers them.
  bool saved = settings_.SetLimits(limits_);
  saved &= settings_.SetDefaultOptions(defaultOptions_);
  // Taken again: a daily check may have noted itself since the dialog
  // opened.
  ToolSettings tools = settings_.Tools();
  tools.keepCurrent = keepCurrentBox_->GetValue();
  tools.channel = channelChoice_->GetSelection() == 1 ? YtdlpChannel::kNightly
                                                      : YtdlpChannel::kStable;
  saved &= settings_.SetTools(tools);
  saved &=
      settings_.SetLook(static_cast<LookChoice>(lookChoice_->GetSelection()));
  saved &= settings_.SetUnattended(*unattended);
  // What the running program uses holds anyway; only the next start
  // would not know it.
  if (!saved) {
    UserMessages::Get().MessageBox(
        "The settings cannot be saved: the data folder " +
            AppUtil::GetDataDir() +
            " cannot be written. They hold until the program ends.",
        AppUtil::GetProductName(), wxOK | wxICON_WARNING, this);
  }
  EndModal(kOkResult);
}
