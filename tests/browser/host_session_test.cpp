// The native messaging host's sessions: framed messages in, framed replies
// out, and what reaches the program. One table of messages, each through
// the host's own reading and writing.
#include "browser/host_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "browser/browser_identity.h"
#include "core/version.h"
#include "native_message.h"

namespace {

using nlohmann::json;

// A Chromium browser starts the host with the extension's origin as the first argument.
std::vector<std::string> ChromiumCaller() {
  return {nativehost::kAllowedOrigins[0]};
}

// Firefox passes two arguments, the path of the manifest and then the extension's id. The id
// without the path before it is refused, as the last test of this file shows.
std::vector<std::string> FirefoxCaller() {
  return {"/usr/lib/mozilla/native-messaging-hosts/" +
              std::string(nativehost::kHostName) + ".json",
          nativehost::kAllowedExtensions[0]};
}

// Puts the length before the text as four bytes in the machine's own byte order. For
// {"type":"hello"}, which has 16 characters, a little-endian machine gets 10 00 00 00 and then the
// text.
std::string Framed(const std::string& text) {
  const auto length = static_cast<std::uint32_t>(text.size());
  std::string bytes(sizeof length, '\0');
  std::memcpy(bytes.data(), &length, sizeof length);
  return bytes + text;
}

// Gives a length without its text, for messages whose announced length is too large or does not
// match what follows.
std::string LengthOnly(std::uint32_t length) {
  std::string bytes(sizeof length, '\0');
  std::memcpy(bytes.data(), &length, sizeof length);
  return bytes;
}

// Takes the program's place at the end of a session. It notes what was asked and answers with
// refusal; an empty refusal means that the request was accepted, and any other text becomes the
// error in the reply.
class RecordingDoor : public nativehost::ProgramDoor {
 public:
  // The request in short: what it asks, its address and quality.
  std::string Deliver(const IntakeRequest& request) override {
    // A request to add carries its own address and quality in add; without it the request is to
    // open, and the address is the request's own.
    if (request.add) {
      delivered.push_back({"add", request.add->address.utf8_string(),
                           QualityName(request.add->quality).utf8_string()});
    } else {
      delivered.push_back({"open", request.address.utf8_string()});
    }
    // The request has been noted by now, so a refused one is in delivered as well.
    return refusal;
  }
  std::vector<std::vector<std::string>> delivered;
  std::string refusal;
};

// unique_ptr calls this for a non-null pointer only, so fclose never gets a null file. Closing a
// file from tmpfile also deletes it.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct Session {
  // The start value is neither of the codes expected below, 0 and 1, so it cannot pass for a
  // result of RunSession.
  int exitCode = -1;
  std::vector<json> replies;
  std::string rawReplies;
};

// The session over files holding input, as the host reads a pipe.
Session Exchange(const std::string& input,
                 const std::vector<std::string>& caller, RecordingDoor& door) {
  // tmpfile opens in binary mode, so the length bytes pass through without any newline
  // translation.
  File in(std::tmpfile()), out(std::tmpfile());
  std::fwrite(input.data(), 1, input.size(), in.get());
  // The stream must be repositioned between writing and reading; without this the session would
  // not start at the first byte.
  std::rewind(in.get());
  Session session;
  session.exitCode = nativehost::RunSession(in.get(), out.get(), caller, door);
  std::rewind(out.get());
  // Reads replies until there is no further whole message. A broken frame ends the loop just as
  // the end of the file does, so it shows up as a missing reply in the tests' counts.
  for (;;) {
    const nativehost::ReadResult reply = nativehost::ReadMessage(out.get());
    if (reply.status != nativehost::ReadStatus::kMessage) break;
    session.rawReplies += reply.text;
    session.replies.push_back(json::parse(reply.text));
  }
  return session;
}

const std::string kWatch = "https://v.test/watch?v=1";
// Exactly 16 KiB long: kWatch has 24 characters and "&pad=" has 5, so 16384 - 24 - 5 = 16355
// letters fill the rest. It has to stand after kWatch, because constants in one file are
// initialised in the order they are written.
const std::string kLongest =
    kWatch + "&pad=" + std::string(16 * 1024 - kWatch.size() - 5, 'p');

TEST(HostSession, EachMessageGetsItsReplyAndOnlyGoodOnesReachTheProgram) {
  using Words = std::vector<std::string>;
  const std::string longScript = "javascript:" + std::string(3000, 'x');
  const struct {
    const char* name;
    std::string input;
    // A non-empty text needs to be only the beginning of the error, which lets a row leave out a
    // long or changing end.
    const char* error;  // "" for a reply that says ok
    Words delivered;    // empty when nothing reached the program
  } cases[] = {
      {"hello", Framed(R"({"type":"hello"})"), "", {}},
      {"open",
       Framed(R"({"type":"open","url":")" + kWatch + "\"}"),
       "",
       {"open", kWatch}},
      {"open, scheme written out",
       Framed(R"({"type":"open","url":"v.test/a"})"),
       "",
       {"open", "http://v.test/a"}},
      {"add",
       Framed(R"({"type":"add","url":")" + kWatch + "\"}"),
       "",
       {"add", kWatch, "best"}},
      {"add 720p",
       Framed(R"({"type":"add","url":")" + kWatch + R"(","quality":"720p"})"),
       "",
       {"add", kWatch, "720p"}},
      {"add audio, unknown members ignored",
       Framed(R"({"type":"add","url":")" + kWatch +
              R"(","quality":"AUDIO","folder":"/etc"})"),
       "",
       {"add", kWatch, "audio"}},
      {"not JSON", Framed("{\"type\":"), "The message is not JSON.", {}},
      {"zero length", Framed(""), "The message is not JSON.", {}},
      {"not an object",
       Framed("[\"open\"]"),
       "The message is not an object.",
       {}},
      {"no type",
       Framed(R"({"url":"https://v.test/"})"),
       "The message has no type.",
       {}},
      {"type no string",
       Framed(R"({"type":5})"),
       "The message has no type.",
       {}},
      {"unknown type",
       Framed(R"({"type":"delete","url":"https://v.test/"})"),
       "\"delete\" is no message this program knows.",
       {}},
      {"missing url",
       Framed(R"({"type":"add"})"),
       "The message names no address.",
       {}},
      {"url no string",
       Framed(R"({"type":"open","url":["https://v.test/"]})"),
       "The message names no address.",
       {}},
      {"file address",
       Framed(R"({"type":"add","url":"file:///etc/passwd"})"),
       "\"file:///etc/passwd\" is not a web address (http or https).",
       {}},
      {"javascript address",
       Framed(R"j({"type":"open","url":"javascript:alert(1)"})j"),
       "\"javascript:alert(1)\" is not a web address (http or https).",
       {}},
      {"data address",
       Framed(R"({"type":"open","url":"data:text/html,<b>x</b>"})"),
       "\"data:text/html,<b>x</b>\" is not a web address (http or https).",
       {}},
      {"zero byte inside the address",
       Framed(R"({"type":"add","url":"https://v.test/\u0000x"})"),
       "\"https://v.test/",
       {}},
      {"unknown quality",
       Framed(R"({"type":"add","url":")" + kWatch + R"(","quality":"4k"})"),
       "\"4k\" is no quality; please choose one of best",
       {}},
      {"add of 16 KiB",
       Framed(R"({"type":"add","url":")" + kLongest + "\"}"),
       "",
       {"add", kLongest, "best"}},
      {"add longer than 16 KiB",
       Framed(R"({"type":"add","url":")" + kLongest + "x\"}"),
       "The address is longer than 16 KiB, the longest one taken.",
       {}},
      {"open of 900 KiB",
       Framed(R"({"type":"open","url":")" + kLongest +
              std::string(900 * 1024, 'y') + "\"}"),
       "The address is longer than 16 KiB, the longest one taken.",
       {}},
      {"quality no string",
       Framed(R"({"type":"add","url":")" + kWatch + R"(","quality":720})"),
       "The quality is not a name.",
       {}},
      {"length over 1 MiB",
       LengthOnly(nativehost::kMostMessageBytes + 1) + "{}",
       "The message is longer than 1 MiB.",
       {}},
      {"length the stream does not hold",
       LengthOnly(100) + R"({"type":"hello"})",
       "The message ended before its length.",
       {}},
      {"length cut short",
       std::string("\x10\x00", 2),
       "The message ended before its length.",
       {}},
      {"input closed at once", "", "The browser sent no message.", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDoor door;
    const Session session = Exchange(c.input, ChromiumCaller(), door);
    // A message that cannot even be read gets one reply too, so the browser is told why.
    ASSERT_EQ(session.replies.size(), 1u);
    const json& reply = session.replies[0];
    const bool ok = std::string(c.error).empty();
    // The default is the opposite of what is expected, so a reply without "ok" fails instead of
    // passing by chance.
    EXPECT_EQ(reply.value("ok", !ok), ok) << reply.dump();
    EXPECT_EQ(session.exitCode, ok ? 0 : 1);
    if (!ok) {
      // find gives 0 only when the error starts with the expected text; a match further on is not
      // enough.
      EXPECT_EQ(reply.value("error", "").find(c.error), 0u) << reply.dump();
    }
    if (c.delivered.empty()) {
      EXPECT_TRUE(door.delivered.empty());
    } else {
      // Compares with a list of one entry, so a request delivered twice would fail as well.
      EXPECT_EQ(door.delivered, std::vector<Words>{c.delivered});
    }
  }
}

TEST(HostSession, HelloTellsTheVersion) {
  RecordingDoor door;
  const Session session =
      Exchange(Framed(R"({"type":"hello"})"), FirefoxCaller(), door);
  ASSERT_EQ(session.replies.size(), 1u);
  // The whole object is compared, so a further member in the reply would fail here.
  EXPECT_EQ(session.replies[0],
            json({{"ok", true}, {"version", CLIP_VERSION}}));
}

// A port (connectNative) sends several messages to one host.
TEST(HostSession, SeveralMessagesAreAnsweredInTurn) {
  RecordingDoor door;
  const Session session =
      Exchange(Framed(R"({"type":"hello"})") +
                   Framed(R"({"type":"open","url":")" + kWatch + "\"}") +
                   Framed(R"({"type":"add","url":"https://v.test/b"})"),
               ChromiumCaller(), door);
  EXPECT_EQ(session.exitCode, 0);
  EXPECT_EQ(session.replies.size(), 3u);
  // The hello is answered by the host itself and does not reach the door, hence two deliveries for
  // three replies.
  EXPECT_EQ(door.delivered.size(), 2u);
}

TEST(HostSession, AMessageOfExactly1MiBIsRead) {
  std::string text = R"({"type":"hello"})";
  // JSON allows blanks after the value, so the 16 characters can be padded up to the limit and
  // still parse. One byte more in the announced length is refused in the table above.
  text += std::string(nativehost::kMostMessageBytes - text.size(), ' ');
  RecordingDoor door;
  const Session session = Exchange(Framed(text), ChromiumCaller(), door);
  ASSERT_EQ(session.replies.size(), 1u);
  EXPECT_TRUE(session.replies[0].value("ok", false));
}

// The program's own reason reaches the browser, and a long address quoted
// in a refusal is cut: replies stay small.
TEST(HostSession, RefusalsSayWhyInOneShortSentence) {
  RecordingDoor door;
  door.refusal = "Brisko Clip Fetcher did not answer in time.";
  Session session =
      Exchange(Framed(R"({"type":"open","url":")" + kWatch + "\"}"),
               ChromiumCaller(), door);
  EXPECT_EQ(session.exitCode, 1);
  ASSERT_EQ(session.replies.size(), 1u);
  // The door's reason is passed on word for word.
  EXPECT_EQ(session.replies[0]["error"], door.refusal);

  // The address has 11 + 16000 = 16011 characters, below the 16384 allowed, so it is refused for
  // its scheme and not for its length. The door's refusal is still set, but the error quotes the
  // address, so the check comes before the delivery.
  const std::string address = "javascript:" + std::string(16'000, 'x');
  session = Exchange(Framed(R"({"type":"open","url":")" + address + "\"}"),
                     ChromiumCaller(), door);
  ASSERT_EQ(session.replies.size(), 1u);
  EXPECT_LT(session.rawReplies.size(), 500u);
  // The 13 characters are the opening quote, the 11 of "javascript:" and the first x: the cut
  // keeps the beginning of the address.
  EXPECT_EQ(session.replies[0]["error"].get<std::string>().substr(0, 13),
            "\"javascript:x");
}

TEST(HostSession, OnlyTheExtensionsOwnCallersAreServed) {
  const std::vector<std::string> foreign = {
      "chrome-extension://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/"};
  // Further arguments after a known origin do no harm, while a foreign origin, a foreign id behind
  // a manifest path, and no arguments at all are refused.
  const struct {
    std::vector<std::string> caller;
    bool served;
  } cases[] = {
      {ChromiumCaller(), true},
      {{nativehost::kAllowedOrigins[0], "--parent-window=0"}, true},
      {FirefoxCaller(), true},
      {foreign, false},
      {{"/home/u/.mozilla/native-messaging-hosts/x.json", "other@addon"},
       false},
      {{nativehost::kAllowedExtensions[0]}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    RecordingDoor door;
    const Session session = Exchange(
        Framed(R"({"type":"add","url":")" + kWatch + "\"}"), c.caller, door);
    EXPECT_EQ(session.exitCode, c.served ? 0 : 1);
    // The message itself is a good one, so the caller alone decides whether anything is delivered.
    EXPECT_EQ(door.delivered.size(), c.served ? 1u : 0u);
    ASSERT_EQ(session.replies.size(), 1u);
    if (!c.served) {
      EXPECT_EQ(session.replies[0]["error"],
                "This extension may not use Brisko Clip Fetcher.");
    }
  }
}

}  // namespace
