// The Windows program started by a probe of the same build under Wine:
// two stored tasks in its data folder, its main window found, and the
// program ended after. What the probes read of its windows: the child
// window an accessible name names. Windows only.
#ifndef TESTS_WINDOWS_STARTED_PROGRAM_H
#define TESTS_WINDOWS_STARTED_PROGRAM_H

#include <oleacc.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace started {

// A Linux path as the emulated system sees it: its Z: drive is the root.
std::wstring WindowsPath(const std::string& path);
std::filesystem::path DocumentsFolder();
std::string Utf8(const BSTR text);

// The accessible object of a window, or null; the caller releases it.
IAccessible* AccessibleOf(HWND window);
std::string AccessibleName(HWND window);
// The child windows of frame that are shown: a page not chosen waits
// hidden.
std::vector<HWND> ShownChildren(HWND frame);
// The shown child window of frame whose accessible name is name, or null.
HWND ChildNamed(HWND frame, const std::string& name);
// The top-level window of this title, waited for up to a minute.
HWND WaitForWindow(const wchar_t* title);

class Program {
 public:
  // Starts path and waits for its main window; Frame() is null if it
  // never showed.
  explicit Program(const std::wstring& path);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  HWND Frame() const { return frame_; }

 private:
  std::filesystem::path data_;
  PROCESS_INFORMATION process_{};
  HWND frame_ = nullptr;
};

}  // namespace started

#endif
