/*
 * On Windows, points the user's documents folder at a given folder by rewriting its registry
 * value, and on destruction writes the earlier value back or deletes the value if there was none.
 * Elsewhere it changes nothing.
 */
#include "documents_folder.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace testsupport {

#ifdef _WIN32
namespace {

const wchar_t* const kShellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
    L"User Shell Folders";
const wchar_t* const kDocuments = L"Personal";

std::optional<std::wstring> ReadDocuments() {
  wchar_t buffer[MAX_PATH * 2] = {};
  DWORD size = sizeof buffer;
  // Read unexpanded, so that variables such as %USERPROFILE% survive being saved and restored.
  if (RegGetValueW(HKEY_CURRENT_USER, kShellFolders, kDocuments,
                   RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                   buffer, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(buffer);
}

void WriteDocuments(const std::wstring& folder, DWORD type) {
  // The size is in bytes and includes the closing null: 10 characters give 22 bytes.
  RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, kDocuments, type,
                  folder.c_str(),
                  static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

ScopedDocumentsFolder::ScopedDocumentsFolder(
    const std::filesystem::path& folder)
    : saved_(ReadDocuments()) {
  // The shell gives no folder that does not exist.
  std::filesystem::create_directories(folder);
  WriteDocuments(folder.wstring(), REG_SZ);
}

ScopedDocumentsFolder::~ScopedDocumentsFolder() {
  if (saved_) {
    // The expandable type lets variables in the saved text work again.
    WriteDocuments(*saved_, REG_EXPAND_SZ);
  } else {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kShellFolders, kDocuments);
  }
}
#else
ScopedDocumentsFolder::ScopedDocumentsFolder(const std::filesystem::path&) {}
ScopedDocumentsFolder::~ScopedDocumentsFolder() = default;
#endif

}  // namespace testsupport
