/*
 * Answers the shell interface through Win32 calls: folder and executable paths arrive as UTF-16 in
 * a MAX_PATH buffer and leave through Utf8, while paths handed in pass through Wide first. The
 * functions share no state and need no order.
 */
#include <direct.h>
#include <shlobj.h>
#include <windows.h>

#include "platform/shell.h"
#include "windows_text.h"

namespace platform {

std::string DocumentsDir() {
  wchar_t buffer[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr,
                              SHGFP_TYPE_CURRENT, buffer))) {
    return "";
  }
  return Utf8(buffer);
}

std::string UserDataDir() {
  wchar_t buffer[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr,
                              SHGFP_TYPE_CURRENT, buffer))) {
    return "";
  }
  return Utf8(buffer);
}

std::string ExecutablePath() {
  wchar_t buffer[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  return Utf8(buffer);
}

std::vector<std::string> StartArgumentBytes() {
  return {};
}

bool MakeOneDir(const std::string& path) {
  return _wmkdir(Wide(path).c_str()) == 0;
}

bool ShowFolder(const std::string& path) {
  std::wstring folder = Wide(path);
  // Explorer wants backslashes: C:/a/b becomes C:\a\b.
  for (wchar_t& c : folder) {
    if (c == L'/') c = L'\\';
  }
  const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
      nullptr, L"explore", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success as a value above 32; smaller ones are error codes.
  return result > 32;
}

}  // namespace platform
