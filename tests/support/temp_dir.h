// A folder of its own for each test, removed with everything in it.
#ifndef CLIP_TEST_TEMP_DIR_H
#define CLIP_TEST_TEMP_DIR_H

#include <filesystem>
#include <string>

#include "documents_folder.h"
#include "scoped_env.h"

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const {
    return path_ / std::filesystem::u8path(name);
  }

 private:
  std::filesystem::path path_;
};

// A temporary home folder: HOME names it while the object lives, no
// desktop configuration folder is set, and its Documents folder is the
// user's documents folder.
class TempHome : public TempDir {
 public:
  TempHome();

 private:
  ScopedEnv home_;
  ScopedEnv config_{"XDG_CONFIG_HOME"};
  ScopedEnv data_{"XDG_DATA_HOME"};
  ScopedDocumentsFolder documents_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);

}  // namespace testsupport

#endif
