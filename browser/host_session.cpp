/*
 * Runs the conversation with a browser's extension: RunSession checks who calls, then reads one
 * framed message after another, has AnswerMessage turn each into a reply and writes it back. An
 * open or add message goes on through Handed, which builds a request and gives it to the
 * ProgramDoor; a hello is answered here without the door. Each Answer carries the reply's JSON and
 * whether it succeeded, and the first one that did not ends the session.
 */
#include "browser/host_session.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "browser/browser_identity.h"
#include "core/app_util.h"
#include "intake/intake_request.h"
#include "native_message.h"

namespace nativehost {
namespace {

using nlohmann::json;

// A sentence that quotes a long address is cut in its middle: a reply
// stays well within what browsers take.
std::string Shortened(const std::string& sentence) {
  // Counted in bytes: a sentence of 1000 keeps its first 300 and last 60 and, with the three bytes
  // of the ellipsis, comes to 363.
  constexpr std::size_t kMost = 400, kHead = 300, kTail = 60;
  if (sentence.size() <= kMost) return sentence;
  return sentence.substr(0, kHead) + "\xE2\x80\xA6" +
         sentence.substr(sentence.size() - kTail);
}

// A piece cut inside a character is written as U+FFFD.
std::string Dumped(const json& reply) {
  // The default handler would throw on invalid UTF-8, which Shortened can cause by cutting at a
  // byte.
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

Answer Refusal(const std::string& error) {
  return {Dumped({{"ok", false}, {"error", Shortened(error)}}), false};
}

Answer Done(json reply = json::object()) {
  reply["ok"] = true;
  return {Dumped(reply), true};
}

// A string member of message, or nothing when it is missing or no string.
std::optional<std::string> StringMember(const json& message, const char* name) {
  const auto found = message.find(name);
  if (found == message.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// Every byte kept, a zero byte too: the checks see what was sent.
wxString Wide(const std::string& text) {
  return wxString::FromUTF8(text.data(), text.size());
}

std::optional<wxString> Wide(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return Wide(*text);
}

// The request that an open or add message makes.
IntakeRequest RequestOf(const std::string& type, const json& message,
                        const wxString& address) {
  if (type == "open") return OpenRequestFor(address);
  return AddRequestFor(address, Wide(StringMember(message, "quality")));
}

Answer Handed(const std::string& type, const json& message, ProgramDoor& door) {
  const std::optional<std::string> url = StringMember(message, "url");
  if (!url) return Refusal("The message names no address.");
  // Checked before RequestOf, where StringMember would turn a quality of the wrong type into a
  // missing one; null is refused too. The contains test comes first because [] on a const json
  // needs the key to exist.
  if (message.contains("quality") && !message["quality"].is_string()) {
    return Refusal("The quality is not a name.");
  }
  const IntakeRequest request = RequestOf(type, message, Wide(*url));
  // A request with a problem ends here and does not reach the door.
  if (!request.problem.empty()) return Refusal(request.problem.utf8_string());
  const std::string refused = door.Deliver(request);
  return refused.empty() ? Done() : Refusal(refused);
}

std::string ReadFailure(ReadStatus status) {
  switch (status) {
    case ReadStatus::kEnded:
      return "The browser sent no message.";
    case ReadStatus::kTooLong:
      return "The message is longer than 1 MiB.";
    case ReadStatus::kShort:
      return "The message ended before its length.";
    case ReadStatus::kMessage:
      break;
  }
  return "";
}

}  // namespace

Answer AnswerMessage(const std::string& text, ProgramDoor& door) {
  // With exceptions off, bad JSON comes back as a discarded value instead of a throw.
  const json message = json::parse(text, nullptr, false);
  if (message.is_discarded()) return Refusal("The message is not JSON.");
  if (!message.is_object()) return Refusal("The message is not an object.");
  const std::optional<std::string> type = StringMember(message, "type");
  if (!type) return Refusal("The message has no type.");
  if (*type == "hello") return Done({{"version", CLIP_VERSION}});
  if (*type == "open" || *type == "add") return Handed(*type, message, door);
  return Refusal("\"" + *type + "\" is no message this program knows.");
}

bool IsKnownCaller(const std::vector<std::string>& arguments) {
  const auto among = [](const std::string& value, const auto& list) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
  };
  return (!arguments.empty() && among(arguments[0], kAllowedOrigins)) ||
         (arguments.size() > 1 && among(arguments[1], kAllowedExtensions));
}

int RunSession(std::FILE* in, std::FILE* out,
               const std::vector<std::string>& arguments, ProgramDoor& door) {
  if (!IsKnownCaller(arguments)) {
    WriteMessage(out, Refusal("This extension may not use " +
                              AppUtil::GetProductName().utf8_string() + ".")
                          .reply);
    return 1;
  }
  for (bool first = true;; first = false) {
    const ReadResult read = ReadMessage(in);
    // The end of input is a normal close only after a first message: a hello and then the end
    // gives 0, while an end at once is reported and gives 1.
    if (read.status == ReadStatus::kEnded && !first) return 0;
    if (read.status != ReadStatus::kMessage) {
      WriteMessage(out, Refusal(ReadFailure(read.status)).reply);
      return 1;
    }
    const Answer answer = AnswerMessage(read.text, door);
    // The reply is written before ok is looked at, so the browser gets the reason for a refusal
    // before the session ends.
    if (!WriteMessage(out, answer.reply) || !answer.ok) return 1;
  }
}

}  // namespace nativehost
