/*
 * Turns the caller's proxy settings into libcurl options in two steps: one function chooses the
 * values without touching a handle, the other sets them on it.
 */
#include "engine.h"

namespace clipcore {
namespace {

bool IsEmpty(const char* text) {
  return text == nullptr || *text == '\0';
}

}  // namespace

ProxyOptions ChooseProxyOptions(const ProxyInfo* proxy) {
  ProxyOptions options;
  // Host and port are both required; without either the options stay unused.
  if (proxy == nullptr || IsEmpty(proxy->host) || IsEmpty(proxy->port)) {
    return options;
  }
  options.use = true;
  options.address = std::string(proxy->host) + ":" + proxy->port;
  // Empty strings still make a login; only a null user or password leaves it out.
  if (proxy->user != nullptr && proxy->password != nullptr) {
    options.login = std::string(proxy->user) + ":" + proxy->password;
  }
  switch (proxy->type) {
    case PROXY_HTTP_TUNNEL:
      options.tunnel = true;
      options.kind = CURLPROXY_HTTP;
      break;
    case PROXY_HTTP_1_0:
      options.kind = CURLPROXY_HTTP_1_0;
      break;
    case PROXY_SOCKS4:
      options.kind = CURLPROXY_SOCKS4;
      break;
    case PROXY_SOCKS5:
      options.kind = CURLPROXY_SOCKS5;
      break;
    case PROXY_SOCKS4A:
      options.kind = CURLPROXY_SOCKS4A;
      break;
    case PROXY_SOCKS5_HOSTNAME:
      options.kind = CURLPROXY_SOCKS5_HOSTNAME;
      break;
    // Other types leave kind unset, so ApplyProxy keeps libcurl's own default.
    default:
      break;
  }
  return options;
}

int ApplyProxy(CURL* handle, const ProxyInfo* proxy) {
  const ProxyOptions options = ChooseProxyOptions(proxy);
  // -1 means that no proxy was set.
  if (!options.use) return -1;
  // libcurl copies these strings, so the local options may end with this call.
  curl_easy_setopt(handle, CURLOPT_PROXY, options.address.c_str());
  if (options.login) {
    curl_easy_setopt(handle, CURLOPT_PROXYUSERPWD, options.login->c_str());
  }
  if (options.tunnel) curl_easy_setopt(handle, CURLOPT_HTTPPROXYTUNNEL, 1L);
  if (options.kind) {
    curl_easy_setopt(handle, CURLOPT_PROXYTYPE,
                     static_cast<long>(*options.kind));
  }
  return 0;
}

}  // namespace clipcore
