// A folder of its own for each test, removed with everything in it.
#ifndef CLIP_TEST_TEMP_DIR_H
#define CLIP_TEST_TEMP_DIR_H

#include <filesystem>
#include <string>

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

// A temporary home folder: HOME names it while the object lives.
class TempHome : public TempDir {
 public:
  TempHome();
  ~TempHome();

 private:
  std::string saved_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);

}  // namespace testsupport

#endif
