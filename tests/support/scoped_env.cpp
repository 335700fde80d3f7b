/*
 * Saves a variable's value, changes it, and restores it in the destructor; one that was not set is
 * unset again. Objects for the same name must end in reverse order, or an outdated value comes
 * back.
 */
#include "scoped_env.h"

#include <stdlib.h>

#include <utility>

namespace testsupport {

namespace {

std::optional<std::string> Current(const std::string& name) {
  const char* value = getenv(name.c_str());
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// Windows' C runtime sets with _putenv_s, and an empty value unsets.
void Set(const std::string& name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name.c_str(), value.c_str());
#else
  setenv(name.c_str(), value.c_str(), 1);
#endif
}

void Unset(const std::string& name) {
#ifdef _WIN32
  _putenv_s(name.c_str(), "");
#else
  unsetenv(name.c_str());
#endif
}

}  // namespace

// Current reads name_, not the moved-from parameter; name_ is declared first and so is ready.
ScopedEnv::ScopedEnv(std::string name, const std::string& value)
    : name_(std::move(name)), saved_(Current(name_)) {
  Set(name_, value);
}

ScopedEnv::ScopedEnv(std::string name)
    : name_(std::move(name)), saved_(Current(name_)) {
  Unset(name_);
}

ScopedEnv::~ScopedEnv() {
  if (saved_) {
    Set(name_, *saved_);
  } else {
    Unset(name_);
  }
}

}  // namespace testsupport
