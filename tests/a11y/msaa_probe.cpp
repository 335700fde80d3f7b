// What a Windows screen reader learns of the program, read through MSAA:
// starts the Windows program (argv[1]) with two stored tasks and asks each
// of its main window's child windows for its accessible object
// (AccessibleObjectFromWindow), its name, role, state and default action,
// and the list for its rows. As far as the oleacc of the system under test
// answers (Wine's does for objects the program gives itself).
#include <gtest/gtest.h>
#include <oleacc.h>
#include <shlobj.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::wstring programPath;

// Two stored tasks into folder.
std::string Tasks(const std::string& folder) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<video-info>\n"
         "  <Output last-output-dir=\"" +
         folder +
         "\"/>\n"
         "  <Task Url=\"http://127.0.0.1:9/one\" Name=\"Clip One\""
         " Type=\" [640x360]\" Process=\"100:Finished\" Output=\"" +
         folder +
         "\" Suffix=\".mp4\" Id=\"1\"/>\n"
         "  <Task Url=\"http://127.0.0.1:9/two\" Name=\"Clip Two\""
         " Type=\" [640x360]\" Process=\"45:12.3MB / 27.5MB\" Output=\"" +
         folder + "\" Suffix=\".mp4\" Id=\"2\"/>\n</video-info>\n";
}

// A Linux path as the emulated system sees it: its Z: drive is the root.
std::wstring WindowsPath(const std::string& path) {
  std::wstring windows = path.size() > 1 && path[1] == ':' ? L"" : L"Z:";
  for (const char c : path) windows += c == '/' ? L'\\' : wchar_t(c);
  return windows;
}

fs::path DocumentsFolder() {
  wchar_t folder[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT,
                   folder);
  return fs::path(folder);
}

std::string Utf8(const BSTR text) {
  if (text == nullptr) return std::string();
  const int length = SysStringLen(text);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0,
                                        nullptr, nullptr);
  std::string utf8(bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), bytes, nullptr,
                      nullptr);
  return utf8;
}

VARIANT Child(long id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

struct Heard {
  std::string name;
  long role = 0;
  long state = 0;
  std::string action;
  std::vector<std::string> rows;
};

Heard Read(IAccessible& object) {
  Heard heard;
  const VARIANT self = Child(CHILDID_SELF);
  BSTR text = nullptr;
  if (object.get_accName(self, &text) == S_OK) heard.name = Utf8(text);
  SysFreeString(text);
  text = nullptr;
  if (object.get_accDefaultAction(self, &text) == S_OK) {
    heard.action = Utf8(text);
  }
  SysFreeString(text);
  VARIANT value;
  VariantInit(&value);
  if (object.get_accRole(self, &value) == S_OK && value.vt == VT_I4) {
    heard.role = value.lVal;
  }
  VariantInit(&value);
  if (object.get_accState(self, &value) == S_OK && value.vt == VT_I4) {
    heard.state = value.lVal;
  }
  long rows = 0;
  if (heard.role == ROLE_SYSTEM_LIST &&
      object.get_accChildCount(&rows) == S_OK) {
    for (long row = 1; row <= rows; ++row) {
      text = nullptr;
      object.get_accName(Child(row), &text);
      heard.rows.push_back(Utf8(text));
      SysFreeString(text);
    }
  }
  return heard;
}

// Those shown: a page not chosen (Subscriptions) waits hidden.
BOOL CALLBACK Collect(HWND window, LPARAM found) {
  if (IsWindowVisible(window)) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  }
  return TRUE;
}

// Every shown child window's accessible object, by name.
std::map<std::string, Heard> HeardIn(HWND frame) {
  std::vector<HWND> windows;
  EnumChildWindows(frame, Collect, reinterpret_cast<LPARAM>(&windows));
  std::map<std::string, Heard> heard;
  for (HWND window : windows) {
    IAccessible* object = nullptr;
    // The interface's own id: IID_IAccessible as the MinGW libraries give
    // it reads wrong under Wine.
    if (AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object)) != S_OK ||
        object == nullptr) {
      continue;
    }
    Heard one = Read(*object);
    object->Release();
    if (!one.name.empty()) heard[one.name] = one;
  }
  return heard;
}

class MsaaProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = DocumentsFolder() / "Brisko files" / "Brisko Clip Fetcher";
    fs::create_directories(data_);
    std::ofstream(data_ / "ZEZOZADIRARAZ_BRSK.cfg", std::ios::binary)
        << Tasks(DocumentsFolder().u8string());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    std::wstring command = L"\"" + programPath + L"\"";
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                               0, nullptr, nullptr, &startup, &program_));
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (frame_ == nullptr && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      frame_ = FindWindowW(nullptr, L"Brisko Clip Fetcher");
    }
    ASSERT_NE(frame_, nullptr) << "the main window did not show";
    // The list fills once the stored tasks are read.
    std::this_thread::sleep_for(std::chrono::seconds(2));
  }

  void TearDown() override {
    if (program_.hProcess != nullptr) {
      TerminateProcess(program_.hProcess, 0);
      WaitForSingleObject(program_.hProcess, 10000);
      CloseHandle(program_.hProcess);
      CloseHandle(program_.hThread);
    }
    std::error_code ignored;
    fs::remove(data_ / "ZEZOZADIRARAZ_BRSK.cfg", ignored);
  }

  fs::path data_;
  PROCESS_INFORMATION program_{};
  HWND frame_ = nullptr;
};

TEST_F(MsaaProbeTest, TheMainWindowsButtonsAndListAreHeard) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  const std::map<std::string, Heard> heard = HeardIn(frame_);
  for (const char* name :
       {"Settings", "Help", "Minimize", "Maximize", "Close", "New Task",
        "Download", "Pause", "Delete", "Clear All"}) {
    const auto found = heard.find(name);
    ASSERT_NE(found, heard.end()) << name;
    EXPECT_EQ(found->second.role, ROLE_SYSTEM_PUSHBUTTON) << name;
    EXPECT_EQ(found->second.action, "Press") << name;
    EXPECT_EQ(found->second.state & STATE_SYSTEM_UNAVAILABLE, 0) << name;
  }
  const auto tab = heard.find("Downloading");
  ASSERT_NE(tab, heard.end());
  EXPECT_EQ(tab->second.role, ROLE_SYSTEM_PAGETAB);
  EXPECT_NE(tab->second.state & STATE_SYSTEM_SELECTED, 0);
  const auto other = heard.find("Subscriptions");
  ASSERT_NE(other, heard.end());
  EXPECT_EQ(other->second.role, ROLE_SYSTEM_PAGETAB);
  EXPECT_EQ(other->second.state & STATE_SYSTEM_SELECTED, 0);
  const auto list = heard.find("Downloads");
  ASSERT_NE(list, heard.end());
  EXPECT_EQ(list->second.role, ROLE_SYSTEM_LIST);
  EXPECT_EQ(list->second.rows,
            (std::vector<std::string>{
                "Clip One [640x360], finished, 100 %, Source 127.0.0.1",
                "Clip Two [640x360], paused, 45 %, 12.3MB / 27.5MB, "
                "Source 127.0.0.1"}));
  CoUninitialize();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    fprintf(stderr, "usage: msaa_probe PROGRAM\n");
    return 2;
  }
  programPath = WindowsPath(argv[1]);
  return RUN_ALL_TESTS();
}
