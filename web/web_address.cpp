#include "web/web_address.h"

#include <curl/curl.h>
#include <strings.h>

#include <memory>

namespace clipcore {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::string Part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return "";
  std::string value = text;
  curl_free(text);
  return value;
}

}  // namespace

std::optional<std::string> NormalizedWebAddress(const char* url,
                                                SchemeRule rule) {
  if (url == nullptr) return std::nullopt;
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) return std::nullopt;
  const unsigned int guess =
      rule == SchemeRule::kGuessed ? CURLU_GUESS_SCHEME : 0;
  if (curl_url_set(parsed.get(), CURLUPART_URL, url,
                   guess | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  const std::string scheme = Part(parsed.get(), CURLUPART_SCHEME);
  if (strcasecmp(scheme.c_str(), "http") != 0 &&
      strcasecmp(scheme.c_str(), "https") != 0) {
    return std::nullopt;
  }
  const std::string full = Part(parsed.get(), CURLUPART_URL);
  if (full.empty()) return std::nullopt;
  return full;
}

bool IsWebAddress(const char* url, SchemeRule rule) {
  return NormalizedWebAddress(url, rule).has_value();
}

}  // namespace clipcore
