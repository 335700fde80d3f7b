// The one rule of which addresses may be fetched, shared by the engine and
// the program (New Task, links dropped or pasted, the update address, and
// what it hands to yt-dlp): http and https only, with a host.
#ifndef WEB_WEB_ADDRESS_H
#define WEB_WEB_ADDRESS_H

#include <optional>
#include <string>

namespace clipcore {

// Where an address comes from: typed as one (a bare host name counts as
// http), or found in text, where only a written http:// or https:// makes
// a word an address.
enum class SchemeRule { kGuessed, kWritten };

bool IsWebAddress(const char* url, SchemeRule rule = SchemeRule::kGuessed);
// The address with its scheme written out; nothing when it is no web
// address.
std::optional<std::string> NormalizedWebAddress(
    const char* url, SchemeRule rule = SchemeRule::kGuessed);

// A web address in its parts, its host in lower case (one host, however
// written).
struct WebAddressParts {
  std::string written;  // the whole address, written out
  std::string host;     // an IPv6 address in its brackets
  std::string path;
  std::string query;  // without its '?'
};
std::optional<WebAddressParts> WebAddressPartsOf(
    const char* url, SchemeRule rule = SchemeRule::kGuessed);

// Whether the address names a host on the internet: neither this
// computer, a private or link-local network, nor a name only a local
// network knows (one without a dot, .local, .lan, .internal, .home.arpa).
bool NamesPublicHost(const char* url);
// Whether the address carries a user name or password.
bool CarriesCredentials(const char* url);

}  // namespace clipcore

#endif
