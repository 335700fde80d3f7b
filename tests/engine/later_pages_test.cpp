// Pages of the later form (the stream map as a JSON string in the player
// configuration), page titles, and addresses that answer with a file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine.h"
#include "fixture_server.h"

namespace {

using namespace clipcore;

// Holds owned copies of one list entry's strings, so a test can still compare them after the list
// itself has been freed.
struct Node {
  std::string url;
  std::string label;
  std::string extension;
  std::string title;
};

// Takes ownership of the list: it is copied in order and then freed, so a caller must not touch
// the pointer again. A null list gives an empty vector, which lets tests treat "nothing found" as
// a size of zero.
std::vector<Node> Nodes(VideoInfoNode* list) {
  std::vector<Node> nodes;
  for (VideoInfoNode* n = list; n != nullptr; n = n->next) {
    // A missing label or extension becomes "<null>", which keeps it distinct from an empty string
    // in the assertions. The address and title get no such check, so every node must carry both.
    nodes.push_back({n->url, n->label ? n->label : "<null>",
                     n->extension ? n->extension : "<null>", n->title});
  }
  // Must come after the loop, since the copies are read from these nodes. No service is needed to
  // free a list, hence the null first argument.
  FreeVideoInfo(nullptr, list);
  return nodes;
}

// A later page: a title element over several lines and the map, its
// fields joined by the JSON escape of "&", inside the player's arguments.
std::string LaterPage(const std::string& title,
                      const std::vector<std::string>& entries) {
  std::string map;
  for (const std::string& entry : entries) {
    // The comma goes before every entry but the first; no entries at all leave the map an empty
    // string.
    map += (map.empty() ? "" : ",") + entry;
  }
  // The title is padded with line breaks and a site suffix that the expected titles lack, so each
  // test using it also checks that both are removed. The format list names a size for itag 22
  // only.
  return "<html><head>\n<title>\n  " + title +
         " - YouTube\n</title>\n</head><body><script>var ytplayer = "
         "{\"args\": {\"fmt_list\": \"22\\/1280x720\", "
         "\"url_encoded_fmt_stream_map\": \"" +
         map + "\", \"length_seconds\": \"214\"}};</script></body></html>";
}

// The address has its own "&" and an escaped slash. Decoding it once too often would turn "%2F"
// into "/" and fail the comparison.
const std::string kAddress = "http://media.test/vp?id=1&x=%2F";
// Escaped so that the "&" and "=" inside the address are not taken for field separators of the
// entry.
const std::string kEscaped = fixture::Escape(kAddress);

TEST(LaterPage, Entries) {
  const auto nodes = Nodes(AnalyzePage(LaterPage(
      "Clip",
      {
          "url=" + kEscaped + "\\u0026itag=22\\u0026sig=ABC",
          // The signature already in the address: nothing is appended.
          "url=" + fixture::Escape(kAddress + "&signature=XYZ") +
              "\\u0026itag=18\\u0026quality=medium",
          // No address at all, and one whose signature needs the
          // player script: both left out.
          "itag=43\\u0026quality=medium",
          "url=" + kEscaped + "\\u0026s=0A1B.2C\\u0026itag=18",
          "url=u\\u0026itag=160\\u0026quality=small\\u0026type=video%2Fwebm%"
          "3B+codecs%3D%22vp8%22",
          "url=http:\\/\\/media.test\\/flv\\u0026itag=5",
      })));
  // Six entries go in and the third and fourth are dropped, so nodes 2 and 3 are the fifth and
  // sixth entries.
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[0].url, kAddress + "&signature=ABC");
  EXPECT_EQ(nodes[0].label, "1280x720 mp4");
  EXPECT_EQ(nodes[1].url, kAddress + "&signature=XYZ");
  // Itag 18 is absent from the page's format list, so this size cannot have come from the page.
  EXPECT_EQ(nodes[1].label, "640x360 mp4");
  EXPECT_EQ(nodes[2].url, "u");
  // With no size known for itag 160, the label is built from the entry's quality and the container
  // named in its escaped type.
  EXPECT_EQ(nodes[2].label, "small (webm)");
  EXPECT_EQ(nodes[2].extension, ".webm");
  EXPECT_EQ(nodes[3].url, "http://media.test/flv");
  EXPECT_EQ(nodes[3].extension, ".flv");
  for (const Node& node : nodes) EXPECT_EQ(node.title, "Clip");
}

TEST(LaterPage, NoStreams) {
  for (const std::string& page : {
           LaterPage("T", {}),
           LaterPage("T", {"itag=18\\u0026quality=medium"}),
           LaterPage("T", {"url=a\\u0026s=X\\u0026itag=18"}),
           // Not a JSON string: an escape that JSON does not know.
           LaterPage("T", {"url=a\\qitag=18"}),
       }) {
    // The result is a null pointer rather than an empty list, even when the map is present but
    // yields no usable entry.
    EXPECT_EQ(AnalyzePage(page), nullptr) << page;
  }
}

TEST(LaterPage, TheOriginalFormComesFirst) {
  const std::string page =
      "<title>Original - YouTube</title>flashvars=\""
      "url_encoded_fmt_stream_map=url%3Doriginal%26itag%3D18\\u0026amp;\"" +
      LaterPage("Later", {"url=later\\u0026itag=22"});
  const auto nodes = Nodes(AnalyzePage(page));
  ASSERT_EQ(nodes.size(), 1u);
  // The original form appends the signature field even when the entry has none; the later form
  // leaves such an address as it is.
  EXPECT_EQ(nodes[0].url, "original&signature=");
  EXPECT_EQ(nodes[0].title, "Original");
}

TEST(LaterPage, Titles) {
  const struct {
    std::string title, expected;
  } cases[] = {
      {"Chessboxin&#39;", "Chessboxin'"},
      {"Tom &amp;\n   Jerry", "Tom & Jerry"},
      {"&quot;quoted&quot; &lt;b&gt;", "\"quoted\" <b>"},
      {"&#x263A; &#9731; &#X1F600;",
       "\xE2\x98\xBA \xE2\x98\x83 \xF0\x9F\x98\x80"},
      {"&unknown; &#; &#xZZ; & alone", "&unknown; &#; &#xZZ; & alone"},
      {"&#0; &#xD800;", "\xEF\xBF\xBD \xEF\xBF\xBD"},
      {"\xE6\x97\xA5\xE6\x9C\xAC\t\t\xE8\xAA\x9E",
       "\xE6\x97\xA5\xE6\x9C\xAC \xE8\xAA\x9E"},
  };
  // Each title passes through the whole page analysis. Known entities are decoded and runs of
  // white space shrink to one space, while malformed or unknown entities stay as written. Code
  // points 0 and D800, which are not valid characters, become U+FFFD.
  for (const auto& c : cases) {
    const auto nodes =
        Nodes(AnalyzePage(LaterPage(c.title, {"url=u\\u0026itag=18"})));
    ASSERT_EQ(nodes.size(), 1u) << c.title;
    EXPECT_EQ(nodes[0].title, c.expected) << c.title;
  }
  EXPECT_EQ(CleanPageTitle("  a \r\n b  "), "a b");
  EXPECT_EQ(CleanPageTitle(""), "");
}

TEST(DirectFile, FileAnswers) {
  const struct {
    long status;
    std::string type, disposition;
    bool file;
  } cases[] = {
      {200, "video/mp4", "", true},
      {206, "audio/mpeg", "", true},
      {200, "application/octet-stream", "", true},
      {200, "text/html; charset=utf-8", "", false},
      {200, "text/plain", "attachment; filename=\"a.mp4\"", true},
      {200, "text/html", "inline", false},
      {404, "video/mp4", "", false},
      {302, "video/mp4", "", false},
  };
  // A success status is required first; then either an attachment disposition or a type other than
  // HTML makes it a file, so "text/plain" counts here only through its attachment.
  for (const auto& c : cases) {
    EXPECT_EQ(IsFileAnswer(c.status, c.type, c.disposition), c.file)
        << c.status << " " << c.type << " " << c.disposition;
  }
}

TEST(DirectFile, DispositionFileNames) {
  const struct {
    std::string value, name;
  } cases[] = {
      {"attachment; filename=\"clip one.mp4\"", "clip one.mp4"},
      {"attachment; filename=plain.webm", "plain.webm"},
      {"attachment; filename=\"a\\\"b;c.mp4\"", "a\"b;c.mp4"},
      {"attachment; filename=\"x.mp4\"; filename*=UTF-8''Caf%C3%A9%20clip.mp4",
       "Caf\xC3\xA9 clip.mp4"},
      {"attachment; filename*=iso-8859-1'en'caf%E9.mp3", "caf\xC3\xA9.mp3"},
      {"attachment; filename=\"../../etc/passwd\"", "passwd"},
      {"attachment; filename=\"C:\\\\x\\\\y.mp4\"", "y.mp4"},
      {"inline", ""},
      {"", ""},
  };
  // The extended "filename*" wins over the plain name and is converted to UTF-8: Latin-1 "%E9"
  // becomes the bytes C3 A9. Only the part after the last slash or backslash survives, so a header
  // cannot choose a directory.
  for (const auto& c : cases) {
    EXPECT_EQ(DispositionFileName(c.value), c.name) << c.value;
  }
}

TEST(DirectFile, Nodes) {
  const struct {
    std::string url;
    DirectFile file;
    std::string title, label, extension;
  } cases[] = {
      {"http://h.test/media/clip.mp4?token=1",
       {"video/mp4", "", ""},
       "clip",
       "mp4 file",
       ".mp4"},
      {"http://h.test/get?id=3",
       {"video/webm", "My film.webm", ""},
       "My film",
       "webm file",
       ".webm"},
      {"http://h.test/a%20b",
       {"audio/mpeg", "", ""},
       "a b",
       "mp3 file",
       ".mp3"},
      {"http://h.test/",
       {"application/octet-stream", "", ""},
       "download",
       "file",
       ""},
      {"http://h.test/archive.tar.gz",
       {"application/octet-stream", "", ""},
       "archive.tar",
       "gz file",
       ".gz"},
  };
  // The name comes from the header if given, else from the last path segment without its query,
  // else it is "download". Only the last dot splits it: "archive.tar.gz" gives "archive.tar" and
  // ".gz". Without an extension in the name, the media type supplies one, if it is specific
  // enough.
  for (const auto& c : cases) {
    const auto nodes = Nodes(DirectFileNode(c.url, c.file));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].url, c.url);
    EXPECT_EQ(nodes[0].title, c.title) << c.url;
    EXPECT_EQ(nodes[0].label, c.label) << c.url;
    EXPECT_EQ(nodes[0].extension, c.extension) << c.url;
  }
}

TEST(DirectFile, AnAddressThatAnswersWithAFile) {
  fixture::Server server;
  server.AddFile("/media/clip.mp4", fixture::MakeContent(4 << 20, 5),
                 "video/mp4");
  server.AddFile("/get", fixture::MakeContent(1000, 6));
  server.SetFileHeader("/get", "Content-Disposition",
                       "attachment; filename*=UTF-8''Caf%C3%A9.webm");
  server.AddFile("/page", "<html><title>x</title></html>", "text/html");
  // A sign-in page sent as a video is a page, for yt-dlp to read.
  server.AddFile("/expired.mp4",
                 "\n<!DOCTYPE html><html><title>Sign in</title>", "video/mp4");

  ClipcoreService* service = CreateClipcoreService();
  ASSERT_NE(service, nullptr);
  auto analyze = [service](const std::string& url) {
    return Nodes(
        service->GetVideoInfo(service, url.c_str(), nullptr, nullptr, nullptr));
  };
  const auto clip = analyze(server.BaseUrl() + "/media/clip.mp4");
  ASSERT_EQ(clip.size(), 1u);
  EXPECT_EQ(clip[0].url, server.BaseUrl() + "/media/clip.mp4");
  EXPECT_EQ(clip[0].title, "clip");
  EXPECT_EQ(clip[0].label, "mp4 file");
  const auto named = analyze(server.BaseUrl() + "/get?id=3");
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].title, "Caf\xC3\xA9");
  EXPECT_EQ(named[0].extension, ".webm");
  const auto redirected = analyze(
      server.BaseUrl() + "/redirect?to=" + fixture::Escape("/media/clip.mp4"));
  ASSERT_EQ(redirected.size(), 1u);
  EXPECT_EQ(redirected[0].title, "clip");
  EXPECT_TRUE(analyze(server.BaseUrl() + "/page").empty());
  EXPECT_TRUE(analyze(server.BaseUrl() + "/expired.mp4").empty());
  EXPECT_TRUE(analyze(server.BaseUrl() + "/media/missing.mp4").empty());
  FreeClipcoreService(service);
}

}  // namespace
