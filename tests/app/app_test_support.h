// Shared pieces of the tests of the window-free program code: a temporary
// home folder, and the folder of the test data files.
#ifndef CLIP_APP_TEST_SUPPORT_H
#define CLIP_APP_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <wx/string.h>

#include <cstdlib>
#include <string>

#include "temp_dir.h"

namespace apptest {

// Gives each test a HOME of its own, without a desktop configuration.
class TempHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Save("HOME", savedHome_);
    Save("XDG_CONFIG_HOME", savedConfig_);
    setenv("HOME", home_.Path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    Restore("HOME", savedHome_);
    Restore("XDG_CONFIG_HOME", savedConfig_);
  }

  wxString Home() const { return wxString::FromUTF8(home_.Path().string()); }

  testsupport::TempDir home_;

 private:
  static void Save(const char* name, std::string& saved) {
    const char* value = std::getenv(name);
    saved = value != nullptr ? value : "\x01unset";
  }
  static void Restore(const char* name, const std::string& saved) {
    if (saved == "\x01unset") {
      unsetenv(name);
    } else {
      setenv(name, saved.c_str(), 1);
    }
  }
  std::string savedHome_;
  std::string savedConfig_;
};

inline std::string DataFile(const std::string& name) {
  return std::string(CLIP_TEST_DATA_DIR) + "/" + name;
}

}  // namespace apptest

#endif
