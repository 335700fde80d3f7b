/*
 * Checks how the program finds its own folders and those of the user. The path rules are plain
 * string work and run with Windows and Unix paths on either system; the installation test applies
 * the same rules to the test binary itself. The tests on TempHomeTest work below a home folder of
 * their own and follow the chain from documents folder to data folder to task list, then the
 * opening of a folder with the desktop's launcher.
 */
#include "core/app_util.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "core/version.h"
#include "home_test.h"
#include "temp_dir.h"

namespace {

using testsupport::TempHomeTest;

// Cutting the last part once gives the executable's folder, cutting it again the installation.
// "C:/mixed\bin/x.exe" first becomes "C:/mixed/bin/x.exe", then "C:/mixed/bin", then "C:/mixed".
// Without WithSlashes the backslash would remain in the result.
TEST(AppUtilPathRules, Table) {
  const struct {
    wxString argv0, executableDir, installDir;
  } cases[] = {
      {"C:\\Apps\\Fetcher\\bin\\clipdesk.exe", "C:/Apps/Fetcher/bin",
       "C:/Apps/Fetcher"},
      {"clipdesk.exe", "", ""},
      {"/opt/brisko-clip-fetcher/bin/clipdesk", "/opt/brisko-clip-fetcher/bin",
       "/opt/brisko-clip-fetcher"},
      {"C:/mixed\\bin/x.exe", "C:/mixed/bin", "C:/mixed"},
      {"/clipdesk", "", ""},
  };
  for (const auto& c : cases) {
    const wxString executableDir =
        AppUtil::CutLastPart(AppUtil::WithSlashes(c.argv0));
    EXPECT_EQ(executableDir, c.executableDir) << c.argv0;
    // Rows without a folder cut an empty string here, which has to stay empty.
    EXPECT_EQ(AppUtil::CutLastPart(executableDir), c.installDir) << c.argv0;
  }
}

// The suffix is joined directly to the maker's name, so its leading blank matters: " files" gives
// "Brisko files", an empty suffix gives "Brisko".
TEST(AppUtilPathRules, UserFoldersBelowDocuments) {
  const wxString documents = "C:\\Users\\user1\\Documents";
  EXPECT_EQ(AppUtil::UserDirIn(documents, " files"),
            "C:/Users/user1/Documents/Brisko files/Brisko Clip Fetcher");
  EXPECT_EQ(AppUtil::UserDirIn(documents, ""),
            "C:/Users/user1/Documents/Brisko/Brisko Clip Fetcher");
}

TEST(AppUtilPathRules, InstallationOfTheRunningProgram) {
  // The test program lies in build/tests, one below the build folder.
  const wxString executableDir = AppUtil::GetExecutableDir();
  EXPECT_TRUE(executableDir.EndsWith("/tests")) << executableDir;
  EXPECT_TRUE(wxDirExists(executableDir));
  EXPECT_EQ(AppUtil::GetInstallDir(), AppUtil::CutLastPart(executableDir));
  // The theme folder ends in a slash, unlike the other folders tested here, so a file name can
  // follow it directly.
  EXPECT_EQ(AppUtil::GetThemeDir(), AppUtil::GetInstallDir() + "/Themes/");
  EXPECT_EQ(AppUtil::GetFacePath(),
            AppUtil::GetInstallDir() + "/Themes/face.xml");
  EXPECT_EQ(AppUtil::GetOptionsPath(),
            AppUtil::GetInstallDir() + "/option.cfg");
}

TEST(AppUtilConstants, Values) {
  EXPECT_EQ(AppUtil::GetVersion(), CLIP_VERSION);
  EXPECT_EQ(AppUtil::GetProductName(), "Brisko Clip Fetcher");
  EXPECT_EQ(AppUtil::GetMakerName(), "Brisko");
  // The key is also the stem of the task list's file name, as UserFoldersAreCreatedAndStable
  // expects; another key would mean another file.
  EXPECT_EQ(AppUtil::GetProductKey(), "ZEZOZADIRARAZ_BRSK");
}

// The desktop's folders and launcher on Linux; Windows' shell is tested by
// the platform layer's tests under Wine.
#ifndef _WIN32
TEST_F(TempHomeTest, DocumentsDefaultToHomeDocuments) {
  EXPECT_EQ(AppUtil::GetDocumentsDir(), Home() + "/Documents");
  EXPECT_EQ(AppUtil::GetSpecialFolder(AppUtil::kCsidlPersonal),
            Home() + "/Documents");
  // A number other than kCsidlPersonal, here 26, gives an empty string and not the documents
  // folder.
  EXPECT_EQ(AppUtil::GetSpecialFolder(26), "");
}

TEST_F(TempHomeTest, DocumentsFromTheDesktopsUserDirs) {
  // Only an entry below $HOME with a name after the slash counts. "$HOME/" alone, a relative path
  // or no entry at all falls back to "/Documents".
  const struct {
    std::string line;
    wxString documents;
  } cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", "/Dokumente"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"
       "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"",
       "/Mes documents"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"", "/Documents"},
      {"XDG_DOCUMENTS_DIR=\"relative\"", "/Documents"},
      {"", "/Documents"},
  };
  // Each row rewrites the same file, so GetDocumentsDir has to read it anew on each call; a
  // remembered answer would fail from the second row on.
  for (const auto& c : cases) {
    std::filesystem::create_directories(home_ / ".config");
    testsupport::WriteFile(home_ / ".config/user-dirs.dirs", c.line + "\n");
    EXPECT_EQ(AppUtil::GetDocumentsDir(), Home() + c.documents) << c.line;
  }
  // The file below .config still holds the last row's empty line, so "/Elsewhere" can come only
  // from the folder in XDG_CONFIG_HOME.
  testsupport::TempDir config;
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  testsupport::WriteFile(config / "user-dirs.dirs",
                         "XDG_DOCUMENTS_DIR=\"$HOME/Elsewhere\"\n");
  EXPECT_EQ(AppUtil::GetDocumentsDir(), Home() + "/Elsewhere");
}

TEST_F(TempHomeTest, UserFoldersAreCreatedAndStable) {
  const wxString data = AppUtil::GetDataDir();
  EXPECT_EQ(data, Home() + "/Documents/Brisko files/Brisko Clip Fetcher");
  EXPECT_TRUE(wxDirExists(data));
  // The second call finds the folder already there and has to give the same path, not an error or
  // a new name.
  EXPECT_EQ(AppUtil::GetDataDir(), data);
  const wxString output = AppUtil::GetDefaultOutputDir();
  EXPECT_EQ(output, Home() + "/Documents/Brisko/Brisko Clip Fetcher");
  EXPECT_TRUE(wxDirExists(output));
  EXPECT_EQ(AppUtil::GetTaskListPath(), data + "/ZEZOZADIRARAZ_BRSK.cfg");
}

TEST_F(TempHomeTest, OpenFolderPassesThePathAsOneArgument) {
  testsupport::TempDir bin;
  const auto record = bin / "record.txt";
  testsupport::WriteFile(bin / "xdg-open",
                         "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                             record.string() + ".part\"\nmv \"" +
                             record.string() + ".part\" \"" + record.string() +
                             "\"\n");
  // The script must be executable, or the search through PATH passes over it.
  std::filesystem::permissions(bin / "xdg-open",
                               std::filesystem::perms::owner_all);
  const std::string savedPath = std::getenv("PATH");
  setenv("PATH", (bin.Path().string() + ":" + savedPath).c_str(), 1);
  // A shell would split this name at its blanks, run touch after the semicolon and put in the
  // output of id. Passed on as one argument it arrives unchanged: the record says "1" and then the
  // name, and no "pwned" appears in the home folder.
  const wxString folder = Home() + "/out put; touch $HOME/pwned `id`";
  AppUtil::OpenFolder(folder);
  setenv("PATH", savedPath.c_str(), 1);

  // The launcher may still be running when OpenFolder returns, so wait up to 500 times 10 ms, five
  // seconds in all.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
    wxMilliSleep(10);
  }
  EXPECT_EQ(testsupport::ReadFile(record), "1\n" + folder.utf8_string() + "\n");
  EXPECT_FALSE(std::filesystem::exists(home_ / "pwned"));
}

#endif

}  // namespace
