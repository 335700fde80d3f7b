// Tests of the program's window-free code run in a home folder of their
// own; their data files lie in the test folder's data/.
#ifndef CLIP_TEST_HOME_TEST_H
#define CLIP_TEST_HOME_TEST_H

#include <gtest/gtest.h>
#include <wx/string.h>

#include <string>

#include "temp_dir.h"

namespace testsupport {

class TempHomeTest : public ::testing::Test {
 protected:
  wxString Home() const { return wxString::FromUTF8(home_.Path().string()); }

  TempHome home_;
};

#ifdef CLIP_TEST_DATA_DIR
inline std::string DataFile(const std::string& name) {
  return std::string(CLIP_TEST_DATA_DIR) + "/" + name;
}
#endif

}  // namespace testsupport

#endif
