// Transfers through a real proxy: Debian's tinyproxy on 127.0.0.1 with
// basic authentication, in front of the fixture service.
#include <gtest/gtest.h>

#include <chrono>

#include "engine.h"
#include "fixture_server.h"
#include "temp_dir.h"
#include "test_helpers.h"
#include "tinyproxy.h"

namespace {

using enginetest::StderrCapture;
using enginetest::WidePath;
using testsupport::ReadFile;
using testsupport::Tinyproxy;

// Runs analyses and downloads through a live tinyproxy and judges them by their result and by the
// logs on both sides. Proxy builds the settings from buffers that the fixture keeps, and
// AnalyseThrough and DownloadThrough hand them to the service. The proxy's log then tells whether
// a request took that way, and the fixture server's list tells what reached the origin. Tests that
// expect an unanswered handshake shorten the time-outs first, since they wait until the connect
// time-out ends it.
class ProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Tinyproxy::Available()) << "tinyproxy is not installed";
    ASSERT_TRUE(proxy_.Running());
    service_ = CreateClipcoreService();
    content_ =
        std::make_shared<const std::string>(fixture::MakeContent(120000, 5));
    fixture::Video video;
    video.id = "px1";
    video.title = "Through the proxy";
    video.streams = {{18, "medium", "mp4", content_}};
    server_.AddVideo(video);
    port_ = proxy_.Port();
  }
  void TearDown() override { FreeClipcoreService(service_); }

  // The result points into host_, port_, user_ and password_ and owns nothing. A further call
  // replaces password_, so only the ProxyInfo of the latest call may be used, and not beyond the
  // fixture's life.
  ProxyInfo Proxy(int type, const char* password) {
    password_ = password;
    return ProxyInfo{type, host_, port_.data(), user_, password_.data()};
  }

  // The number of stream nodes that an analysis through proxy finds.
  int AnalyseThrough(const ProxyInfo& proxy) {
    VideoInfoNode* list = service_->GetVideoInfo(
        service_, server_.WatchUrl("px1").c_str(), &proxy, nullptr, nullptr);
    int nodes = 0;
    for (VideoInfoNode* n = list; n != nullptr; n = n->next) ++nodes;
    // A failed analysis gives a null list: the loop above counts 0 and FreeVideoInfo accepts the
    // null.
    service_->FreeVideoInfo(service_, list);
    return nodes;
  }

  // DOWNLOAD_RAN is expected even when the proxy refuses or never answers, so callers tell success
  // from failure by the returned text, which is empty when nothing was written.
  std::string DownloadThrough(const ProxyInfo& proxy) {
    const std::string url = server_.StreamUrl("px1", 18) + "&signature=SIG0123";
    const std::wstring path = WidePath(dir_.Path(), L"out.mp4");
    EXPECT_EQ(service_->DownloadFile(service_, url.c_str(), path.c_str(), 0,
                                     &proxy, nullptr, nullptr),
              DOWNLOAD_RAN);
    return ReadFile(dir_ / "out.mp4");
  }

  Tinyproxy proxy_;
  fixture::Server server_;
  testsupport::TempDir dir_;
  ClipcoreService* service_ = nullptr;
  std::shared_ptr<const std::string> content_;
  char host_[16] = "127.0.0.1";
  char user_[16] = "alice";
  std::string port_;
  std::string password_;
};

TEST_F(ProxyTest, RightPasswordPassesAndTheProxySeesTheRequests) {
  const ProxyInfo proxy = Proxy(0, Tinyproxy::kPassword);
  EXPECT_EQ(AnalyseThrough(proxy), 1);
  EXPECT_EQ(DownloadThrough(proxy), *content_);
  const std::string log = proxy_.Log();
  const std::string origin = "127.0.0.1:" + std::to_string(server_.Port());
  // An HTTP client puts the full address into the request line only when it talks to a proxy; a
  // direct request would read "GET /watch".
  EXPECT_NE(log.find("GET http://" + origin + "/watch?v=px1"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("GET http://" + origin + "/videoplayback"),
            std::string::npos)
      << log;
}

TEST_F(ProxyTest, WrongPasswordFailsAndWritesNothing) {
  const ProxyInfo proxy = Proxy(0, "wrong");
  EXPECT_EQ(AnalyseThrough(proxy), 0);
  EXPECT_EQ(DownloadThrough(proxy), "");
  // The proxy turns the requests away itself, so none may reach the origin.
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(ProxyTest, ProxyKinds) {
  // The number 99 names no known kind and is expected to act as a plain HTTP proxy, with the GET
  // line that goes with it, rather than to fail.
  const struct {
    int type;
    bool passes;
    // Null for the kinds that cannot pass, whose log is not searched.
    const char* logged;
  } cases[] = {
      {PROXY_HTTP_TUNNEL, true, "CONNECT 127.0.0.1:"},
      {PROXY_HTTP_1_0, true, "GET http://127.0.0.1:"},
      {99, true, "GET http://127.0.0.1:"},
      {PROXY_SOCKS5, false, nullptr},  // tinyproxy speaks no SOCKS
      {PROXY_SOCKS4A, false, nullptr},
  };
  // The SOCKS greetings go unanswered until the connect time-out.
  enginetest::ScopedTimeouts shortTimeouts(2);
  for (const auto& c : cases) {
    EXPECT_EQ(AnalyseThrough(Proxy(c.type, Tinyproxy::kPassword)),
              c.passes ? 1 : 0)
        << "type " << c.type;
    if (c.logged != nullptr) {
      EXPECT_NE(proxy_.Log().find(c.logged), std::string::npos)
          << "type " << c.type;
    }
  }
}

TEST_F(ProxyTest, UnansweredProxyHandshakeEndsAtTheConnectTimeout) {
  enginetest::ScopedTimeouts shortTimeouts(2);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(DownloadThrough(Proxy(PROXY_SOCKS5, Tinyproxy::kPassword)), "");
  // The time-out is two seconds; the bound of ten leaves room for a slow machine, while a
  // handshake that the time-out did not cover would run past it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(ProxyTest, EmptyHostGoesDirect) {
  ProxyInfo proxy = Proxy(1, Tinyproxy::kPassword);
  char empty[] = "";
  // Only the host is blanked; the port, user and password stay set, so the host alone must be
  // enough to turn the proxy off.
  proxy.host = empty;
  EXPECT_EQ(AnalyseThrough(proxy), 1);
  EXPECT_EQ(proxy_.Log().find("/watch?v=px1"), std::string::npos);
}

TEST_F(ProxyTest, TraceNeverShowsTheProxyPassword) {
  const ProxyInfo proxy = Proxy(0, Tinyproxy::kPassword);
  std::string trace;
  {
    StderrCapture capture;
    EXPECT_EQ(DownloadThrough(proxy), *content_);
    trace = capture.Finish();
  }
  // The redacted header has to be there: it proves that the trace covers the request to the proxy,
  // without which the two absences below would show nothing.
  EXPECT_NE(trace.find("Proxy-Authorization: [redacted]"), std::string::npos)
      << trace;
  EXPECT_EQ(trace.find("YWxpY2U6czNjcmV0"), std::string::npos) << trace;
  EXPECT_EQ(trace.find(Tinyproxy::kPassword), std::string::npos) << trace;
}

}  // namespace

namespace {

// Every connection of a file in ranges goes through the proxy.
TEST_F(ProxyTest, EveryConnectionOfAFileGoesThroughTheProxy) {
  const std::string content = fixture::MakeContent(6 * 1024 * 1024, 6);
  server_.AddFile("/files/big.bin", content);
  fixture::Faults paced;
  // Slow enough that the file is worth splitting (three seconds on one).
  paced.bytesPerSecond = 2 * 1000 * 1000;
  server_.SetFileFaults("/files/big.bin", paced);
  const ProxyInfo proxy = Proxy(0, Tinyproxy::kPassword);
  const std::string url = server_.BaseUrl() + "/files/big.bin";
  const std::wstring path = WidePath(dir_.Path(), L"big.bin");
  TransferOutcome outcome{};
  EXPECT_EQ(
      service_->DownloadFileReporting(service_, url.c_str(), path.c_str(), 0,
                                      &proxy, nullptr, nullptr, &outcome),
      DOWNLOAD_RAN);
  EXPECT_EQ(outcome.kind, TRANSFER_FINISHED) << outcome.cause;
  EXPECT_TRUE(ReadFile(dir_ / "big.bin") == content);
  int ranged = 0;
  for (const fixture::SeenRequest& request : server_.Requests()) {
    ranged += request.path == "/files/big.bin" && !request.range.empty();
  }
  // With the first request, which carries no Range, three ranged ones make at least four requests
  // for the file.
  EXPECT_GE(ranged, 3);
  const std::string log = proxy_.Log();
  const std::string asked = "GET " + url;
  int proxied = 0;
  for (size_t at = log.find(asked); at != std::string::npos;
       at = log.find(asked, at + 1)) {
    ++proxied;
  }
  // The origin's count must match the proxy's: three ranged requests there mean four GET lines
  // here, the extra one for the first request without a Range. A connection that went round the
  // proxy would be missing from this log.
  EXPECT_EQ(proxied, ranged + 1) << log;
}

}  // namespace
