// The staged program as a user meets it: started as its own process on the
// display, with a home of its own and the fixture video service, driven
// only by X input events from xdotool, and looked at on the screen. With
// CLIP_WINDOWS_PROGRAM naming clipdesk.exe, the Windows program is the one
// started, under Wine, in a Wine prefix inside that home.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "browser/browser_identity.h"
#include "browser/browser_registration.h"
#include "dialogs/setting_dialog.h"
#include "dialogs/title_window_button.h"
#include "dialogs/zq_tool_bar.h"
#include "fixture_server.h"
#include "gui_test_support.h"
#include "notification_recorder.h"
#include "release_tree.h"
#include "rss_feed.h"
#include "screen_pixels.h"
#include "tasks/subscription_store.h"
#include "temp_dir.h"
#include "wait_for.h"
#include "window/base/domain_interface.h"
#include "window/base/image_util.h"
#include "window/base/picture_scales.h"
#include "window/base/window_shape.h"

extern char** environ;

namespace {

using testsupport::WaitFor;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Shell(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    pclose(pipe);
  }
  return output;
}

// A visible window of that exact title, or "".
std::string FindWindow(const std::string& title) {
  const std::string found = Shell("xdotool search --onlyvisible --name '^" +
                                  title + "$' 2>/dev/null");
  return found.substr(0, found.find('\n'));
}

wxRect WindowGeometry(const std::string& window) {
  std::map<std::string, int> values;
  const std::string shell =
      Shell("xdotool getwindowgeometry --shell " + window);
  size_t start = 0;
  while (start < shell.size()) {
    const size_t end = shell.find('\n', start);
    const std::string line = shell.substr(start, end - start);
    const size_t equals = line.find('=');
    if (equals != std::string::npos && line.substr(0, equals) != "WINDOW") {
      values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
    }
    start = end == std::string::npos ? shell.size() : end + 1;
  }
  return wxRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
}

wxPoint WindowOrigin(const std::string& window) {
  return WindowGeometry(window).GetPosition();
}

// The top-level window that a click at that point of the screen reaches.
unsigned long WindowUnder(const wxPoint& screen) {
  Shell("xdotool mousemove " + std::to_string(screen.x) + " " +
        std::to_string(screen.y) + " sleep 0.2");
  return guitest::TopWindowUnderPointer();
}

void ClickAt(const wxPoint& screen) {
  Shell("xdotool mousemove " + std::to_string(screen.x) + " " +
        std::to_string(screen.y) + " sleep 0.2 click 1 sleep 0.4");
}

// The colour that most opaque pixels of a theme picture have.
wxColour MainColour(const char* entry) {
  const wxImage image =
      ImageUtil::LoadBitmap(entry, wxBITMAP_TYPE_PNG).ConvertToImage();
  std::map<unsigned long, int> counts;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      if (image.HasAlpha() && image.GetAlpha(x, y) < 250) continue;
      const unsigned long rgb = (image.GetRed(x, y) << 16) |
                                (image.GetGreen(x, y) << 8) |
                                image.GetBlue(x, y);
      if (rgb != 0xffffff) ++counts[rgb];
    }
  }
  unsigned long best = 0;
  int most = 0;
  for (const auto& [rgb, count] : counts) {
    if (count > most) best = rgb, most = count;
  }
  return wxColour((best >> 16) & 255, (best >> 8) & 255, best & 255);
}

// What the screen shows in area now. A fresh process takes each picture:
// reading the screen again from this process gives back the first picture.
wxImage ScreenArea(const wxRect& area) {
  testsupport::TempDir dir;
  const std::string file = (dir.Path() / "area.png").string();
  Shell(std::string(CLIP_SCREENSHOT) + " " + file + " " +
        std::to_string(area.x) + " " + std::to_string(area.y) + " " +
        std::to_string(area.width) + " " + std::to_string(area.height));
  wxImage image;
  image.LoadFile(file, wxBITMAP_TYPE_PNG);
  return image;
}

bool ScreenShows(const wxRect& area, const wxColour& colour) {
  const wxImage image = ScreenArea(area);
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      if (std::abs(image.GetRed(x, y) - colour.Red()) <= 6 &&
          std::abs(image.GetGreen(x, y) - colour.Green()) <= 6 &&
          std::abs(image.GetBlue(x, y) - colour.Blue()) <= 6) {
        return true;
      }
    }
  }
  return false;
}

constexpr const char* kWine = "/usr/lib/wine/wine64";
constexpr const char* kHost = CLIPDESK_HOST;
constexpr const char* kChromium = "/usr/bin/chromium";
constexpr const char* kFirefox = "/usr/bin/firefox-esr";

// What differs between the browsers the extension is for, as a test
// drives them.
struct BrowserKind {
  const char* name;
  bool firefox;
  const char* windowName;  // a pattern of its window's title
  // Up keys from a link menu's end to the extension's submenu.
  int menuUps;
  const char* settingsPage;
};

void PrintTo(const BrowserKind& browser, std::ostream* out) {
  *out << browser.name;
}

const BrowserKind kBrowsers[] = {
    {"Firefox", true, "Mozilla Firefox$", 1, "about:preferences"},
    {"Chromium", false, "Chromium$", 2, "chrome://settings"},
};

// A language the extension speaks, as each browser is told it, and the
// title its settings page has then.
struct Language {
  const char* tag;     // Firefox's
  const char* locale;  // Chromium's, from the environment
  const char* settings;
};

void PrintTo(const Language& language, std::ostream* out) {
  *out << language.tag;
}

const Language kLanguages[] = {
    {"en-US", "en_US.UTF-8", "Settings"},
    {"de", "de_DE.UTF-8", "Einstellungen"},
    {"fr", "fr_FR.UTF-8", "Param\xC3\xA8tres"},
};

const char* WindowsProgram() {
  return std::getenv("CLIP_WINDOWS_PROGRAM");
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (WindowsProgram() != nullptr) {
      // A prefix made beforehand, so that the program's start is timed
      // alone; made with the test's home, so that its documents folder lies
      // there too (Wine links it to HOME's).
      Shell("HOME='" + home_.Path().string() + "' WINEPREFIX='" +
            WinePrefix().string() + "' WINEDEBUG=-all " + kWine +
            " wineboot -i >/dev/null 2>&1");
    }
    fixture::Video video;
    video.id = "e2e1";
    video.title = "Night train";
    content_ = std::make_shared<const std::string>(
        fixture::MakeContent(2'500'000, 11));
    video.streams = {{18, "medium", "mp4", content_}};
    video.thumbnail = Jpeg();
    server_.AddVideo(video);
  }
  void TearDown() override {
    if (browser_ > 0) {
      kill(-browser_, SIGTERM);
      if (ExitCodeOf(browser_) == -1) waitpid(browser_, nullptr, 0);
      kill(-browser_, SIGKILL);
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (WindowsProgram() != nullptr) {
      Shell("WINEPREFIX='" + WinePrefix().string() +
            "' /usr/lib/wine/wineserver -k 2>/dev/null");
    }
  }

  static std::string Jpeg() {
    wxImage picture(120, 90);
    picture.SetRGB(wxRect(0, 0, 120, 90), 40, 90, 160);
    wxMemoryOutputStream out;
    picture.SaveFile(out, wxBITMAP_TYPE_JPEG);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
  }

  void Start(const std::string& program = CLIPDESK_PROGRAM,
             const std::string& language = "",
             const std::vector<std::string>& arguments = {}) {
    ASSERT_TRUE(Spawn(program, language, arguments, pid_));
    ASSERT_TRUE(WaitFor(
        "!(window_ = FindWindow(\"Brisko Clip Fetcher\")).empty()",
        [this] {
          return !(window_ = FindWindow("Brisko Clip Fetcher")).empty();
        },
        std::chrono::milliseconds(15000)));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    origin_ = WindowOrigin(window_);
  }

  // A later start of the program with these arguments, in the same home;
  // its exit code, or -1 when it did not end within 10 s.
  int StartAgain(const std::vector<std::string>& arguments) {
    pid_t pid = -1;
    if (!Spawn(CLIPDESK_PROGRAM, "", arguments, pid)) return -1;
    return ExitCodeOf(pid);
  }

  // The exit code of a process started by the test, or -1 when it did not
  // end within 10 s (it is killed then).
  static int ExitCodeOf(pid_t pid, std::chrono::milliseconds patience =
                                       std::chrono::milliseconds(10000)) {
    int status = -1;
    const bool ended = WaitFor(
        "waitpid(pid, &status, WNOHANG) == pid",
        [&] { return waitpid(pid, &status, WNOHANG) == pid; }, patience);
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  bool Spawn(const std::string& program, const std::string& language,
             const std::vector<std::string>& arguments, pid_t& pid,
             const posix_spawn_file_actions_t* streams = nullptr) {
    const std::string home = "HOME=" + home_.Path().string();
    const std::string host =
        "CLIPCORE_THUMBNAIL_HOST=127.0.0.1:" + std::to_string(server_.Port());
    // The daily yt-dlp check asks the fixture, never an outside host.
    std::vector<std::string> env = {home, host,
                                    "CLIP_RELEASES_BASE=" + server_.BaseUrl()};
    env.insert(env.end(), extraEnv_.begin(), extraEnv_.end());
    if (!language.empty()) {
      env.push_back("LANG=" + language);
      env.push_back("LANGUAGE=" + language.substr(0, language.find('.')));
    }
    std::vector<std::string> args = {program};
    if (WindowsProgram() != nullptr) {
      env.push_back("WINEPREFIX=" + WinePrefix().string());
      env.push_back("WINEDEBUG=-all");
      args = {kWine, program == kHost ? WindowsHost() : WindowsProgram()};
    }
    args.insert(args.end(), arguments.begin(), arguments.end());
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      const std::string name = text.substr(0, text.find('=') + 1);
      const bool replaced = name == "HOME=" || name == "LANG=" ||
                            name == "LANGUAGE=" || name.rfind("LC_", 0) == 0 ||
                            name == "CLIP_RELEASES_BASE=" ||
                            name == "XDG_DATA_HOME=" ||
                            std::any_of(extraEnv_.begin(), extraEnv_.end(),
                                        [&name](const std::string& extra) {
                                          return extra.rfind(name, 0) == 0;
                                        });
      if (!replaced) env.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& text : env) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return posix_spawn(&pid, args[0].c_str(), streams, nullptr, argv.data(),
                       envp.data()) == 0;
  }

  static std::string WindowsHost() {
    const std::string program = WindowsProgram();
    return program.substr(0, program.size() - std::strlen("clipdesk.exe")) +
           "clipdesk-host.exe";
  }

  struct HostRun {
    int exitCode = -1;
    std::string reply;  // the first message's text
  };

  // The browser's host as a browser starts it, with the caller's origin
  // as its argument and the message on its standard input.
  HostRun RunHost(const std::string& message,
                  const std::string& caller = nativehost::kAllowedOrigins[0]) {
    const testsupport::TempDir streams;
    const std::uint32_t length = static_cast<std::uint32_t>(message.size());
    std::string framed(sizeof length, '\0');
    std::memcpy(framed.data(), &length, sizeof length);
    testsupport::WriteFile(streams / "in", framed + message);
    const std::string in = (streams / "in").string();
    const std::string out = (streams / "out").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    HostRun run;
    pid_t pid = -1;
    if (Spawn(kHost, "", {caller}, pid, &actions)) {
      run.exitCode = ExitCodeOf(pid, std::chrono::milliseconds(30000));
    }
    posix_spawn_file_actions_destroy(&actions);
    const std::string replies = testsupport::ReadFile(out);
    if (replies.size() > sizeof length) run.reply = replies.substr(4);
    return run;
  }

  static std::vector<std::string> ChromiumArguments(const fs::path& profile,
                                                    const std::string& page) {
    return {kChromium,
            "--no-sandbox",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-gpu",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--password-store=basic",
            "--window-position=0,0",
            "--window-size=900,700",
            "--user-data-dir=" + profile.string(),
            "--disable-features=DisableLoadExtensionCommandLineSwitch",
            "--load-extension=" + std::string(CLIP_EXTENSION_DIR) + "/chromium",
            page};
  }

  // Firefox through web-ext, which loads the unsigned extension into a
  // profile in the test's home, where the host manifest is.
  std::vector<std::string> FirefoxArguments(const std::string& language,
                                            const std::string& page) const {
    return {CLIP_WEB_EXT,
            "run",
            "--firefox=" + std::string(kFirefox),
            "--source-dir=" + std::string(CLIP_EXTENSION_DIR) + "/firefox",
            "--firefox-profile=" + (home_.Path() / "firefox").string(),
            "--profile-create-if-missing",
            "--keep-profile-changes",
            "--no-reload",
            "--no-input",
            "--pref=intl.locale.requested=" + language,
            "--start-url=" + page};
  }

  // The browser with the extension and this user's host manifest, on page;
  // in its own process group, so that the browser goes with what started
  // it.
  bool StartBrowser(const BrowserKind& browser, const Language& language,
                    const std::string& page) {
    std::vector<std::string> arguments;
    std::string locale;
    if (browser.firefox) {
      const fs::path hosts = home_.Path() / ".mozilla/native-messaging-hosts";
      fs::create_directories(hosts);
      fs::copy_file(StagedManifest("firefox"),
                    hosts / nativehost::ManifestFileName());
      extraEnv_.push_back("CLIP_TOOLS_CACHE=" + std::string(CLIP_TOOLS_CACHE));
      arguments = FirefoxArguments(language.tag, page);
    } else {
      const fs::path profile = home_.Path() / "chromium";
      fs::create_directories(profile / "NativeMessagingHosts");
      fs::copy_file(
          StagedManifest("chromium"),
          profile / "NativeMessagingHosts" / nativehost::ManifestFileName());
      arguments = ChromiumArguments(profile, page);
      locale = language.locale;
    }
    browserKind_ = &browser;
    if (!Spawn("/usr/bin/setsid", locale, arguments, browser_)) return false;
    return WaitFor(
        "a browser window", [this] { return !BrowserWindow().empty(); },
        std::chrono::milliseconds(60000));
  }

  static fs::path StagedManifest(const std::string& family) {
    return fs::path(CLIPDESK_PROGRAM).parent_path() /
           "../native-messaging-hosts" / family /
           nativehost::ManifestFileName();
  }

  std::string BrowserWindow() const {
    const std::string found =
        Shell("xdotool search --onlyvisible --name '" +
              std::string(browserKind_->windowName) + "' 2>/dev/null");
    return found.substr(0, found.find('\n'));
  }

  // Keys to the browser's window until what they should bring comes: the
  // extension may still be starting when the window shows.
  bool PressInBrowserUntil(const std::string& keys,
                           const std::function<bool()>& arrived) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      Shell("xdotool windowfocus --sync " + BrowserWindow() +
            " sleep 0.3 key Escape sleep 0.2 key " + keys);
      if (WaitFor("the keys' effect", arrived,
                  std::chrono::milliseconds(4000))) {
        return true;
      }
    }
    return false;
  }

  // The address typed into the browser's address bar, until the window's
  // title starts with title.
  bool BrowseTo(const std::string& address, const std::string& title) {
    Shell("xdotool windowfocus --sync " + BrowserWindow() +
          " sleep 0.2 key ctrl+l sleep 0.3 type --delay 10 '" + address + "'");
    Shell("xdotool key Return");
    return WaitFor(
        "the title " + title,
        [&] {
          return Shell("xdotool getwindowname " + BrowserWindow())
                     .rfind(title, 0) == 0;
        },
        std::chrono::milliseconds(15000));
  }

  // The focused link's context menu, the extension's submenu in it, and
  // its first item ("Download with …") or its second ("Add to downloads").
  bool ChooseInLinkMenu(bool add, const std::function<bool()>& arrived) {
    std::string keys = "shift+F10 sleep 0.8";
    for (int up = 0; up < browserKind_->menuUps; ++up) keys += " key Up";
    keys += " sleep 0.3 key Right sleep 0.6";
    if (add) keys += " key Down sleep 0.3";
    return PressInBrowserUntil(keys + " key Return", arrived);
  }

  void CloseNewTask() {
    Shell("xdotool windowfocus --sync " + FindWindow("New Task") +
          " key Escape");
    EXPECT_TRUE(WaitFor(
        "FindWindow(\"New Task\").empty()",
        [] { return FindWindow("New Task").empty(); },
        std::chrono::milliseconds(5000)));
  }

  // The list's one task ends finished, as a file of that name and content
  // in the output folder.
  void ExpectTheOnlyTaskFinishedAs(const std::string& name,
                                   const std::string& content) {
    ASSERT_TRUE(WaitFor(
        "StoredProcess() == \"100:Finished\"",
        [this] { return StoredProcess() == "100:Finished"; },
        std::chrono::milliseconds(30000)))
        << StoredProcess();
    const std::map<std::string, std::string> files = OutputFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->first, name);
    EXPECT_TRUE(files.begin()->second == content);
  }

  // The program that another process started, as the test's own: ended
  // with the test.
  void AdoptProgram() {
    window_ = FindWindow("Brisko Clip Fetcher");
    pid_ = std::atoi(Shell("xdotool getwindowpid " + window_).c_str());
  }

  // Clicks the title bar's close button and waits for the process to end.
  int CloseProgram() {
    const wxRect bar = FaceRect("titlebarbutton");
    const wxRect close = TitleWindowButton::ButtonRect(
        TitleWindowButton::kCloseId,
        FaceItem("titlebarbutton:titlebutton").GetPosition());
    ClickAt(bar.GetPosition() + Scaled(Centre(close), scale_));
    int status = -1;
    const bool ended = WaitFor(
        "waitpid(pid_, &status, WNOHANG) == pid_",
        [&] { return waitpid(pid_, &status, WNOHANG) == pid_; },
        std::chrono::milliseconds(10000));
    if (!ended) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // An HTML5 page at /html5 with the clip as its video and a poster; yt-dlp
  // reads it, the engine finds no stream map in it.
  void ServeHarbourPage(const std::string& clip) {
    server_.AddFile("/media/clip.mp4", clip, "video/mp4");
    server_.AddFile("/pictures/harbour.jpg", Jpeg(), "image/jpeg");
    server_.AddFile("/html5",
                    "<html><head><title>Harbour lights</title></head><body>"
                    "<video poster=\"/pictures/harbour.jpg\"><source "
                    "src=\"/media/clip.mp4\" type=\"video/mp4\"></video>"
                    "</body></html>",
                    "text/html");
  }

  // New Task from the toolbar, the address typed and GetVideo; the
  // dialog's window.
  std::string AnalyseInNewTask(const std::string& address) {
    const wxSize newTask =
        ImageUtil::LoadBitmap("image/toolbar/new-task-normal.png",
                              wxBITMAP_TYPE_PNG)
            .GetSize();
    ClickAt(FaceRect("toolbar").GetPosition() +
            Centre(wxRect(ZqToolBar::kFirstButtonOrigin, newTask)));
    std::string dialog;
    EXPECT_TRUE(WaitFor(
        "!(dialog = FindWindow(\"New Task\")).empty()",
        [&] { return !(dialog = FindWindow("New Task")).empty(); },
        std::chrono::milliseconds(5000)));
    if (dialog.empty()) return dialog;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const wxPoint at = WindowOrigin(dialog);
    ClickAt(at + Centre(SettingDialog::kUrlFieldRect));
    Shell("xdotool type --delay 15 '" + address + "'");
    const wxSize getVideo =
        ImageUtil::LoadBitmap("image/base/getvideo-normal.png",
                              wxBITMAP_TYPE_PNG)
            .GetSize();
    ClickAt(at + Centre(wxRect(SettingDialog::kGetVideoOrigin, getVideo)));
    return dialog;
  }

  // Download with the first quality, and the dialog closes.
  void DownloadFromNewTask(const std::string& dialog) {
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ClickAt(WindowOrigin(dialog) + Centre(SettingDialog::DownloadButtonRect(
                                       WindowGeometry(dialog).GetWidth())));
    ASSERT_TRUE(WaitFor(
        "FindWindow(\"New Task\").empty()",
        [&] { return FindWindow("New Task").empty(); },
        std::chrono::milliseconds(5000)));
  }

  // The two above, once analysed says the analysis is shown.
  void AddThroughNewTask(const std::string& address,
                         const std::function<bool()>& analysed) {
    const std::string dialog = AnalyseInNewTask(address);
    ASSERT_FALSE(dialog.empty());
    ASSERT_TRUE(WaitFor("analysed", analysed, std::chrono::milliseconds(30000)))
        << address;
    DownloadFromNewTask(dialog);
  }

  // Return in a message window titled title, once it shows.
  void AnswerMessage(const std::string& title) {
    std::string message;
    ASSERT_TRUE(WaitFor(
        "!(message = FindWindow(title)).empty()",
        [&] { return !(message = FindWindow(title)).empty(); },
        std::chrono::milliseconds(30000)));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Shell("xdotool windowfocus --sync " + message + " key Return");
    ASSERT_TRUE(WaitFor(
        "FindWindow(title) != message",
        [&] { return FindWindow(title) != message; },
        std::chrono::milliseconds(5000)));
  }

  // Return in the first window that process pid shows besides except.
  static void AnswerMessageOf(pid_t pid, const std::string& except = "") {
    std::string window;
    ASSERT_TRUE(WaitFor(
        "!(window = WindowOf(pid, except)).empty()",
        [&] { return !(window = WindowOf(pid, except)).empty(); },
        std::chrono::milliseconds(10000)));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Shell("xdotool windowfocus --sync " + window + " key Return");
  }
  // The first window process pid shows besides except.
  static std::string WindowOf(pid_t pid, const std::string& except = "") {
    const std::string found = Shell("xdotool search --onlyvisible --pid " +
                                    std::to_string(pid) + " 2>/dev/null");
    std::istringstream lines(found);
    std::string window;
    while (std::getline(lines, window)) {
      if (!window.empty() && window != except) return window;
    }
    return "";
  }

  // The stored tasks' values of an attribute, in the list's order.
  std::vector<wxString> Stored(const char* attribute) const {
    std::vector<wxString> values;
    wxXmlDocument document;
    const fs::path file = DataDir() / "ZEZOZADIRARAZ_BRSK.cfg";
    if (!fs::exists(file) || !document.Load(file.string())) return values;
    for (wxXmlNode* node = document.GetRoot()->GetChildren(); node != nullptr;
         node = node->GetNext()) {
      if (node->GetType() == wxXML_ELEMENT_NODE &&
          node->HasAttribute(attribute)) {
        values.push_back(node->GetAttribute(attribute));
      }
    }
    return values;
  }
  std::vector<wxString> StoredProcesses() const { return Stored("Process"); }
  // A task list of finished tasks of these names, as an earlier run left.
  void WriteFinishedClips(const std::vector<std::string>& names) const {
    fs::create_directories(DataDir());
    std::string tasks =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<video-info>\n"
        "  <Output last-output-dir=\"/nonexistent\"/>\n";
    for (const std::string& name : names) {
      tasks += "  <Task Url=\"http://127.0.0.1:9/" + name + "\" Name=\"" +
               name +
               "\" Process=\"100:Finished\" Output=\"/nonexistent\" "
               "Type=\"1280x720 mp4\" Suffix=\".mp4\"/>\n";
    }
    testsupport::WriteFile(DataDir() / "ZEZOZADIRARAZ_BRSK.cfg",
                           tasks + "</video-info>\n");
  }
  wxString StoredProcess() const {
    const std::vector<wxString> processes = StoredProcesses();
    return processes.empty() ? "" : processes.front();
  }
  size_t RequestsFor(const std::string& path) const {
    size_t count = 0;
    for (const auto& request : server_.Requests())
      count += request.path == path;
    return count;
  }
  std::map<std::string, std::string> OutputFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(OutputDir())) {
      files[entry.path().filename().string()] =
          testsupport::ReadFile(entry.path());
    }
    return files;
  }

  // A rectangle of face.xml as it stands there: a part's place in the
  // window, or a point inside a part.
  static wxRect FaceItem(const wxString& path) {
    const fs::path stage =
        fs::path(CLIPDESK_PROGRAM).parent_path().parent_path();
    DomainInterface face(
        wxString::FromUTF8((stage / "Themes" / "face.xml").string()));
    return face.Load() ? face.GetItemRect(path) : wxRect();
  }
  // Where a click in the list lands on a row: below the filter bar and
  // the column labels.
  static inline const wxPoint kFirstRow{300, 95};
  // The list's status column shows the finish icon, and no pause icon.
  void ExpectOnlyFinishedIcons() const {
    const wxRect statusColumn(FaceRect("selectwidow").GetPosition(),
                              wxSize(45, 160));
    EXPECT_TRUE(ScreenShows(statusColumn, MainColour("image/grid/finish.png")));
    EXPECT_FALSE(ScreenShows(statusColumn, MainColour("image/grid/pause.png")));
  }

  // Where a part of the main window lies on the screen, at the scale the
  // program draws at.
  wxRect FaceRect(const wxString& path) const {
    const wxRect units = FaceItem(path);
    const wxPoint size = Scaled(wxPoint(units.width, units.height), scale_);
    return wxRect(origin_ + Scaled(units.GetPosition(), scale_),
                  wxSize(size.x, size.y));
  }
  static wxPoint Centre(const wxRect& rect) {
    return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
  }

  fs::path WinePrefix() const { return home_.Path() / "wine"; }
  // The scale of Wine's screen, as Windows' display settings set it.
  void SetWineDpi(int dpi) const {
    const std::string prefix = "HOME='" + home_.Path().string() +
                               "' WINEPREFIX='" + WinePrefix().string() +
                               "' WINEDEBUG=-all ";
    Shell(prefix + kWine +
          " reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t "
          "REG_DWORD /d " +
          std::to_string(dpi) + " /f >/dev/null 2>&1");
    Shell(prefix + "/usr/lib/wine/wineserver -w");
  }
  static wxPoint Scaled(const wxPoint& units, double scale) {
    return wxPoint(std::lround(units.x * scale), std::lround(units.y * scale));
  }
  // The user's documents folder: Wine's lies in its prefix.
  fs::path DocumentsDir() const {
    if (WindowsProgram() == nullptr) return home_.Path() / "Documents";
    const passwd* user = getpwuid(getuid());
    return WinePrefix() / "drive_c" / "users" / (user ? user->pw_name : "") /
           "Documents";
  }
  fs::path DataDir() const {
    return DocumentsDir() / "Brisko files" / "Brisko Clip Fetcher";
  }
  fs::path OutputDir() const {
    return DocumentsDir() / "Brisko" / "Brisko Clip Fetcher";
  }

  testsupport::TempDir home_;
  fixture::Server server_;
  // NAME=VALUE over the test's own environment.
  std::vector<std::string> extraEnv_;
  std::shared_ptr<const std::string> content_;
  pid_t pid_ = -1;
  std::string window_;
  pid_t browser_ = -1;
  const BrowserKind* browserKind_ = nullptr;
  wxPoint origin_;
  // Pixels per layout unit of the program under test.
  double scale_ = 1;
};

TEST_F(ProgramTest, ANewTaskDownloadsAndComesBackFinishedAfterARestart) {
  Start();
  const fs::path thumbnail = DataDir() / "TempJpg" / "e2e1.jpeg";
  ASSERT_NO_FATAL_FAILURE(AddThroughNewTask(
      server_.WatchUrl("e2e1"), [&] { return fs::exists(thumbnail); }));
  ASSERT_TRUE(WaitFor(
      "StoredProcess() == \"100:Finished\"",
      [&] { return StoredProcess() == "100:Finished"; },
      std::chrono::milliseconds(15000)))
      << StoredProcess();

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(OutputDir())) {
    files.push_back(entry.path());
  }
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename().string().rfind("Night train", 0), 0u)
      << files[0];
  EXPECT_EQ(files[0].extension(), ".mp4");
  EXPECT_TRUE(testsupport::ReadFile(files[0]) == *content_);
  EXPECT_EQ(CloseProgram(), 0);

  Start();
  ExpectOnlyFinishedIcons();
  EXPECT_EQ(StoredProcess(), "100:Finished");
  EXPECT_EQ(CloseProgram(), 0);
  EXPECT_EQ(StoredProcess(), "100:Finished");
}

// The face's outline is the window's: its rounded corners let the pointer
// through to what lies below.
TEST_F(ProgramTest, AClickOutsideTheOutlineReachesTheWindowBelow) {
  Start();
  const wxRegion shape =
      ShapeOf(ImageUtil::LoadBitmap("image/screen1.png", wxBITMAP_TYPE_PNG));
  const wxPoint corner(1, 1);
  const wxPoint middle = Centre(shape.GetBox());
  ASSERT_EQ(shape.Contains(corner), wxOutRegion);
  ASSERT_EQ(shape.Contains(middle), wxInRegion);
  const unsigned long shown = std::stoul(window_);
  const wxPoint cornerOnScreen = origin_ + corner;
  const unsigned long underCorner = WindowUnder(cornerOnScreen);
  EXPECT_NE(underCorner, shown);
  EXPECT_EQ(WindowUnder(origin_ + middle), shown);
  EXPECT_EQ(CloseProgram(), 0);
  // What the corner showed is what lies there without the program.
  EXPECT_EQ(WindowUnder(cornerOnScreen), underCorner);
}

TEST_F(ProgramTest, StartsWithoutTaskListOrProductConfiguration) {
  // An installation without option.cfg, and a home without a task list.
  const fs::path stage = fs::path(CLIPDESK_PROGRAM).parent_path().parent_path();
  testsupport::TempDir install;
  for (const char* part : {"bin", "lib", "Themes"}) {
    fs::copy(stage / part, install.Path() / part,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
  ASSERT_FALSE(fs::exists(install.Path() / "option.cfg"));
  Start((install.Path() / "bin" / "clipdesk").string());
  // An empty list: white rows, no status icon once the window is painted.
  const wxRect list(FaceRect("selectwidow").GetPosition(), wxSize(640, 150));
  EXPECT_TRUE(WaitFor(
      "ScreenShows(list, *wxWHITE)",
      [&] { return ScreenShows(list, *wxWHITE); },
      std::chrono::milliseconds(3000)));
  for (const char* icon : {"image/grid/finish.png", "image/grid/pause.png",
                           "image/grid/download.png"}) {
    const wxColour colour = MainColour(icon);
    EXPECT_TRUE(WaitFor(
        "!ScreenShows(list, colour)",
        [&] { return !ScreenShows(list, colour); },
        std::chrono::milliseconds(3000)))
        << icon;
  }
  EXPECT_TRUE(fs::exists(DataDir() / "ZEZOZADIRARAZ_BRSK.cfg"));
  EXPECT_EQ(CloseProgram(), 0);
}

TEST_F(ProgramTest, StartsWithoutAMessageWhenTheSystemLacksTheLocale) {
  // A language whose system locale may well be missing here (none is
  // installed on a bare Debian): the program starts all the same, silently.
  Start(CLIPDESK_PROGRAM, "de_DE.UTF-8");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  // GTK's helper windows have no name; a message box would have one.
  std::vector<std::string> named;
  const std::string windows = Shell("xdotool search --onlyvisible --pid " +
                                    std::to_string(pid_) + " --name '.*'");
  size_t start = 0;
  while (start < windows.size()) {
    const size_t end = windows.find('\n', start);
    const std::string id = windows.substr(start, end - start);
    std::string name = Shell("xdotool getwindowname " + id);
    if (!name.empty() && name.back() == '\n') name.pop_back();
    if (!name.empty()) named.push_back(name);
    start = end == std::string::npos ? windows.size() : end + 1;
  }
  EXPECT_EQ(named, std::vector<std::string>{"Brisko Clip Fetcher"});
  EXPECT_EQ(CloseProgram(), 0);
}

TEST_F(ProgramTest, TodaysPagesAndDirectLinksDownloadAndSurviveARestart) {
  const std::string clip = fixture::MakeContent(1'200'000, 5);
  const std::string file = fixture::MakeContent(900'000, 6);
  ServeHarbourPage(clip);
  server_.AddFile("/files/report.mp4", file, "video/mp4");
  Start();

  const fs::path picture = DataDir() / "TempJpg" / "harbour.jpeg";
  ASSERT_NO_FATAL_FAILURE(
      AddThroughNewTask(server_.BaseUrl() + "/html5?v=harbour",
                        [&] { return fs::exists(picture); }));
  ASSERT_NO_FATAL_FAILURE(
      AddThroughNewTask(server_.BaseUrl() + "/files/report.mp4",
                        [&] { return RequestsFor("/files/report.mp4") > 0; }));
  const auto allFinished = [this] {
    const std::vector<wxString> processes = StoredProcesses();
    return processes == std::vector<wxString>(2, "100:Finished");
  };
  ASSERT_TRUE(
      WaitFor("allFinished", allFinished, std::chrono::milliseconds(30000)));
  // A task's file is its name, its quality in brackets and its extension;
  // yt-dlp numbers the page's title and names no quality, and a direct link
  // keeps the server's name alone.
  const std::map<std::string, std::string> expected = {
      {"Harbour lights (1).mp4", clip}, {"report.mp4", file}};
  EXPECT_TRUE(OutputFiles() == expected);
  EXPECT_EQ(CloseProgram(), 0);

  Start();
  ExpectOnlyFinishedIcons();
  EXPECT_EQ(CloseProgram(), 0);
  EXPECT_TRUE(allFinished());
  EXPECT_TRUE(OutputFiles() == expected);
}

// No yt-dlp on PATH: the failed analysis offers the current one, Return
// takes it, the release is checked and installed (Deno, which the fixture
// lacks, is said to be missing), and the analysis runs again.
TEST_F(ProgramTest, OneClickGetsTheCurrentYtdlpAndTheVideo) {
  const releasetest::Signer signer;
  releasetest::PublishYtdlp(server_, signer, "2026.12.01",
                            releasetest::ReleasedYtdlp());
  const std::string clip = fixture::MakeContent(1'100'000, 7);
  ServeHarbourPage(clip);
  const testsupport::TempDir noTools;
  extraEnv_ = {"PATH=" + noTools.Path().string(),
               "CLIP_RELEASES_KEY=" + signer.TrustedKeyFile()};
  // The user's first click is what installs it, not the daily check.
  fs::create_directories(DataDir());
  testsupport::WriteFile(DataDir() / "tool-keeper.xml",
                         "<tool-keeper keep-current=\"no\"/>");
  Start();

  const std::string dialog =
      AnalyseInNewTask(server_.BaseUrl() + "/html5?v=harbour");
  ASSERT_FALSE(dialog.empty());
  ASSERT_NO_FATAL_FAILURE(AnswerMessage("yt-dlp"));
  const fs::path kept = home_.Path() / ".local/share/brisko-clip-fetcher/tools";
  ASSERT_TRUE(WaitFor(
      "fs::exists(kept / \"yt-dlp\")",
      [&] { return fs::exists(kept / "yt-dlp"); },
      std::chrono::milliseconds(30000)));
  EXPECT_EQ(testsupport::ReadFile(kept / "yt-dlp"),
            releasetest::ReleasedYtdlp());
  ASSERT_NO_FATAL_FAILURE(AnswerMessage("yt-dlp"));
  const fs::path picture = DataDir() / "TempJpg" / "harbour.jpeg";
  ASSERT_TRUE(WaitFor(
      "fs::exists(picture)", [&] { return fs::exists(picture); },
      std::chrono::milliseconds(30000)));
  ASSERT_NO_FATAL_FAILURE(DownloadFromNewTask(dialog));
  ASSERT_TRUE(WaitFor(
      "StoredProcess() == \"100:Finished\"",
      [this] { return StoredProcess() == "100:Finished"; },
      std::chrono::milliseconds(30000)));
  const std::map<std::string, std::string> files = OutputFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files.begin()->second == clip) << files.begin()->first;
  EXPECT_EQ(CloseProgram(), 0);
}

// With Offer Copied Links on, a video link copied in another program
// brings one notification whose Download opens New Task analysing it; the
// analysis goes only to the test's proxy (the fixture), never out.
TEST_F(ProgramTest, ACopiedLinkBecomesNewTaskWithOneClick) {
  ASSERT_EQ(std::system("command -v xclip > /dev/null"), 0)
      << "xclip is not installed";
  const guitest::ClipboardEmptiedAfter emptied;
  guitest::NotificationRecorder notices;
  ASSERT_TRUE(notices.Ready());
  fs::create_directories(DataDir());
  testsupport::WriteFile(DataDir() / "unattended.json",
                         R"({"watch-clipboard": true})");
  const std::string link = "http://media.example.com/films/harbour.mp4";
  server_.AddFile(link, *content_, "video/mp4");
  extraEnv_ = {"http_proxy=" + server_.BaseUrl(), "no_proxy="};
  Start();
  // xclip stays to serve the copy: it must not hold the shell's output.
  Shell("printf %s '" + link +
        "' | xclip -selection clipboard >/dev/null 2>&1");
  ASSERT_TRUE(WaitFor("the offer", [&] { return !notices.Notices().empty(); }));
  const auto offer = notices.Notices().front();
  EXPECT_EQ(offer.summary, "Download harbour.mp4?");
  EXPECT_EQ(offer.body, link);

  notices.InvokeAction(offer, "Download");
  EXPECT_TRUE(WaitFor(
      "New Task", [] { return !FindWindow("New Task").empty(); },
      std::chrono::milliseconds(10000)));
  const auto analysed = [&] {
    for (const auto& request : server_.Requests()) {
      if (request.path.find("media.example.com/films/harbour.mp4") !=
          std::string::npos) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(
      WaitFor("the link analysed", analysed, std::chrono::milliseconds(10000)));
  EXPECT_EQ(notices.Notices().size(), 1u);
}

// A second start hands its address to the first and ends: one window,
// whose New Task analyses the address.
TEST_F(ProgramTest, ASecondStartHandsItsAddressToTheFirst) {
  Start();
  EXPECT_EQ(StartAgain({server_.WatchUrl("e2e1")}), 0);
  std::string dialog;
  ASSERT_TRUE(WaitFor(
      "!(dialog = FindWindow(\"New Task\")).empty()",
      [&] { return !(dialog = FindWindow("New Task")).empty(); },
      std::chrono::milliseconds(5000)));
  EXPECT_TRUE(WaitFor(
      "RequestsFor(\"/watch\") > 0",
      [this] { return RequestsFor("/watch") > 0; },
      std::chrono::milliseconds(5000)));
  const std::string windows = Shell(
      "xdotool search --onlyvisible --name '^Brisko Clip Fetcher$' "
      "2>/dev/null");
  EXPECT_EQ(std::count(windows.begin(), windows.end(), '\n'), 1) << windows;
}

// Three stored tasks and a second click on the icon: still one list, so a
// delete in it removes the task it names and no other.
TEST_F(ProgramTest, ASecondStartLeavesOneListToDeleteFrom) {
  WriteFinishedClips({"Clip 1", "Clip 2", "Clip 3"});
  Start();
  EXPECT_EQ(StartAgain({}), 0);
  const std::string windows = Shell(
      "xdotool search --onlyvisible --name '^Brisko Clip Fetcher$' "
      "2>/dev/null");
  EXPECT_EQ(std::count(windows.begin(), windows.end(), '\n'), 1) << windows;

  // A click in the list, and Home to its first row.
  ClickAt(FaceRect("selectwidow").GetPosition() + kFirstRow);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Shell("xdotool key Home sleep 0.3 key Delete");
  ASSERT_NO_FATAL_FAILURE(AnswerMessageOf(pid_, window_));
  ASSERT_TRUE(WaitFor(
      "Stored(\"Name\").size() == 2",
      [this] { return Stored("Name").size() == 2; },
      std::chrono::milliseconds(5000)));
  EXPECT_EQ(Stored("Name"), (std::vector<wxString>{"Clip 2", "Clip 3"}));
  EXPECT_EQ(CloseProgram(), 0);
}

// A link handed over while New Task is open goes into that dialog: still
// one New Task, analysing the later address.
TEST_F(ProgramTest, ALaterAddressGoesToTheOpenNewTask) {
  fixture::Video second;
  second.id = "e2e2";
  second.title = "Morning ferry";
  second.streams = {{18, "medium", "mp4", content_}};
  server_.AddVideo(second);
  Start();
  EXPECT_EQ(StartAgain({server_.WatchUrl("e2e1")}), 0);
  ASSERT_TRUE(WaitFor(
      "!FindWindow(\"New Task\").empty()",
      [] { return !FindWindow("New Task").empty(); },
      std::chrono::milliseconds(10000)));
  EXPECT_EQ(StartAgain({server_.WatchUrl("e2e2")}), 0);
  const auto askedForSecond = [this] {
    for (const auto& request : server_.Requests()) {
      if (request.path == "/watch" &&
          request.query.find("e2e2") != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(WaitFor("askedForSecond", askedForSecond,
                      std::chrono::milliseconds(10000)));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string dialogs =
      Shell("xdotool search --onlyvisible --name '^New Task$' 2>/dev/null");
  EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), '\n'), 1) << dialogs;
}

// The system lets go of a killed instance's lock: the next start is the
// first again.
TEST_F(ProgramTest, AKilledInstanceDoesNotBlockTheNextStart) {
  Start();
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(CloseProgram(), 0);
}

// A channel that others could open (or that is not the user's) may be an
// impostor's: a later start sends it nothing and fails.
TEST_F(ProgramTest, AChannelOthersCouldOpenIsRefused) {
  if (WindowsProgram() != nullptr) GTEST_SKIP() << "a socket: Linux's";
  const testsupport::TempDir runtime;
  extraEnv_.push_back("XDG_RUNTIME_DIR=" + runtime.Path().string());
  Start();
  std::vector<fs::path> sockets;
  for (const auto& entry : fs::directory_iterator(runtime.Path())) {
    sockets.push_back(entry.path());
  }
  ASSERT_EQ(sockets.size(), 1u);
  EXPECT_EQ(fs::status(sockets[0]).permissions() &
                (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
  fs::permissions(sockets[0], fs::perms::others_read | fs::perms::others_write,
                  fs::perm_options::add);
  EXPECT_NE(StartAgain({server_.WatchUrl("e2e1")}), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_TRUE(FindWindow("New Task").empty());
  EXPECT_EQ(RequestsFor("/watch"), 0u);
}

// --add from a later start: the running instance analyses the address
// and downloads the file into the folder, without a dialog.
TEST_F(ProgramTest, AddPutsATaskIntoTheRunningList) {
  const std::string morning = fixture::MakeContent(600'000, 9);
  const std::string evening = fixture::MakeContent(700'000, 8);
  server_.AddFile("/files/morning.mp4", morning, "video/mp4");
  server_.AddFile("/files/evening.mp4", evening, "video/mp4");
  const testsupport::TempDir folder;
  const auto add = [&](const std::string& file) {
    return std::vector<std::string>{
        "--add",     server_.BaseUrl() + "/files/" + file,
        "--folder",  folder.Path().string(),
        "--quality", "720p"};
  };
  // The first start adds its own; a later one hands its to the first.
  Start(CLIPDESK_PROGRAM, "", add("morning.mp4"));
  EXPECT_EQ(StartAgain(add("evening.mp4")), 0);
  const auto bothFinished = [this] {
    return StoredProcesses() == std::vector<wxString>(2, "100:Finished");
  };
  ASSERT_TRUE(
      WaitFor("bothFinished", bothFinished, std::chrono::milliseconds(15000)))
      << StoredProcess();
  EXPECT_TRUE(testsupport::ReadFile(folder.Path() / "morning.mp4") == morning);
  EXPECT_TRUE(testsupport::ReadFile(folder.Path() / "evening.mp4") == evening);
  EXPECT_TRUE(FindWindow("New Task").empty());
  EXPECT_EQ(CloseProgram(), 0);
}

// Adds answered as taken are stored before the answer: a program killed,
// or closed, while their slow analyses run takes them up again at its
// next start, and each becomes its whole file once.
TEST_F(ProgramTest, AcknowledgedAddsSurviveAKillAndAClose) {
  std::map<std::string, std::string> expected;
  fixture::Faults slow;
  slow.answerAfterMs = 3000;
  const testsupport::TempDir folder;
  const auto add = [&](int n) {
    const std::string name = "slow" + std::to_string(n) + ".mp4";
    expected[name] = fixture::MakeContent(300'000 + 1000 * n, 60 + n);
    server_.AddFile("/files/" + name, expected[name], "video/mp4");
    server_.SetFileFaults("/files/" + name, slow);
    return StartAgain({"--add", server_.BaseUrl() + "/files/" + name,
                       "--folder", folder.Path().string()});
  };
  Start();
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(add(n), 0);
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  EXPECT_TRUE(StoredProcesses().empty());

  Start();
  EXPECT_EQ(add(5), 0);
  EXPECT_EQ(CloseProgram(), 0);
  // The slow answers may have brought none of them yet.
  Start();
  const auto allFinished = [this] {
    return StoredProcesses() == std::vector<wxString>(5, "100:Finished");
  };
  ASSERT_TRUE(
      WaitFor("allFinished", allFinished, std::chrono::milliseconds(60000)))
      << StoredProcesses().size();
  const auto files = [&folder] {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
      found[entry.path().filename().string()] =
          testsupport::ReadFile(entry.path());
    }
    return found;
  };
  EXPECT_EQ(files(), expected);
  EXPECT_EQ(CloseProgram(), 0);
}

// A small disk of its own mounted on a folder, for as long as it lives;
// mounting needs root, as CI has.
class SmallDisk {
 public:
  SmallDisk(const fs::path& folder, const std::string& size) : folder_(folder) {
    fs::create_directories(folder);
    mounted_ = mount("clip-test", folder.c_str(), "tmpfs", 0,
                     ("size=" + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return mounted_; }
  // Writes a filler until the disk takes no more.
  void Fill() const {
    const std::string block(4096, 'f');
    FILE* filler = std::fopen((folder_ / "filler").c_str(), "wb");
    if (filler == nullptr) return;
    std::setvbuf(filler, nullptr, _IONBF, 0);
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    std::fclose(filler);
  }
  void Free() const { fs::remove(folder_ / "filler"); }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

// The data folder's disk full while a download finishes and a task is
// deleted: the user is told once, an add from outside is refused rather
// than taken and lost, and once there is room every change is saved and
// still there after a restart.
TEST_F(ProgramTest, ChangesWhileTheDataDiskIsFullAreSavedOnceThereIsRoom) {
  if (WindowsProgram() != nullptr) GTEST_SKIP() << "a Linux disk";
  fs::create_directories(DataDir());
  const SmallDisk disk(DataDir(), "4m");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small disk needs root";
  WriteFinishedClips({"Clip 1", "Clip 2"});
  const std::string clip = fixture::MakeContent(500'000, 31);
  fixture::Faults slow;
  slow.bytesPerSecond = 100'000;
  server_.AddFile("/files/late.mp4", clip, "video/mp4");
  server_.SetFileFaults("/files/late.mp4", slow);
  const testsupport::TempDir folder;
  Start();
  ASSERT_EQ(StartAgain({"--add", server_.BaseUrl() + "/files/late.mp4",
                        "--folder", folder.Path().string()}),
            0);
  ASSERT_TRUE(WaitFor(
      "Stored(\"Name\").size() == 3",
      [this] { return Stored("Name").size() == 3; },
      std::chrono::milliseconds(10000)));

  disk.Fill();
  ClickAt(FaceRect("selectwidow").GetPosition() + kFirstRow);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Shell("xdotool key Home sleep 0.3 key Delete");
  const std::string question = WindowOf(pid_, window_);
  ASSERT_NO_FATAL_FAILURE(AnswerMessageOf(pid_, window_));
  ASSERT_TRUE(WaitFor(
      "WindowOf(pid_, window_) != question",
      [&] { return WindowOf(pid_, window_) != question; },
      std::chrono::milliseconds(5000)));
  // The list could not take the delete: said once, in a message.
  ASSERT_NO_FATAL_FAILURE(AnswerMessageOf(pid_, window_));
  ASSERT_TRUE(WaitFor(
      "fs::exists(folder / late.mp4)",
      [&] { return fs::exists(folder.Path() / "late.mp4"); },
      std::chrono::milliseconds(20000)));
  EXPECT_NE(StartAgain({"--add", server_.BaseUrl() + "/files/late.mp4",
                        "--folder", folder.Path().string()}),
            0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_EQ(WindowOf(pid_, window_), "");
  EXPECT_EQ(Stored("Name").size(), 3u);

  disk.Free();
  const auto saved = [this] {
    return StoredProcesses() == std::vector<wxString>(2, "100:Finished") &&
           Stored("Name").front() == "Clip 2";
  };
  ASSERT_TRUE(WaitFor("saved", saved, std::chrono::milliseconds(15000)))
      << Stored("Name").size();
  EXPECT_EQ(CloseProgram(), 0);
  Start();
  EXPECT_TRUE(saved());
  EXPECT_EQ(WindowOf(pid_, window_), "");
  EXPECT_TRUE(testsupport::ReadFile(folder.Path() / "late.mp4") == clip);
  EXPECT_EQ(CloseProgram(), 0);
}

// The browser's host with no program running: it starts the program and
// hands the add over; the file arrives whole.
TEST_F(ProgramTest, TheBrowsersHostStartsTheProgramAndTheAddLands) {
  const std::string clip = fixture::MakeContent(800'000, 12);
  server_.AddFile("/files/from-browser.mp4", clip, "video/mp4");
  const HostRun run = RunHost(R"({"type":"add","url":")" + server_.BaseUrl() +
                              R"(/files/from-browser.mp4","quality":"720p"})");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.reply, R"({"ok":true})");
  ASSERT_TRUE(WaitFor(
      "!FindWindow(\"Brisko Clip Fetcher\").empty()",
      [] { return !FindWindow("Brisko Clip Fetcher").empty(); },
      std::chrono::milliseconds(15000)));
  AdoptProgram();
  ExpectTheOnlyTaskFinishedAs("from-browser.mp4", clip);
}

// With the program running, the host's open brings New Task with the page
// analysed; what the host refuses reaches the program not at all.
TEST_F(ProgramTest, TheBrowsersHostOpensNewTaskAndRefusesTheRest) {
  Start();
  const HostRun open =
      RunHost(R"({"type":"open","url":")" + server_.WatchUrl("e2e1") + "\"}");
  EXPECT_EQ(open.exitCode, 0);
  EXPECT_EQ(open.reply, R"({"ok":true})");
  ASSERT_TRUE(WaitFor(
      "!FindWindow(\"New Task\").empty()",
      [] { return !FindWindow("New Task").empty(); },
      std::chrono::milliseconds(5000)));
  EXPECT_TRUE(WaitFor(
      "RequestsFor(\"/watch\") > 0",
      [this] { return RequestsFor("/watch") > 0; },
      std::chrono::milliseconds(5000)));

  server_.AddFile("/files/never.mp4", "x", "video/mp4");
  const std::string never = server_.BaseUrl() + "/files/never.mp4";
  const struct {
    std::string message;
    std::string caller;
  } refused[] = {
      {R"({"type":"add","url":"file:///etc/passwd"})",
       nativehost::kAllowedOrigins[0]},
      {R"({"type":"add","url":")" + never + "\"}",
       "chrome-extension://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/"},
      {R"({"type":"add","url":")" + never + R"(","quality":"4k"})",
       nativehost::kAllowedOrigins[0]},
  };
  for (const auto& r : refused) {
    const HostRun run = RunHost(r.message, r.caller);
    EXPECT_EQ(run.exitCode, 1) << r.message;
    EXPECT_EQ(run.reply.find(R"({"error":)"), 0u) << run.reply;
  }
  const std::string padded = never + "?pad=" + std::string(64 * 1024, 'p');
  const HostRun tooLong = RunHost(R"({"type":"add","url":")" + padded + "\"}");
  EXPECT_EQ(tooLong.exitCode, 1);
  EXPECT_EQ(tooLong.reply,
            R"({"error":"The address is longer than 16 KiB, the longest one )"
            R"(taken.","ok":false})");
  // What only the program can know: New Task's folder is no folder now.
  fs::remove_all(OutputDir());
  testsupport::WriteFile(OutputDir(), "");
  const HostRun noFolder = RunHost(R"({"type":"add","url":")" + never + "\"}");
  EXPECT_EQ(noFolder.exitCode, 1);
  EXPECT_NE(noFolder.reply.find("The folder is unwritable"), std::string::npos)
      << noFolder.reply;
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(RequestsFor("/files/never.mp4"), 0u);
  EXPECT_TRUE(StoredProcesses().empty());
}

class BrowserTest
    : public ProgramTest,
      public ::testing::WithParamInterface<std::tuple<BrowserKind, Language>> {
};

// Each browser the extension is for, in each language it speaks, with the
// extension and this user's host manifest: the add key on a direct link
// brings the file whole, and so does the menu's "Add to downloads" on a
// link; the menu's other item and the page key bring New Task with the
// link or the page analysed. Last, the browser shows its settings in the
// language asked for: the keys held in that language.
TEST_P(BrowserTest, PagesAndLinksComeOverByKeyAndMenu) {
  if (WindowsProgram() != nullptr) GTEST_SKIP() << "browsers: Linux's";
  const auto& [browser, language] = GetParam();
  const std::string keyed = fixture::MakeContent(700'000, 21);
  const std::string chosen = fixture::MakeContent(600'000, 22);
  server_.AddFile("/files/keyed.mp4", keyed, "video/mp4");
  server_.AddFile("/files/chosen.mp4", chosen, "video/mp4");
  server_.AddFile("/links.html",
                  "<!DOCTYPE html><title>Links</title>"
                  "<a id=\"clip\" href=\"/files/chosen.mp4\">the clip</a>"
                  "<script>document.getElementById(\"clip\").focus()</script>",
                  "text/html");
  const auto tasks = [this](std::size_t count) {
    return [this, count] { return StoredProcesses().size() == count; };
  };
  Start();
  ASSERT_TRUE(
      StartBrowser(browser, language, server_.BaseUrl() + "/files/keyed.mp4"));

  ASSERT_TRUE(PressInBrowserUntil("alt+shift+k", tasks(1))) << "no task came";
  ASSERT_TRUE(BrowseTo(server_.BaseUrl() + "/links.html", "Links"));
  ASSERT_TRUE(ChooseInLinkMenu(true, tasks(2))) << "no task came";
  ASSERT_TRUE(WaitFor(
      "both finished",
      [this] {
        return StoredProcesses() == std::vector<wxString>(2, "100:Finished");
      },
      std::chrono::milliseconds(30000)));
  EXPECT_EQ(OutputFiles(), (std::map<std::string, std::string>{
                               {"chosen.mp4", chosen}, {"keyed.mp4", keyed}}));

  const std::size_t linkRequests = RequestsFor("/files/chosen.mp4");
  ASSERT_TRUE(ChooseInLinkMenu(false, [&] {
    return !FindWindow("New Task").empty() &&
           RequestsFor("/files/chosen.mp4") > linkRequests;
  }));
  CloseNewTask();

  ASSERT_TRUE(BrowseTo(server_.WatchUrl("e2e1"), "Night train"));
  const std::size_t pageRequests = RequestsFor("/watch");
  ASSERT_TRUE(PressInBrowserUntil("alt+shift+g", [&] {
    return !FindWindow("New Task").empty() &&
           RequestsFor("/watch") > pageRequests;
  }));
  CloseNewTask();

  EXPECT_TRUE(BrowseTo(browser.settingsPage, language.settings));
  EXPECT_EQ(StoredProcesses().size(), 2u);
}

std::string BrowserAndLanguage(
    const ::testing::TestParamInfo<BrowserTest::ParamType>& param) {
  std::string tag = std::get<1>(param.param).tag;
  tag.erase(std::remove(tag.begin(), tag.end(), '-'), tag.end());
  return std::string(std::get<0>(param.param).name) + "_" + tag;
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, BrowserTest,
                         ::testing::Combine(::testing::ValuesIn(kBrowsers),
                                            ::testing::ValuesIn(kLanguages)),
                         BrowserAndLanguage);

// A followed feed: --subscribe --all brings its two episodes into the
// subscription's folder, whole; a third comes and --check-subscriptions
// brings only it; after a restart a check brings nothing, and --add of the
// feed adds nothing downloaded before; the feed gone, the subscription
// stays and says why.
TEST_F(ProgramTest, AFollowedFeedBringsEachNewEpisodeOnce) {
  if (WindowsProgram() != nullptr) GTEST_SKIP() << "yt-dlp: Linux's";
  std::vector<fixture::FeedItem> items;
  std::map<std::string, std::string> expected;
  for (int n = 1; n <= 3; ++n) {
    const std::string path = "/media/ep" + std::to_string(n) + ".mp3";
    const std::string clip = fixture::MakeContent(200'000 + 100 * n, 40 + n);
    server_.AddFile(path, clip, "audio/mpeg");
    items.push_back({"Episode " + std::to_string(n), "ep-" + std::to_string(n),
                     server_.BaseUrl() + path});
    expected["Episode " + std::to_string(n) + ".mp3"] = clip;
  }
  const auto serve = [&](int episodes) {
    server_.AddFile("/feed.xml",
                    fixture::RssFeed("Harbour Podcast", server_.BaseUrl() + "/",
                                     {items.begin(), items.begin() + episodes}),
                    "application/rss+xml");
  };
  const auto files = [](const fs::path& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
      found[entry.path().filename().string()] =
          testsupport::ReadFile(entry.path());
    }
    return found;
  };
  const auto finished = [this](std::size_t count) {
    const std::vector<wxString> processes = StoredProcesses();
    return static_cast<std::size_t>(std::count(
               processes.begin(), processes.end(), "100:Finished")) == count &&
           processes.size() == count;
  };
  const auto stored = [this] {
    return LoadSubscriptions(
        wxString::FromUTF8((DataDir() / "subscriptions.xml").string()));
  };
  const auto resultIs = [&](const wxString& result) {
    const SubscriptionFile file = stored();
    return file.subscriptions.size() == 1 &&
           file.subscriptions[0].result == result;
  };
  const std::string feed = server_.BaseUrl() + "/feed.xml";
  const testsupport::TempDir folder;
  serve(2);
  Start();
  EXPECT_EQ(StartAgain({"--subscribe", feed, "--folder", folder.Path().string(),
                        "--all"}),
            0);
  ASSERT_TRUE(WaitFor(
      "two finished", [&] { return finished(2); },
      std::chrono::milliseconds(60000)));
  EXPECT_EQ(files(folder.Path()),
            (std::map<std::string, std::string>(
                expected.begin(), std::next(expected.begin(), 2))));

  serve(3);
  EXPECT_EQ(StartAgain({"--check-subscriptions"}), 0);
  ASSERT_TRUE(WaitFor(
      "three finished", [&] { return finished(3); },
      std::chrono::milliseconds(60000)));
  EXPECT_EQ(files(folder.Path()), expected);
  EXPECT_TRUE(resultIs("1 new"));

  EXPECT_EQ(CloseProgram(), 0);
  Start();
  EXPECT_EQ(StartAgain({"--check-subscriptions"}), 0);
  ASSERT_TRUE(WaitFor(
      "nothing new", [&] { return resultIs("nothing new"); },
      std::chrono::milliseconds(30000)));
  const std::size_t listings = RequestsFor("/feed.xml");
  EXPECT_EQ(StartAgain({"--add", feed}), 0);
  EXPECT_TRUE(WaitFor("the feed read again",
                      [&] { return RequestsFor("/feed.xml") > listings; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(StoredProcesses().size(), 3u);
  EXPECT_EQ(files(folder.Path()), expected);

  server_.RemoveFile("/feed.xml");
  EXPECT_EQ(StartAgain({"--check-subscriptions"}), 0);
  EXPECT_TRUE(WaitFor(
      "the failure stored",
      [&] { return resultIs("The page was not found (HTTP 404)."); },
      std::chrono::milliseconds(30000)));
  EXPECT_TRUE(stored().subscriptions[0].failed);
  EXPECT_EQ(stored().subscriptions[0].title, "Harbour Podcast");
  EXPECT_EQ(CloseProgram(), 0);
}

// --add of a podcast feed, which yt-dlp reads as a playlist: every episode
// becomes a task, in a folder named after the feed (its 300-byte title
// shortened like a file name), and ends as its file; an episode whose file
// is missing fails alone, with yt-dlp's error in the day's log.
TEST_F(ProgramTest, AddingAFeedDownloadsEveryEpisodeIntoItsFolder) {
  if (WindowsProgram() != nullptr) GTEST_SKIP() << "yt-dlp: Linux's";
  std::string title = "Harbour Podcast ";
  for (int i = 0; i < 95; ++i) title += "\xE5\xB1\xB1";  // 285 bytes
  std::string items;
  std::map<std::string, std::string> expected;
  const char* const titles[] = {"Episode one", "Episode two", "Episode three",
                                "Episode four"};
  for (int i = 0; i < 4; ++i) {
    const std::string path = "/media/episode" + std::to_string(i) + ".mp4";
    const std::string clip = fixture::MakeContent(300'000 + 1000 * i, 20 + i);
    // The last episode's file is missing.
    if (i < 3) {
      server_.AddFile(path, clip, "video/mp4");
      expected[std::string(titles[i]) + ".mp4"] = clip;
    }
    items += std::string("<item><title>") + titles[i] + "</title><guid>ep" +
             std::to_string(i) + "</guid><enclosure url=\"" +
             server_.BaseUrl() + path + "\" type=\"video/mp4\" length=\"" +
             std::to_string(clip.size()) + "\"/></item>";
  }
  server_.AddFile("/feed.xml",
                  "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel>"
                  "<title>" +
                      title + "</title><link>" + server_.BaseUrl() +
                      "/</link><description>d</description>" + items +
                      "</channel></rss>",
                  "application/rss+xml");
  const testsupport::TempDir folder;
  Start();
  EXPECT_EQ(StartAgain({"--add", server_.BaseUrl() + "/feed.xml", "--folder",
                        folder.Path().string()}),
            0);
  const auto threeFinished = [this] {
    const std::vector<wxString> processes = StoredProcesses();
    return processes.size() == 4 &&
           std::count(processes.begin(), processes.end(), "100:Finished") == 3;
  };
  ASSERT_TRUE(
      WaitFor("threeFinished", threeFinished, std::chrono::milliseconds(60000)))
      << StoredProcesses().size() << " tasks";
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    folders.push_back(entry.path());
  }
  ASSERT_EQ(folders.size(), 1u);
  const std::string named = folders[0].filename().string();
  EXPECT_EQ(named.rfind("Harbour Podcast \xE5\xB1\xB1", 0), 0u) << named;
  EXPECT_LE(named.size(), 255u);
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folders[0])) {
    files[entry.path().filename().string()] =
        testsupport::ReadFile(entry.path());
  }
  EXPECT_TRUE(files == expected) << files.size() << " files";
  // yt-dlp is tried again three times before the task fails.
  std::string log;
  EXPECT_TRUE(WaitFor(
      "log has the failure",
      [&] {
        log.clear();
        for (const auto& entry : fs::directory_iterator(DataDir() / "Log")) {
          log += testsupport::ReadFile(entry.path());
        }
        return log.find("Fail [Episode four") != std::string::npos;
      },
      std::chrono::milliseconds(60000)))
      << log;
  EXPECT_EQ(CloseProgram(), 0);
}

// A page with three videos in New Task: yt-dlp reads it as a playlist, the
// Playlist dialog lists the three, and Download gives three files in a
// folder named after the page.
TEST_F(ProgramTest, APageOfThreeVideosInNewTaskGivesThreeFiles) {
  if (WindowsProgram() != nullptr) GTEST_SKIP() << "yt-dlp: Linux's";
  std::string videos;
  std::map<std::string, std::string> expected;
  for (int i = 1; i <= 3; ++i) {
    const std::string path = "/media/clip" + std::to_string(i) + ".mp4";
    const std::string clip = fixture::MakeContent(200'000 + i, 40 + i);
    server_.AddFile(path, clip, "video/mp4");
    videos += "<video><source src=\"" + path + "\" type=\"video/mp4\"></video>";
    expected["Three clips (" + std::to_string(i) + ").mp4"] = clip;
  }
  server_.AddFile("/three",
                  "<html><head><title>Three clips</title></head><body>" +
                      videos + "</body></html>",
                  "text/html");
  Start();
  ASSERT_FALSE(AnalyseInNewTask(server_.BaseUrl() + "/three").empty());
  std::string playlist;
  ASSERT_TRUE(WaitFor(
      "!(playlist = FindWindow(\"Playlist\")).empty()",
      [&] { return !(playlist = FindWindow("Playlist")).empty(); },
      std::chrono::milliseconds(30000)));
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  // Download sits where the dialog draws it: right, below the list.
  const wxRect dialog = WindowGeometry(playlist);
  ClickAt(WindowOrigin(playlist) +
          wxPoint(dialog.width - 60 - 2 * 90 + 45, 368 + 14));
  const auto allFinished = [this] {
    return StoredProcesses() == std::vector<wxString>(3, "100:Finished");
  };
  ASSERT_TRUE(
      WaitFor("allFinished", allFinished, std::chrono::milliseconds(60000)))
      << StoredProcesses().size() << " tasks";
  std::map<std::string, std::string> files;
  for (const auto& entry :
       fs::directory_iterator(OutputDir() / "Three clips")) {
    files[entry.path().filename().string()] =
        testsupport::ReadFile(entry.path());
  }
  EXPECT_TRUE(files == expected) << files.size() << " files";
  EXPECT_TRUE(FindWindow("New Task").empty());
  EXPECT_EQ(CloseProgram(), 0);
}

// The options of new tasks as the settings store them.
void WriteDefaultOptions(const fs::path& dataDir,
                         const std::string& attributes) {
  fs::create_directories(dataDir);
  testsupport::WriteFile(dataDir / "download-options.xml",
                         "<download-options " + attributes + "/>");
}

// A Firefox profile in home, as the browser leaves it, whose cookie store
// holds one cookie for the loopback site.
void MakeFirefoxCookie(const fs::path& home, const std::string& name,
                       const std::string& value) {
  const fs::path profile = home / ".mozilla/firefox/t3st.default-release";
  fs::create_directories(profile);
  Shell("sqlite3 '" + (profile / "cookies.sqlite").string() +
        "' \"CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, "
        "originAttributes TEXT NOT NULL DEFAULT '', name TEXT, value TEXT, "
        "host TEXT, path TEXT, expiry INTEGER, lastAccessed INTEGER, "
        "creationTime INTEGER, isSecure INTEGER, isHttpOnly INTEGER); "
        "INSERT INTO moz_cookies (name, value, host, path, expiry, isSecure, "
        "isHttpOnly) VALUES ('" +
        name + "', '" + value + "', '127.0.0.1', '/', 4102444800, 0, 0);\"");
}

// Every file below folder, by its name.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] =
        testsupport::ReadFile(entry.path());
  }
  return files;
}

const char kWebVtt[] =
    "WEBVTT\n\n00:00.000 --> 00:00.900\nLights on the water\n";

// A page whose video has English subtitles and a poster.
void ServeCaptionedPage(fixture::Server& server, const std::string& clip,
                        const std::string& poster) {
  server.AddFile("/media/lights.mp4", clip, "video/mp4");
  server.AddFile("/media/lights.en.vtt", kWebVtt, "text/vtt");
  server.AddFile("/pictures/lights.jpg", poster, "image/jpeg");
  server.AddFile("/captioned",
                 "<html><head><title>Harbour lights</title></head><body>"
                 "<video poster=\"/pictures/lights.jpg\"><source "
                 "src=\"/media/lights.mp4\" type=\"video/mp4\"><track "
                 "kind=\"subtitles\" srclang=\"en\" "
                 "src=\"/media/lights.en.vtt\"></video></body></html>",
                 "text/html");
}

// The text of every day's log of the program.
std::string AllLogs(const fs::path& dataDir) {
  std::string log;
  if (!fs::exists(dataDir / "Log")) return log;
  for (const auto& entry : fs::directory_iterator(dataDir / "Log")) {
    log += testsupport::ReadFile(entry.path());
  }
  return log;
}

// The program started, the page at path added by a later start's --add,
// its one task finished.
class OptionsTest : public ProgramTest {
 protected:
  void AddOneAndWaitUntilFinished(const std::string& path) {
    Start();
    EXPECT_EQ(StartAgain({"--add", server_.BaseUrl() + path}), 0);
    ASSERT_TRUE(WaitFor(
        "finished",
        [this] {
          return StoredProcesses() == std::vector<wxString>{"100:Finished"};
        },
        std::chrono::milliseconds(60000)))
        << AllLogs(DataDir());
  }
};

// Subtitles beside the file and cookies from the user's Firefox, as the
// settings' defaults ask: the site sees the cookie, the subtitles lie
// beside the video, and the cookie's value is in none of the program's
// files.
TEST_F(OptionsTest, DefaultOptionsBringSubtitlesAndTheBrowsersCookies) {
  if (WindowsProgram() != nullptr) GTEST_SKIP() << "yt-dlp: Linux's";
  const std::string secret = "s3cr3t-c00kie-value";
  MakeFirefoxCookie(home_.Path(), "session", secret);
  WriteDefaultOptions(DataDir(), "Subtitles=\"en\" CookiesFrom=\"firefox\"");
  const std::string clip = fixture::MakeContent(150'000, 61);
  ServeCaptionedPage(server_, clip, Jpeg());
  ASSERT_NO_FATAL_FAILURE(AddOneAndWaitUntilFinished("/captioned"));
  const std::map<std::string, std::string> files = FilesIn(OutputDir());
  ASSERT_EQ(files.size(), 2u);
  const auto video = files.begin()->first.find(".mp4") != std::string::npos
                         ? files.begin()
                         : std::next(files.begin());
  const auto subtitles =
      video == files.begin() ? std::next(video) : files.begin();
  EXPECT_EQ(video->second, clip);
  EXPECT_EQ(subtitles->first,
            video->first.substr(0, video->first.size() - 4) + ".en.vtt");
  EXPECT_EQ(subtitles->second, kWebVtt);
  bool pageHadCookie = false;
  for (const auto& request : server_.Requests()) {
    pageHadCookie = pageHadCookie || (request.path == "/captioned" &&
                                      request.cookie == "session=" + secret);
  }
  EXPECT_TRUE(pageHadCookie);
  EXPECT_EQ(Stored("CookiesFrom"), std::vector<wxString>{"firefox"});
  EXPECT_EQ(CloseProgram(), 0);
  for (const auto& entry : fs::recursive_directory_iterator(DataDir())) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(testsupport::ReadFile(entry.path()).find(secret),
              std::string::npos)
        << entry.path();
  }
}

// Subtitles, details and the picture embedded by ffmpeg: one mp4 that
// ffprobe finds them in; the task keeps its options over a restart.
TEST_F(OptionsTest, EmbeddedOptionsEndInTheVideoFile) {
  if (WindowsProgram() != nullptr) GTEST_SKIP() << "yt-dlp: Linux's";
  const testsupport::TempDir made;
  const fs::path source = made / "lights.mp4";
  Shell(
      "ffmpeg -v error -f lavfi -i testsrc=duration=1:size=160x120:rate=10 "
      "-c:v mpeg4 -y '" +
      source.string() + "'");
  ASSERT_TRUE(fs::exists(source));
  WriteDefaultOptions(DataDir(),
                      "Subtitles=\"en\" SubtitlesEmbedded=\"1\" "
                      "EmbedMetadata=\"1\" EmbedThumbnail=\"1\"");
  ServeCaptionedPage(server_, testsupport::ReadFile(source), Jpeg());
  ASSERT_NO_FATAL_FAILURE(AddOneAndWaitUntilFinished("/captioned"));
  const std::map<std::string, std::string> files = FilesIn(OutputDir());
  ASSERT_EQ(files.size(), 1u) << files.begin()->first;
  const std::string probe = Shell(
      "ffprobe -v error -show_entries "
      "stream=codec_type:stream_disposition=attached_pic:format_tags="
      "title -of compact '" +
      (OutputDir() / files.begin()->first).string() + "'");
  EXPECT_NE(probe.find("codec_type=subtitle"), std::string::npos) << probe;
  EXPECT_NE(probe.find("attached_pic=1"), std::string::npos) << probe;
  EXPECT_NE(probe.find("tag:title=Harbour lights"), std::string::npos) << probe;
  EXPECT_EQ(CloseProgram(), 0);
  Start();
  EXPECT_EQ(CloseProgram(), 0);
  EXPECT_EQ(Stored("EmbedThumbnail"), std::vector<wxString>{"1"});
  EXPECT_EQ(Stored("SubtitlesEmbedded"), std::vector<wxString>{"1"});
}

// A yt-dlp too old for a chosen option refuses it as its option parser
// does; the task fails at once with a cause that names the option.
TEST_F(ProgramTest, AnOptionTooNewForTheYtdlpIsNamed) {
  if (WindowsProgram() != nullptr) GTEST_SKIP() << "yt-dlp: Linux's";
  const testsupport::TempDir bin;
  const fs::path older = bin / "yt-dlp";
  testsupport::WriteFile(
      older,
      "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in\n"
      "--version) echo 2021.01.08; exit 0;;\n"
      "--embed-chapters) echo 'Usage: yt-dlp [OPTIONS] URL [URL...]' >&2\n"
      "  printf '\\nyt-dlp: error: no such option: --embed-chapters\\n' >&2\n"
      "  echo run >> '" +
          (bin / "refused").string() +
          "'; exit 2;;\n"
          "esac; done\nexec yt-dlp \"$@\"\n");
  fs::permissions(older, fs::perms::owner_all);
  extraEnv_.push_back("CLIP_YTDLP=" + older.string());
  WriteDefaultOptions(DataDir(), "EmbedChapters=\"1\"");
  ServeCaptionedPage(server_, fixture::MakeContent(50'000, 62), Jpeg());
  Start();
  EXPECT_EQ(StartAgain({"--add", server_.BaseUrl() + "/captioned"}), 0);
  std::string log;
  EXPECT_TRUE(WaitFor(
      "the log names the option",
      [&] {
        log = AllLogs(DataDir());
        return log.find("Fail [") != std::string::npos;
      },
      std::chrono::milliseconds(60000)));
  EXPECT_NE(log.find("yt-dlp 2021.01.08 does not know the option "
                     "--embed-chapters"),
            std::string::npos)
      << log;
  EXPECT_EQ(testsupport::ReadFile(bin / "refused"), "run\n");
  EXPECT_EQ(CloseProgram(), 0);
}

// A command line that asks for what cannot be done: the later start says
// so, fails, and the running list gains nothing.
TEST_F(ProgramTest, BadAddInputAddsNothing) {
  const std::string address = server_.BaseUrl() + "/files/none.mp4";
  const struct {
    std::vector<std::string> arguments;
    const char* reason;  // on standard error
  } cases[] = {
      {{"--add", "not a web address"}, "\"not a web address\" is not a web"},
      {{"--add", "file:///etc/passwd"}, "\"file:///etc/passwd\" is not a web"},
      {{"--add", address, "--folder", (home_.Path() / "missing").string()},
       "The folder is unwritable"},
      {{"--add", address, "--folder", (home_.Path() / "caf\xE9").string()},
       "caf?\" is no text in the system's encoding"},
      {{"--add", address, "--quality", "999p"}, "\"999p\" is no quality"},
      {{"--subscribe", "ftp://v.test/feed"}, "\"ftp://v.test/feed\" is not"},
      {{"--check-subscriptions", "--all"}, "--all goes with --subscribe."},
  };
  // A folder there is, whose name is no text in a UTF-8 locale.
  fs::create_directory(home_.Path() / "caf\xE9");
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[1] + " " + c.reason);
    // Windows hands a program its words as UTF-16: a name that is no text
    // never reaches it (Wine turns the byte into another letter first).
    if (WindowsProgram() != nullptr && c.arguments.size() > 3 &&
        c.arguments[3].find('\xE9') != std::string::npos) {
      continue;
    }
    const testsupport::TempDir streams;
    const std::string errors = (streams / "errors").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    ASSERT_TRUE(Spawn(CLIPDESK_PROGRAM, "C.UTF-8", c.arguments, pid, &actions));
    posix_spawn_file_actions_destroy(&actions);
    // A start that waited for a click would still run.
    const int exitCode = ExitCodeOf(pid, std::chrono::milliseconds(5000));
    EXPECT_NE(exitCode, 0);
    EXPECT_NE(exitCode, -1);
    EXPECT_NE(testsupport::ReadFile(errors).find(c.reason), std::string::npos)
        << testsupport::ReadFile(errors);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_TRUE(StoredProcesses().empty());
  EXPECT_EQ(RequestsFor("/files/none.mp4"), 0u);
  EXPECT_EQ(CloseProgram(), 0);
}

// The Windows program at 150 % and 200 % (Wine's LogPixels): the window is
// that much larger, its pictures are the copies drawn for the scale (not
// the originals enlarged), and each toolbar button lies where it is drawn.
TEST_F(ProgramTest, TheWindowsProgramIsSharpAt150And200Percent) {
  if (WindowsProgram() == nullptr) GTEST_SKIP() << "Windows' scales";
  const wxSize face =
      ImageUtil::LoadBitmapAt("image/screen1.png", wxBITMAP_TYPE_PNG, 1)
          .GetSize();
  for (const int dpi : {144, 192}) {
    const double scale = dpi / 96.0;
    SetWineDpi(dpi);
    scale_ = scale;
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(WindowGeometry(window_).GetSize(), face * scale) << dpi;
    const wxPoint bar = FaceRect("toolbar").GetPosition();
    wxPoint at = bar + Scaled(ZqToolBar::kFirstButtonOrigin, scale);
    for (const wxString& stem : ZqToolBar::PictureStems()) {
      const wxString current = stem + "-current.png";
      const wxImage drawn =
          ImageUtil::LoadBitmapAt(ScaledPictureName(current, scale),
                                  wxBITMAP_TYPE_PNG, 1)
              .ConvertToImage();
      const wxRect button(at, drawn.GetSize());
      // The pointer over the button shows its hover picture: the button
      // is there to be clicked.
      Shell("xdotool mousemove " + std::to_string(Centre(button).x) + " " +
            std::to_string(Centre(button).y));
      double differing = 1;
      EXPECT_TRUE(WaitFor(
          "differing < 0.01",
          [&] {
            differing = guitest::ShareDiffering(ScreenArea(button), drawn);
            return differing < 0.01;
          },
          std::chrono::milliseconds(3000)))
          << current << " at " << dpi << " dpi: " << differing;
      const wxImage original =
          ImageUtil::LoadBitmapAt(current, wxBITMAP_TYPE_PNG, 1)
              .ConvertToImage();
      const wxImage enlarged = original.Scale(
          drawn.GetWidth(), drawn.GetHeight(), wxIMAGE_QUALITY_BILINEAR);
      EXPECT_GT(guitest::ShareDiffering(ScreenArea(button), enlarged), 0.03)
          << current << " at " << dpi << " dpi";
      at.x += button.width;
    }
    ClickAt(bar + Scaled(ZqToolBar::kFirstButtonOrigin, scale) +
            wxPoint(10, 10));
    std::string dialog;
    EXPECT_TRUE(WaitFor(
        "!(dialog = FindWindow(\"New Task\")).empty()",
        [&] { return !(dialog = FindWindow("New Task")).empty(); },
        std::chrono::milliseconds(10000)));
    Shell("xdotool windowfocus --sync " + dialog + " key Escape");
    EXPECT_TRUE(WaitFor(
        "FindWindow(\"New Task\").empty()",
        [&] { return FindWindow("New Task").empty(); },
        std::chrono::milliseconds(5000)));
    EXPECT_EQ(CloseProgram(), 0);
  }
}

}  // namespace
