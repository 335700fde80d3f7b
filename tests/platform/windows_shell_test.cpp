// The Windows side of the shell as Windows (here Wine) runs it: Open Folder
// hands the folder to the program registered for exploring folders, as one
// argument, whatever characters its name holds.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/shell.h"

namespace {

namespace fs = std::filesystem;

// Under the classes root itself: Wine does not read the user's own classes.
const wchar_t* const kExplore = L"Folder\\shell\\explore";

// This program's recorder in place of the explorer while the object lives.
class ExplorerStandIn {
 public:
  explicit ExplorerStandIn(const fs::path& record) {
    const std::wstring command =
        L"\"" + fs::u8path(platform::ExecutablePath()).wstring() +
        L"\" --record \"" + record.wstring() + L"\" \"%1\"";
    RegSetKeyValueW(HKEY_CLASSES_ROOT,
                    (std::wstring(kExplore) + L"\\command").c_str(), nullptr,
                    REG_SZ, command.c_str(),
                    static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  }
  ~ExplorerStandIn() { RegDeleteTreeW(HKEY_CLASSES_ROOT, kExplore); }
  ExplorerStandIn(const ExplorerStandIn&) = delete;
  ExplorerStandIn& operator=(const ExplorerStandIn&) = delete;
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
