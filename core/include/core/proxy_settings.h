// The proxy of the proxy dialog, through which every transfer goes.
#ifndef CORE_PROXY_SETTINGS_H
#define CORE_PROXY_SETTINGS_H

#include <wx/string.h>

#include <mutex>

// Kept in memory for one run, never written to a file.
struct ProxySettings {
  wxString host;
  wxString port;
  wxString user;
  wxString password;
};

// The proxy settings of this run: set by the settings dialog, read by
// every thread that fetches as it starts. Any thread.
class SessionProxy {
 public:
  ProxySettings Get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_;
  }
  void Set(const ProxySettings& settings) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = settings;
  }

 private:
  mutable std::mutex mutex_;
  ProxySettings settings_;
};

#endif
