#include "scoped_env.h"

#include <stdlib.h>

#include <utility>

namespace testsupport {

namespace {

std::optional<std::string> Current(const std::string& name) {
  const char* value = getenv(name.c_str());
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, const std::string& value)
    : name_(std::move(name)), saved_(Current(name_)) {
  setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::ScopedEnv(std::string name)
    : name_(std::move(name)), saved_(Current(name_)) {
  unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
  if (saved_) {
    setenv(name_.c_str(), saved_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

}  // namespace testsupport
