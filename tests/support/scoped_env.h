// Sets or unsets an environment variable while the object lives, and puts
// back what was there before, so that no test leaks its settings.
#ifndef CLIP_TEST_SCOPED_ENV_H
#define CLIP_TEST_SCOPED_ENV_H

#include <optional>
#include <string>

namespace testsupport {

class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::string& value);
  // Unsets name.
  explicit ScopedEnv(std::string name);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace testsupport

#endif
