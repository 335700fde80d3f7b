/*
 * Starts a Windows program on two prepared tasks and finds its windows by their accessible names.
 * Program writes the task file, launches the executable and waits for the main window; its
 * destructor ends the process and then deletes the files. ChildNamed ties the look-ups together:
 * it walks the visible windows and asks each one's accessibility object for its name.
 */
#include "started_program.h"

#include <shlobj.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace started {

namespace {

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

// Those shown: a page not chosen (Subscriptions) waits hidden.
BOOL CALLBACK CollectShown(HWND window, LPARAM found) {
  if (IsWindowVisible(window)) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  }
  // FALSE would end the enumeration at this window.
  return TRUE;
}

}  // namespace

std::wstring WindowsPath(const std::string& path) {
  // A path without a drive letter is put on Z:, so "/tmp/a" becomes "Z:\tmp\a", while "C:/a"
  // becomes "C:\a".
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
  // An explicit length keeps the terminator out of the count, so the result needs no trimming; the
  // first call only measures.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0,
                                        nullptr, nullptr);
  std::string utf8(bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), bytes, nullptr,
                      nullptr);
  return utf8;
}

// The caller owns the returned reference and must Release it; null means the window gave no
// object.
IAccessible* AccessibleOf(HWND window) {
  IAccessible* object = nullptr;
  // The interface's own id: IID_IAccessible as the MinGW libraries give
  // it reads wrong under Wine.
  if (AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&object)) != S_OK) {
    return nullptr;
  }
  return object;
}

std::string AccessibleName(HWND window) {
  IAccessible* object = AccessibleOf(window);
  if (object == nullptr) return std::string();
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  // Asks for the name of the object itself, not of one of its child elements.
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  std::string name;
  if (object->get_accName(self, &text) == S_OK) name = Utf8(text);
  // Freeing a null string does nothing, so this also holds when no name came back.
  SysFreeString(text);
  object->Release();
  return name;
}

std::vector<HWND> ShownChildren(HWND frame) {
  std::vector<HWND> windows;
  // The enumeration also descends into children of children, so nested controls are found.
  EnumChildWindows(frame, CollectShown, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// The first match in enumeration order wins. A window without a name reads as "", so an empty name
// would match the first such window.
HWND ChildNamed(HWND frame, const std::string& name) {
  for (HWND window : ShownChildren(frame)) {
    if (AccessibleName(window) == name) return window;
  }
  return nullptr;
}

HWND WaitForWindow(const wchar_t* title) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  HWND window = nullptr;
  while (window == nullptr && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    window = FindWindowW(nullptr, title);
  }
  return window;
}

Program::Program(const std::wstring& path) {
  data_ = DocumentsFolder() / "Brisko files" / "Brisko Clip Fetcher";
  fs::create_directories(data_);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // process starts.
  std::ofstream(data_ / "ZEZOZADIRARAZ_BRSK.cfg", std::ios::binary)
      << Tasks(DocumentsFolder().u8string());
  // Each probe starts from the program's own size and place.
  std::error_code ignored;
  fs::remove(data_ / "window.json", ignored);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // The quotes keep a path with spaces in one piece. CreateProcessW may write into the command
  // line, so it gets a modifiable buffer.
  std::wstring command = L"\"" + path + L"\"";
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &process_)) {
    return;
  }
  // Twice the wait of a window: a first start under Wine builds its
  // prefix.
  frame_ = WaitForWindow(L"Brisko Clip Fetcher");
  if (frame_ == nullptr) frame_ = WaitForWindow(L"Brisko Clip Fetcher");
  // The list fills once the stored tasks are read.
  std::this_thread::sleep_for(std::chrono::seconds(2));
}

Program::~Program() {
  if (process_.hProcess != nullptr) {
    TerminateProcess(process_.hProcess, 0);
    // TerminateProcess only requests the end; waiting, for ten seconds at most, lets the program
    // release its files before they are removed.
    WaitForSingleObject(process_.hProcess, 10000);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
  std::error_code ignored;
  fs::remove(data_ / "ZEZOZADIRARAZ_BRSK.cfg", ignored);
  fs::remove(data_ / "window.json", ignored);
}

}  // namespace started
