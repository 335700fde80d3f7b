// Proxy settings as the engine takes them, copied when a worker starts,
// with storage of its own.
#ifndef TASKS_PROXY_RECORD_H
#define TASKS_PROXY_RECORD_H

#include <string>

#include "clipcore.h"
#include "core/proxy_settings.h"

class ProxyRecord {
 public:
  explicit ProxyRecord(const ProxySettings& settings) {
    host_ = settings.host.utf8_string();
    port_ = settings.port.utf8_string();
    user_ = settings.user.utf8_string();
    password_ = settings.password.utf8_string();
    info_ = {PROXY_HTTP_TUNNEL, host_.data(), port_.data(), user_.data(),
             password_.data()};
  }
  ProxyRecord(const ProxyRecord&) = delete;
  ProxyRecord& operator=(const ProxyRecord&) = delete;

  const ProxyInfo* Get() const { return &info_; }

 private:
  std::string host_, port_, user_, password_;
  ProxyInfo info_{};
};

#endif
