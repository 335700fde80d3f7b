// The Windows side of the shell as Windows (here Wine) runs it: Open Folder
// hands the folder to the program registered for exploring folders, as one
// argument, whatever characters its name holds.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/shell.h"

namespace {

namespace fs = std::filesystem;

// Under the classes root itself: Wine does not read the user's own classes.
const wchar_t* const kExplore = L"Folder\\shell\\explore";

// The command of the verb for exploring folders, "" when the verb has
// none; nullopt when there is no such verb.
std::optional<std::wstring> ExploreCommand() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kExplore, 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  RegCloseKey(key);
  wchar_t command[1024] = {};
  DWORD size = sizeof command;
  RegGetValueW(HKEY_CLASSES_ROOT,
               (std::wstring(kExplore) + L"\\command").c_str(), nullptr,
               RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
               command, &size);
  return std::wstring(command);
}

// This program's recorder as the verb for exploring folders while the
// object lives. Only where there is no such verb (Wine's prefixes) or the
// one there is a recorder left by an interrupted run: a real explorer is
// never touched.
class ExplorerStandIn {
 public:
  explicit ExplorerStandIn(const fs::path& record) {
    const std::optional<std::wstring> existing = ExploreCommand();
    inPlace_ = !existing || existing->find(L" --record ") != std::wstring::npos;
    if (!inPlace_) return;
    const std::wstring command =
        L"\"" + fs::u8path(platform::ExecutablePath()).wstring() +
        L"\" --record \"" + record.wstring() + L"\" \"%1\"";
    RegSetKeyValueW(HKEY_CLASSES_ROOT,
                    (std::wstring(kExplore) + L"\\command").c_str(), nullptr,
                    REG_SZ, command.c_str(),
                    static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  }
  ~ExplorerStandIn() {
    if (inPlace_) RegDeleteTreeW(HKEY_CLASSES_ROOT, kExplore);
  }
  ExplorerStandIn(const ExplorerStandIn&) = delete;
  ExplorerStandIn& operator=(const ExplorerStandIn&) = delete;

  bool InPlace() const { return inPlace_; }

 private:
  bool inPlace_ = false;
};

bool AppearsWithin(const fs::path& file, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!fs::exists(file) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return fs::exists(file);
}

TEST(WindowsShell, OpenFolderGivesTheFolderAsOneArgument) {
  const fs::path folder =
      fs::temp_directory_path() /
      fs::u8path("clip open; & caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC");
  fs::create_directories(folder);
  const fs::path record = fs::temp_directory_path() / "clip-open-record.txt";
  fs::remove(record);
  {
    const ExplorerStandIn standIn(record);
    ASSERT_TRUE(standIn.InPlace())
        << "an explorer is registered: the test runs where there is none";
    std::string slashed = folder.u8string();
    for (char& c : slashed) {
      if (c == '\\') c = '/';
    }
    ASSERT_TRUE(platform::ShowFolder(slashed));
    ASSERT_TRUE(AppearsWithin(record, std::chrono::seconds(15)));
  }
  std::string line;
  std::getline(std::ifstream(record), line);
  EXPECT_EQ(fs::u8path(line), folder) << line;
  fs::remove_all(folder);
  fs::remove(record);
}

}  // namespace
