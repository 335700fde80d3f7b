#include "dialogs/setting_proxy.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include <algorithm>

#include "browser/browser_registration.h"
#include "core/app_util.h"
#include "core/user_messages.h"
#include "dialogs/setting_dialog.h"
#include "download_options_dialog.h"
#include "tasks/domain_config.h"
#include "tasks/download_archive.h"
#include "tasks/look_choice.h"
#include "tool_update_dialog.h"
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

namespace {
constexpr int kCaptionX = 60;
constexpr int kFieldX = kCaptionX + 80 + 5;
constexpr int kRowHeight = 28;
constexpr int kBytesPerKilobyte = 1024;
const char kRunningCaption[] = "At once: ";
const char kSpeedCaption[] = "Total KB/s: ";
const char kNoLimitNote[] = "0: no limit";
const char kConnectionsCaption[] = "Connections: ";
const wxString kConnectionsNote = wxString::Format(
    "Connections to one file at once, 1 to %d", CONNECTIONS_PER_FILE_MOST);
constexpr int kConnectionsWidth = 50;
const wxString kRunningNote =
    wxString::Format("0: up to %d", kMostRunningWithoutLimit);
const char kAskingNote[] = "...";
const char kLookCaption[] = "Look: ";
// In the order of LookChoice.
const char* const kLookNames[] = {"Follow the desktop", "Standard",
                                  "High contrast"};
constexpr int kToolsTimerMs = 100;

}  // namespace

bool SettingProxy::Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
                          const wxString& title, const wxPoint& pos) {
  if (!InfoDialog::Create(background, parent, id, title, pos)) return false;
  CreateControls();
  SetFirstField(typeChoice_);
  Centre(wxBOTH | wxCENTRE_ON_SCREEN);
  return true;
}

void SettingProxy::CreateControls() {
  captionFont_ = FittingFont(
      wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT),
      std::vector<wxString>{
          "Proxy type: ", "Proxy Address: ", "Proxy Port: ", "User Name: ",
          "PassWord: ", kRunningCaption, kSpeedCaption, kConnectionsCaption,
          "yt-dlp: ", "Deno: ", "Channel: ", "Browsers: ", kLookCaption},
      wxSize(80, 20));
  AddCaption("Proxy type: ", captionFont_, wxRect(kCaptionX, 38, 80, 20));
  // A GTK drop-down list cuts its text below its natural height.
  typeChoice_ =
      new wxChoice(this, wxID_ANY, FromLayout(this, wxPoint(kFieldX, 38)),
                   FromLayout(this, wxSize(150, -1)), wxArrayString(1, "HTTP"),
                   0, wxDefaultValidator, "choice");
  typeChoice_->SetSelection(0);
  NameField(typeChoice_, "Proxy type: ");

  const ProxySettings stored = proxy_.Get();
  int y = 76;
  addressField_ = AddField("Proxy Address: ", y, stored.host);
  portField_ = AddField("Proxy Port: ", y += kRowHeight, stored.port);
  userField_ = AddField("User Name: ", y += kRowHeight, wxEmptyString);
  passwordField_ =
      AddField("PassWord: ", y += kRowHeight, wxEmptyString, wxTE_PASSWORD);

  limits_ = settings_.Limits();
  runningField_ = AddCountField(kRunningCaption, y += kRowHeight + 8,
                                limits_.maxRunning, kRunningNote);
  speedField_ = AddCountField(kSpeedCaption, y += kRowHeight,
                              limits_.totalBytesPerSecond / kBytesPerKilobyte,
                              kNoLimitNote);
  // A narrow field, so that Download options fits on its row.
  connectionsField_ =
      AddField(kConnectionsCaption, y += kRowHeight,
               wxString::Format("%d", limits_.connectionsPerFile));
  connectionsField_->SetSize(FromLayout(this, wxSize(kConnectionsWidth, 20)));
  connectionsField_->SetValidator(wxIntegerValidator<unsigned long>());
  connectionsField_->SetToolTip(kConnectionsNote);
  defaultOptions_ = settings_.DefaultOptions();
  new wxButton(
      this, kDownloadOptionsId, "Download options",
      FromLayout(this, wxPoint(kFieldX + kConnectionsWidth + 10, y - 4)));
  y = CreateToolRows(y + kRowHeight + 10);
  y = CreateLookRow(y + kRowHeight + 10);
  y = CreateBrowserRows(y + kRowHeight + 8);

  const wxBitmap ok =
      ImageUtil::LoadBitmap("image/about/ok-normal.png", wxBITMAP_TYPE_PNG);
  const int w = ok.IsOk() ? LayoutSizeOf(ok).x : 0;
  const int width = LayoutSizeOf(*background_).x;
  y += 4;
  AddButton("image/about/ok", kOkId, wxPoint(width - 40 - 2 * w, y), "OK");
  AddButton("image/about/cancel", kCancelId, wxPoint(width - 20 - w, y),
            "Cancel");
}

// The yt-dlp and Deno in use, whether yt-dlp is kept current and from
// which channel, and Update now; the y below them.
int SettingProxy::CreateToolRows(int y) {
  AddCaption("yt-dlp: ", captionFont_, wxRect(kCaptionX, y, 80, 20));
  ytdlpLine_ =
      AddCaption(kAskingNote, captionFont_, wxRect(kFieldX, y, 250, 20));
  y += kRowHeight - 6;
  AddCaption("Deno: ", captionFont_, wxRect(kCaptionX, y, 80, 20));
  denoLine_ =
      AddCaption(kAskingNote, captionFont_, wxRect(kFieldX, y, 250, 20));
  y += kRowHeight;
  toolSettings_ = settings_.Tools();
  keepCurrentBox_ =
      new wxCheckBox(this, wxID_ANY, "Keep yt-dlp up to date",
                     FromLayout(this, wxPoint(kCaptionX, y)), wxDefaultSize, 0,
                     wxDefaultValidator, "checkBox");
  keepCurrentBox_->SetValue(toolSettings_.keepCurrent);
  const wxString channels[] = {"stable", "nightly"};
  AddCaption("Channel: ", captionFont_, wxRect(kFieldX + 100, y + 3, 60, 20));
  channelChoice_ = new wxChoice(
      this, wxID_ANY, FromLayout(this, wxPoint(kFieldX + 160, y - 2)),
      FromLayout(this, wxSize(90, -1)), WXSIZEOF(channels), channels, 0,
      wxDefaultValidator, "choice");
  channelChoice_->SetSelection(
      toolSettings_.channel == YtdlpChannel::kNightly ? 1 : 0);
  y += kRowHeight + 4;
  new wxButton(this, kUpdateNowId, "Update now",
               FromLayout(this, wxPoint(kCaptionX, y)), wxDefaultSize, 0,
               wxDefaultValidator, "button");
  if (archive_ != nullptr) {
    new wxButton(this, kForgetDownloadsId, "Forget downloaded videos",
                 FromLayout(this, wxPoint(kCaptionX + 125, y)));
  }
  toolsTimer_.SetOwner(this);
  Bind(wxEVT_TIMER, &SettingProxy::OnToolsTimer, this);
  RefreshToolsInUse();
  return y;
}

// Which browsers are connected, and Connect browsers; the y of the button.
int SettingProxy::CreateBrowserRows(int y) {
  AddCaption("Browsers: ", captionFont_, wxRect(kCaptionX, y, 80, 20));
  browsersLine_ =
      AddCaption(wxString::FromUTF8(nativehost::DescribeConnections()),
                 captionFont_, wxRect(kFieldX, y, 270, 20));
  y += kRowHeight - 6;
  new wxButton(this, kConnectBrowsersId, _("Connect browsers"),
               FromLayout(this, wxPoint(kCaptionX, y)), wxDefaultSize, 0,
               wxDefaultValidator, "button");
  return y;
}

// The look: the desktop's (high contrast when it asks for it), standard or
// high contrast; the y of the row.
int SettingProxy::CreateLookRow(int y) {
  AddCaption(kLookCaption, captionFont_, wxRect(kCaptionX, y + 5, 80, 20));
  wxArrayString names;
  for (const char* name : kLookNames) names.Add(wxGetTranslation(name));
  lookChoice_ =
      new wxChoice(this, wxID_ANY, FromLayout(this, wxPoint(kFieldX, y)),
                   FromLayout(this, wxSize(170, -1)), names, 0,
                   wxDefaultValidator, "choice");
  NameField(lookChoice_, kLookCaption);
  lookChoice_->SetSelection(static_cast<int>(settings_.Look()));
  return y;
}

void SettingProxy::OnConnectBrowsers() {
  const nativehost::ConnectOutcome outcome = nativehost::ConnectBrowsers(
      nativehost::SiblingProgram("clipdesk-host"),
      (AppUtil::GetDataDir() + "/native-messaging-hosts").utf8_string());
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

SettingProxy::~SettingProxy() {
  toolsTimer_.Stop();
  if (toolsThread_.joinable()) toolsThread_.join();
}

void SettingProxy::RefreshToolsInUse() {
  if (toolsThread_.joinable()) toolsThread_.join();
  ytdlpLine_->SetText(kAskingNote);
  denoLine_->SetText(kAskingNote);
  toolsQuestion_ = std::make_shared<ToolsQuestion>();
  toolsThread_ = std::thread([question = toolsQuestion_] {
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
    if (!toolsQuestion_->answered) return;
    tools = toolsQuestion_->tools;
  }
  toolsTimer_.Stop();
  ytdlpLine_->SetText(
      wxString::FromUTF8(DescribeTool(tools.ytdlp, tools.ytdlpVersion)));
  denoLine_->SetText(
      wxString::FromUTF8(DescribeTool(tools.deno, tools.denoVersion)));
}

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
  AddCaption(zeroNote, captionFont_, wxRect(kFieldX + 155, y, 80, 20));
  return field;
}

wxTextCtrl* SettingProxy::AddField(const wxString& caption, int y,
                                   const wxString& value, long style) {
  AddCaption(caption, captionFont_, wxRect(kCaptionX, y, 80, 20));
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
    default:
      OnCloseButton();
  }
}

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
  if (const std::optional<DownloadOptions> chosen = DownloadOptionsDialog::Ask(
          this, "Download Options", defaultOptions_)) {
    defaultOptions_ = *chosen;
  }
}

void SettingProxy::OnOk() {
  ProxySettings settings;
  settings.host = addressField_->GetValue();
  settings.port = portField_->GetValue();
  settings.user = userField_->GetValue();
  settings.password = passwordField_->GetValue();
  proxy_.Set(settings);
  unsigned long running = 0, kilobytes = 0, connections = 0;
  runningField_->GetValue().ToULong(&running);
  speedField_->GetValue().ToULong(&kilobytes);
  connectionsField_->GetValue().ToULong(&connections);
  limits_.connectionsPerFile = ConnectionsWithinBounds(
      static_cast<long long>(std::min<unsigned long>(connections, 999)));
  limits_.maxRunning = static_cast<int>(std::min<unsigned long>(running, 999));
  limits_.totalBytesPerSecond =
      static_cast<std::int64_t>(kilobytes) * kBytesPerKilobyte;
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
