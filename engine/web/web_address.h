// The one rule of which addresses may be fetched, shared by the engine and
// the program (which hands addresses to yt-dlp): http and https only; a
// bare host name counts as http.
#ifndef CLIPCORE_WEB_ADDRESS_H
#define CLIPCORE_WEB_ADDRESS_H

#include <optional>
#include <string>

namespace clipcore {

bool IsWebAddress(const char* url);
// The address with its scheme written out; nothing when it is no web
// address.
std::optional<std::string> NormalizedWebAddress(const char* url);

}  // namespace clipcore

#endif
