// The engine's functions that need no network, each from a table of cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "engine.h"
#include "fixture_server.h"
#include "platform/wide_path.h"
#include "scoped_env.h"

namespace clipcore {
namespace {

// Feeds the engine's parsers, converters and deciding functions with fixed inputs and compares
// what comes back. Many of the tests loop over a local table and name the input or the row when a
// case fails. For AnalyzePage, Page and Map build a page with the layers of escaping that the
// engine has to undo, and Analyze copies the returned C list into Node values and frees it, so
// that the checks work on strings they own. The thumbnail tests change an environment variable for
// their own scope only.
TEST(PercentDecode, Table) {
  const struct {
    // Decoding is a single pass, so "%252F" gives "%2F" and not a slash; a cut-off escape at the
    // end is kept, and a plus stays a plus. For "%zz" the sum is -17, which as a byte is 256 - 17
    // = 239, or 0xEF. The "%00" row gives lengths, because a string built from "\0" alone would
    // stop before the zero byte.
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"a%20b", "a b"},
      {"%2F%2f", "//"},
      {"a+b", "a+b"},
      {"%25", "%"},
      {"%252F", "%2F"},
      {"%", "%"},
      {"%4", "%4"},
      {"ab%", "ab%"},
      {"%zz", "\xEF"},  // each non-digit counts as -1: 16 * -1 - 1
      {"%4g", "?"},     // 16 * 4 - 1
      {std::string("%00", 3), std::string("\0", 1)},
      {"%E6%97%A5", "\xE6\x97\xA5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PercentDecode(c.in), c.out) << "input: " << c.in;
  }
}

TEST(SplitByDelimiters, Table) {
  using Pieces = std::vector<std::string>;
  const struct {
    std::string text, delimiters;
    // A run of delimiters counts as one and a run at the end adds no piece, but one at the start
    // leaves an empty first piece: "a,,b" gives two pieces, and so does ",a". Each character of
    // the delimiters splits by itself, as "&," does in "a&b,c".
    Pieces pieces;
  } cases[] = {
      {"", ",", {""}},
      {"a,b", ",", {"a", "b"}},
      {"a,,b", ",", {"a", "b"}},
      {",a", ",", {"", "a"}},
      {"a,", ",", {"a"}},
      {"a,,,", ",", {"a"}},
      {",", ",", {""}},
      {"a&b,c", "&,", {"a", "b", "c"}},
      {"no delimiter", ",", {"no delimiter"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitByDelimiters(c.text, c.delimiters), c.pieces)
        << "text: " << c.text;
  }
}

TEST(FormatLabel, KnownItags) {
  const struct {
    int itag;
    const char* label;
    const char* extension;
  } cases[] = {
      {5, "320x240 flv", ".flv"},     {6, "480x360 flv", ".flv"},
      {17, "176x144 3gp", ".3gp"},    {18, "640x360 mp4", ".mp4"},
      {22, "1280x720 mp4", ".mp4"},   {34, "640x360 flv", ".flv"},
      {35, "854x480 flv", ".flv"},    {36, "320x240 3gp", ".3gp"},
      {37, "1920x1080 mp4", ".mp4"},  {38, "4096x72304 mp4", ".mp4"},
      {43, "640x360 webm", ".webm"},  {44, "854x480 webm", ".webm"},
      {45, "1280x720 webm", ".webm"}, {46, "1920x1080 webm", ".webm"},
      {82, "640x360 mp4", ".mp4"},    {84, "1280x720 mp4", ".mp4"},
      {100, "640x360 webm", ".webm"}, {102, "1280x720 webm", ".webm"},
  };
  for (const auto& c : cases) {
    const StreamFormat* format = FormatLabel(c.itag);
    // Fatal, because the next lines read through the pointer.
    ASSERT_NE(format, nullptr) << c.itag;
    EXPECT_STREQ(format->label, c.label);
    EXPECT_STREQ(format->extension, c.extension);
  }
}

// Null is what sends AnalyzePage to the entry's own quality and type for a label; itag 13 is such
// a case in EntryCases below.
TEST(FormatLabel, UnknownItags) {
  for (int itag : {0, -1, 1, 13, 19, 47, 101, 1000}) {
    EXPECT_EQ(FormatLabel(itag), nullptr) << itag;
  }
}

// A watch page with the given title and raw (still escaped) stream map.
std::string Page(const std::string& title, const std::string& map) {
  return "<html><head><title>" + title +
         " - YouTube</title></head><script>var a = "
         "\"x=1\\u0026amp;url_encoded_fmt_stream_map=" +
         map + "\\u0026amp;y=2\";</script></html>";
}

std::string Map(const std::vector<std::string>& entries) {
  std::string joined;
  for (size_t i = 0; i < entries.size(); ++i) {
    joined += (i == 0 ? "" : ",") + entries[i];
  }
  // Escaping comes after joining, so the commas between entries are escaped too and the engine has
  // to decode the map before it can split it. An address that the caller escaped already is now
  // escaped twice.
  return fixture::Escape(joined);
}

struct Node {
  std::string url;
  // Null and an empty string are different results, so the optional keeps them apart.
  std::optional<std::string> label;
  std::optional<std::string> extension;
  std::string title;
};

std::optional<std::string> Text(const char* text) {
  // Building a std::string from a null pointer is undefined, hence the test first.
  return text ? std::optional<std::string>(text) : std::nullopt;
}

std::vector<Node> Analyze(const std::string& page) {
  std::vector<Node> nodes;
  VideoInfoNode* list = AnalyzePage(page);
  for (VideoInfoNode* n = list; n != nullptr; n = n->next) {
    EXPECT_EQ(n->reserved, nullptr);
    // The url and title go straight into strings and so must not be null in any node; label and
    // extension may be.
    nodes.push_back({n->url, Text(n->label), Text(n->extension), n->title});
  }
  // Runs after the copying, since the nodes' strings go with the list. The service argument may be
  // null here.
  FreeVideoInfo(nullptr, list);
  return nodes;
}

// Has separators and a %2F of its own: one decoding too few would leave the separators escaped,
// and one too many would turn the %2F into a slash.
const std::string kStreamUrl = "http://media.test/vp?id=1&x=%2F";

TEST(AnalyzePage, OneKnownStream) {
  const auto nodes = Analyze(Page(
      "My clip",
      Map({"url=" + fixture::Escape(kStreamUrl) + "&itag=18&sig=ABC.DEF"})));
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].url, kStreamUrl + "&signature=ABC.DEF");
  EXPECT_EQ(nodes[0].label, "640x360 mp4");
  EXPECT_EQ(nodes[0].extension, ".mp4");
  EXPECT_EQ(nodes[0].title, "My clip");
}

TEST(AnalyzePage, EntriesKeepTheirOrder) {
  const auto nodes =
      Analyze(Page("T", Map({"url=a&itag=22&sig=1", "url=b&itag=38&sig=2"})));
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].url, "a&signature=1");
  EXPECT_EQ(nodes[0].label, "1280x720 mp4");
  EXPECT_EQ(nodes[1].url, "b&signature=2");
  EXPECT_EQ(nodes[1].label, "4096x72304 mp4");
}

TEST(AnalyzePage, EntryCases) {
  const struct {
    std::string entry;
    // When a key is repeated the last one wins, so "second" and sig "b" are kept. Without a sig
    // the address still ends in "&signature=" with nothing after it.
    std::string url;
    // A known itag takes its label and extension from FormatLabel. With another itag they are
    // built from quality and the subtype: "small" and video/x-flv give "small (x-flv)" and
    // ".x-flv", and a missing type leaves "hd ()" and ".". An entry without an itag has neither.
    // An itag too large for an int counts as unknown.
    const char* label;
    const char* extension;
  } cases[] = {
      {"itag=13&quality=small&type=video%252Fx-flv%253B+x&url=u&sig=s",
       "u&signature=s", "small (x-flv)", ".x-flv"},
      {"url=u&itag=18", "u&signature=", "640x360 mp4", ".mp4"},
      {"url=first&url=second&itag=5&sig=a&sig=b", "second&signature=b",
       "320x240 flv", ".flv"},
      {"url=u&sig=s", "u&signature=s", nullptr, nullptr},
      {"url=u&itag=99999999999999&quality=hd", "u&signature=", "hd ()", "."},
      {"url=u&itag=18&itag=13&quality=q&type=video%252Fwebm%253B",
       "u&signature=", "q (webm)", ".webm"},
      {"unknown=1&&url=x", "x&signature=", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const auto nodes = Analyze(Page("T", Map({c.entry})));
    ASSERT_EQ(nodes.size(), 1u) << c.entry;
    EXPECT_EQ(nodes[0].url, c.url) << c.entry;
    EXPECT_EQ(nodes[0].label, Text(c.label)) << c.entry;
    EXPECT_EQ(nodes[0].extension, Text(c.extension)) << c.entry;
  }
}

// Entries that give no address (blank ones, a map that begins with a
// comma, an enciphered signature without its key) are no qualities.
TEST(AnalyzePage, EntriesWithoutAnAddressAreLeftOut) {
  // The blank first entry makes the joined map begin with a comma, which is the case where
  // splitting yields an empty first piece. The third has an address, yet its s in place of sig is
  // enough to drop it.
  const auto nodes =
      Analyze(Page("T", Map({"", "itag=13&quality=small&type=audio%252Fmp4",
                             "itag=22&s=ENCIPHERED&url=c", "url=u&itag=18"})));
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].url, "u&signature=");
  EXPECT_EQ(nodes[0].label, "640x360 mp4");
  EXPECT_EQ(Analyze(Page("T", Map({"itag=18&quality=hd"}))).size(), 0u);
}

TEST(AnalyzePage, TitleCases) {
  // One good entry, already escaped, so that each page yields exactly one node to carry the title.
  const std::string map =
      "url_encoded_fmt_stream_map=url%3Du%26itag%3D18\\u0026amp;";
  const struct {
    // The title has its &amp; decoded but is not percent-decoded, so "B%20" stays. Runs of white
    // space become one space and the ends are trimmed, which lets the " - YouTube" suffix be found
    // and cut even when it stands on a line of its own. Of two title elements the first counts.
    std::string page, title;
  } cases[] = {
      {"<title>A &amp; B%20 - YouTube</title>" + map, "A & B%20"},
      {"<title>two\nlines - YouTube</title>" + map, "two lines"},
      {"<title>\n  Over\tlines\n  - YouTube\n</title>" + map, "Over lines"},
      {"<title>\xE6\x97\xA5\xE6\x9C\xAC - YouTube</title>" + map,
       "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"<title>No suffix</title>" + map, "No suffix"},
      {map, ""},
      {"<title>first - YouTube</title><title>second - YouTube</title>" + map,
       "first"},
  };
  for (const auto& c : cases) {
    const auto nodes = Analyze(c.page);
    ASSERT_EQ(nodes.size(), 1u) << c.page;
    EXPECT_EQ(nodes[0].title, c.title) << c.page;
  }
}

TEST(AnalyzePage, PagesWithoutAStreamMap) {
  for (const std::string& page :
       {std::string(), std::string("<title>x - YouTube</title>"),
        std::string("url_encoded_fmt_stream_map=abc"),
        std::string("url_encoded_fmt_stream_map=\\u0026amp;")}) {
    EXPECT_EQ(AnalyzePage(page), nullptr) << page;
  }
}

TEST(AnalyzePage, MapEndsAtTheFirstTerminator) {
  const auto nodes = Analyze(
      "url_encoded_fmt_stream_map=url%3Da\\u0026amp;url%3Db\\u0026amp;");
  // The second address stands behind the first terminator and must not become a node.
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].url, "a&signature=");
}

TEST(FreeVideoInfo, NullListAndNullFields) {
  EXPECT_EQ(FreeVideoInfo(nullptr, nullptr), 0);
  // calloc leaves the label, extension, title and next null, so freeing must cope with missing
  // strings. The url is a heap copy because FreeVideoInfo releases it.
  auto* node = static_cast<VideoInfoNode*>(calloc(1, sizeof(VideoInfoNode)));
  node->url = strdup("u");
  EXPECT_EQ(FreeVideoInfo(nullptr, node), 0);
}

TEST(ThumbnailHostEnv, ThumbnailUrlTable) {
  // The setting lasts as long as this object, so it has to stay in scope for the checks below.
  const testsupport::ScopedEnv host("CLIPCORE_THUMBNAIL_HOST", "img.test:8081");
  const struct {
    // The id runs from "v=" to the next ampersand or the end, wherever it stands in the query. An
    // empty id still gives an address, with a double slash, while a query without v gives none.
    std::string watch, image;
  } cases[] = {
      {"http://w.test/watch?v=abc&feature=x",
       "http://img.test:8081/vi/abc/default.jpg"},
      {"http://w.test/watch?v=abc", "http://img.test:8081/vi/abc/default.jpg"},
      {"http://w.test/watch?feature=x&v=id9&t=1",
       "http://img.test:8081/vi/id9/default.jpg"},
      {"http://w.test/watch?v=", "http://img.test:8081/vi//default.jpg"},
      {"http://w.test/watch?id=abc", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThumbnailUrl(c.watch), c.image) << c.watch;
  }
  // An id of 300 characters must come through uncut.
  const std::string longId(300, 'x');
  EXPECT_EQ(ThumbnailUrl("watch?v=" + longId),
            "http://img.test:8081/vi/" + longId + "/default.jpg");
}

TEST(ThumbnailHostEnv, DefaultHost) {
  {
    const testsupport::ScopedEnv unset("CLIPCORE_THUMBNAIL_HOST");
    EXPECT_EQ(ThumbnailHost(), "i.ytimg.com");
  }
  // A variable that is set but empty counts as unset.
  const testsupport::ScopedEnv empty("CLIPCORE_THUMBNAIL_HOST", "");
  EXPECT_EQ(ThumbnailHost(), "i.ytimg.com");
}

TEST(ChooseProxyOptions, Table) {
  char host[] = "proxy.test", port[] = "3128", empty[] = "";
  char user[] = "bob", password[] = "pw";
  const struct {
    ProxyInfo info;
    // False when the host or the port is null or empty, whatever the type and login say.
    bool use;
    // Needs both user and password to be non-null: a user alone gives no login, while two empty
    // strings still give ":".
    std::optional<std::string> login;
    // Type 1 alone asks for a CONNECT tunnel, also for plain http addresses.
    bool tunnel;
    // Left empty for type 0 and for numbers outside 1 to 6, such as 7 and -1; the proxy is used
    // all the same.
    std::optional<curl_proxytype> kind;
  } cases[] = {
      {{0, nullptr, nullptr, nullptr, nullptr}, false, {}, false, {}},
      {{1, empty, port, user, password}, false, {}, false, {}},
      {{1, host, empty, user, password}, false, {}, false, {}},
      {{0, host, port, nullptr, nullptr}, true, {}, false, {}},
      {{0, host, port, user, nullptr}, true, {}, false, {}},
      {{0, host, port, empty, empty}, true, ":", false, {}},
      {{1, host, port, user, password}, true, "bob:pw", true, CURLPROXY_HTTP},
      {{2, host, port, nullptr, nullptr}, true, {}, false, CURLPROXY_HTTP_1_0},
      {{3, host, port, nullptr, nullptr}, true, {}, false, CURLPROXY_SOCKS4},
      {{4, host, port, nullptr, nullptr}, true, {}, false, CURLPROXY_SOCKS5},
      {{5, host, port, nullptr, nullptr}, true, {}, false, CURLPROXY_SOCKS4A},
      {{6, host, port, nullptr, nullptr},
       true,
       {},
       false,
       CURLPROXY_SOCKS5_HOSTNAME},
      {{7, host, port, nullptr, nullptr}, true, {}, false, {}},
      {{-1, host, port, nullptr, nullptr}, true, {}, false, {}},
  };
  int row = 0;
  for (const auto& c : cases) {
    const ProxyOptions options = ChooseProxyOptions(&c.info);
    EXPECT_EQ(options.use, c.use) << "row " << row;
    EXPECT_EQ(options.login, c.login) << "row " << row;
    EXPECT_EQ(options.tunnel, c.tunnel) << "row " << row;
    EXPECT_EQ(options.kind, c.kind) << "row " << row;
    // The address is compared only where the proxy is to be used.
    if (c.use) {
      EXPECT_EQ(options.address, "proxy.test:3128") << "row " << row;
    }
    ++row;
  }
  EXPECT_FALSE(ChooseProxyOptions(nullptr).use);
}

TEST(DecideResume, Table) {
  const auto kAppend = ResumeAction::kAppend;
  const auto kRestart = ResumeAction::kRestart;
  const struct {
    std::uint64_t offset;
    bool range;
    long status;
    // The value -1 means that no start is known, as ParseContentRangeStart returns it.
    std::int64_t rangeStart;
    // With 1000 bytes on disk, a 206 may be appended only if it starts at exactly 1000; a start of
    // 999 or an unknown one would put bytes in the wrong place. A 200 in reply to a range brings
    // the file from its beginning, so it restarts as well. Statuses such as 302 and 416 do not
    // restart, so what is on disk is kept.
    ResumeAction action;
  } cases[] = {
      {0, false, 200, -1, kAppend},     {0, true, 200, -1, kAppend},
      {0, true, 206, 0, kAppend},       {1000, true, 206, 1000, kAppend},
      {1000, true, 200, -1, kRestart},  {1000, true, 206, 0, kRestart},
      {1000, true, 206, 999, kRestart}, {1000, true, 206, -1, kRestart},
      {1000, true, 0, -1, kAppend},     {1000, true, 302, -1, kAppend},
      {1000, true, 416, -1, kAppend},   {1000, false, 200, -1, kAppend},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecideResume(c.offset, c.range, c.status, c.rangeStart), c.action)
        << c.offset << " " << c.range << " " << c.status << " " << c.rangeStart;
  }
}

TEST(ParseContentRangeStart, Table) {
  const struct {
    // Taken as the raw header value: a leading space, the line end, any case of "bytes" and an
    // equals sign for the space are accepted.
    std::string value;
    // Beyond 32 bits the start must survive, as 4294967296 (2 to the 32nd) does. A number too
    // large for 64 bits gives -1 and not a wrapped value, as do a missing dash, another unit and
    // the "*" of an unsatisfied range.
    std::int64_t start;
  } cases[] = {
      {" bytes 1000-1999/2000\r\n", 1000},
      {"bytes 0-9/10", 0},
      {"BYTES 5-9/*", 5},
      {"bytes=7-9/10", 7},
      {" bytes */2000\r\n", -1},
      {"items 1-2/3", -1},
      {"bytes -5/10", -1},
      {"bytes 5", -1},
      {"", -1},
      {"bytes 4294967296-4294967297/5000000000", 4294967296LL},
      {"bytes 99999999999999999999-1/2", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseContentRangeStart(c.value), c.start) << c.value;
  }
}

TEST(ParseRetryAfter, SecondsOrADateFromNow) {
  // Sun, 06 Nov 1994 08:49:37 GMT
  const std::time_t now = 784111777;
  const struct {
    std::string value;
    std::optional<long> seconds;
  } cases[] = {
      {"1", 1},
      {" 120 ", 120},
      {"0", 0},
      {"Sun, 06 Nov 1994 08:50:07 GMT", 30},
      {"Sunday, 06-Nov-94 08:49:47 GMT", 10},
      {"Sun, 06 Nov 1994 08:00:00 GMT", 0},
      {"-5", std::nullopt},
      {"1.5", std::nullopt},
      {"soon", std::nullopt},
      {"", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseRetryAfter(c.value, now), c.seconds) << c.value;
  }
}

TEST(RedactCredentials, Table) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"GET / HTTP/1.1\r\nHost: a\r\n\r\n",
       "GET / HTTP/1.1\r\nHost: a\r\n\r\n"},
      {"GET / HTTP/1.1\r\nProxy-Authorization: Basic YWxpY2U6czNjcmV0\r\n"
       "Accept: */*\r\n",
       "GET / HTTP/1.1\r\nProxy-Authorization: [redacted]\r\nAccept: */*\r\n"},
      {"authorization: Bearer abc\n", "authorization: [redacted]\n"},
      {"AUTHORIZATION:x", "AUTHORIZATION: [redacted]"},
      {"X-Authorization-Hint: keep\r\n", "X-Authorization-Hint: keep\r\n"},
      {"Cookie: session=secret42\r\n", "Cookie: [redacted]\r\n"},
      {"set-cookie: id=7; Path=/\n", "set-cookie: [redacted]\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(RedactCredentials(c.in), c.out);
}

TEST(IsWebAddress, Table) {
  const struct {
    const char* url;
    // An address without a scheme passes, but "ftp.a.test/x" does not: libcurl guesses the
    // protocol from such a host name and would speak FTP. A scheme without a host is refused too.
    bool web;
  } cases[] = {
      {"http://a.test/b", true},
      {"HTTPS://a.test/", true},
      {"a.test/watch?v=1", true},
      {"file:///etc/passwd", false},
      {"FILE:///etc/passwd", false},
      {"ftp://a.test/x", false},
      {"ftp.a.test/x", false},
      {"gopher://a.test/", false},
      {"dict://a.test/", false},
      {"", false},
      {nullptr, false},
      {"http://", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsWebAddress(c.url), c.web) << (c.url ? c.url : "(null)");
  }
}

TEST(NamesPublicHost, Table) {
  const struct {
    const char* url;
    bool named;
  } cases[] = {
      {"https://www.example.com/watch?v=1", true},
      {"http://93.184.216.34/clip.mp4", true},
      {"http://[2001:db8::1]/clip.mp4", true},
      {"http://localhost/clip.mp4", false},
      {"http://LOCALHOST./clip.mp4", false},
      {"http://media.localhost/clip.mp4", false},
      {"http://127.0.0.1:8080/clip.mp4", false},
      {"http://127.12.0.9/clip.mp4", false},
      {"http://2130706433/clip.mp4", false},
      {"http://0x7f.1/clip.mp4", false},
      {"http://0.0.0.0/clip.mp4", false},
      {"http://10.1.2.3/clip.mp4", false},
      {"http://100.64.0.1/clip.mp4", false},
      {"http://100.128.0.1/clip.mp4", true},
      {"http://169.254.1.1/clip.mp4", false},
      {"http://172.16.0.1/clip.mp4", false},
      {"http://172.31.255.1/clip.mp4", false},
      {"http://172.32.0.1/clip.mp4", true},
      {"http://192.168.1.20/clip.mp4", false},
      {"http://224.0.0.1/clip.mp4", false},
      {"http://[::1]/clip.mp4", false},
      {"http://[::]/clip.mp4", false},
      {"http://[fd12:3456::1]/clip.mp4", false},
      {"http://[fe80::1]/clip.mp4", false},
      {"http://[::ffff:192.168.0.1]/clip.mp4", false},
      {"http://[::ffff:93.184.216.34]/clip.mp4", true},
      {"http://nas/clip.mp4", false},
      {"http://nas.local/clip.mp4", false},
      {"http://router.lan/clip.mp4", false},
      {"http://wiki.corp.internal/clip.mp4", false},
      {"http://box.home.arpa/clip.mp4", false},
      {"ftp://www.example.com/clip.mp4", false},
      {"www.example.com/clip.mp4", false},
      {nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamesPublicHost(c.url), c.named) << (c.url ? c.url : "(null)");
  }
}

TEST(WebAddressPartsOf, WritesTheHostInLowerCase) {
  const auto parts =
      WebAddressPartsOf("HTTPS://Media.Example.COM/A/Clip.MP4?Token=X");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->written, "https://media.example.com/A/Clip.MP4?Token=X");
  EXPECT_EQ(parts->host, "media.example.com");
  EXPECT_EQ(parts->path, "/A/Clip.MP4");
  EXPECT_EQ(parts->query, "Token=X");
  EXPECT_EQ(WebAddressPartsOf("http://[::1]:8080/")->host, "[::1]");
  EXPECT_EQ(WebAddressPartsOf("media.example.com/a")->written,
            "http://media.example.com/a");
  EXPECT_FALSE(WebAddressPartsOf("media.example.com/a", SchemeRule::kWritten));
  EXPECT_FALSE(WebAddressPartsOf("ftp://media.example.com/a"));
}

TEST(CarriesCredentials, Table) {
  EXPECT_TRUE(CarriesCredentials("https://me:secret@www.example.com/a.mp4"));
  EXPECT_TRUE(CarriesCredentials("https://me@www.example.com/a.mp4"));
  EXPECT_FALSE(CarriesCredentials("https://www.example.com/a.mp4?u=me"));
  EXPECT_FALSE(CarriesCredentials("not an address"));
}

TEST(NarrowPath, Table) {
  struct Case {
    std::wstring wide;
    // Empty where the text has no UTF-8 form, such as the lone surrogate 0xD800. U+1F600 is one
    // wchar_t on Linux and a surrogate pair on Windows, and both must give the same four bytes.
    std::optional<std::string> narrow;
  };
  std::vector<Case> cases = {
      {L"plain/name.mp4", "plain/name.mp4"},
      {L"Caf\u00e9", "Caf\xC3\xA9"},
      {L"\u65e5\u672c", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {L"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::wstring(1, static_cast<wchar_t>(0xD800)), std::nullopt},
  };
  // Beyond Unicode: only a 32-bit wchar_t (Linux) can hold it.
  if constexpr (sizeof(wchar_t) == 4) {
    // The last code point is 0x10FFFF, so this is the first value past it; a 16-bit wchar_t would
    // cut it to 0.
    cases.push_back(
        {std::wstring(1, static_cast<wchar_t>(0x110000)), std::nullopt});
  }
  for (const auto& c : cases) {
    EXPECT_EQ(platform::NarrowPath(c.wide.c_str()), c.narrow);
  }
  EXPECT_EQ(platform::NarrowPath(nullptr), std::nullopt);
}

}  // namespace
}  // namespace clipcore
