// DownloadFile end to end against the fixture service on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <tuple>

#include "engine.h"
#include "fixture_server.h"
#include "loopback.h"
#include "temp_dir.h"
#include "test_helpers.h"

namespace {

using enginetest::ProgressCall;
using enginetest::ProgressLog;
using enginetest::StderrCapture;
using enginetest::WidePath;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Three things hang on this size: resume tests need partial files shorter than it, the fault that
// drops the connection after 100000 bytes must strike before the end, and the timed tests divide
// it by a rate. One test also spells it out as the text "bytes=300000-", so a new value has to be
// changed there too.
constexpr size_t kSize = 300000;

// Googletest builds a new fixture object for each test, so a test starts with its own server,
// request log, empty folder and service. A test that counts requests therefore sees just those it
// caused itself.
class DownloadTest : public ::testing::Test {
 protected:
  // A failed ASSERT in here makes googletest skip the test body, so the tests can use service_
  // without checking it again.
  void SetUp() override {
    service_ = CreateClipcoreService();
    ASSERT_NE(service_, nullptr);
    // The server and the tests share one constant buffer, so what is served and what is compared
    // cannot drift apart.
    content_ =
        std::make_shared<const std::string>(fixture::MakeContent(kSize, 7));
    fixture::Video video;
    video.id = "vid";
    video.title = "T";
    // The id "vid" and the number 18 must match the ones in Url(), which asks for this very
    // stream.
    video.streams = {{18, "medium", "mp4", content_}};
    server_.AddVideo(video);
  }
  // Googletest runs this even after an ASSERT has ended the test body early, so the service is
  // released on that path too.
  void TearDown() override { FreeClipcoreService(service_); }

  // The signature is added with "&", so this relies on StreamUrl returning an address that already
  // has a query. WrongSignatureIsAnErrorNotContent builds the same address with another signature
  // and gets an error instead of the content.
  std::string Url(const fixture::Faults& faults = {}) const {
    return server_.StreamUrl("vid", 18, faults) + "&signature=SIG0123";
  }
  fs::path File() const { return dir_ / "out.mp4"; }
  // Names the same file as File(), in the wide form the engine takes. File() is for looking at the
  // result, so the name has to be changed in both.
  std::wstring WideFile() const { return WidePath(dir_.Path(), L"out.mp4"); }

  // Runs one transfer and gives back the engine's return code. DOWNLOAD_RAN does not mean success:
  // it also comes back after an abort, an HTTP error or a dropped connection, so the tests look at
  // the file as well. A resume of 1 continues an existing file and 0 replaces it; an empty path
  // stands for WideFile().
  int Download(const std::string& url, int resume, ProgressLog* log = nullptr,
               const std::wstring& path = L"") {
    // The string needs a name here because c_str() points into it and must stay valid for the
    // whole call.
    const std::wstring target = path.empty() ? WideFile() : path;
    return service_->DownloadFile(service_, url.c_str(), target.c_str(), resume,
                                  nullptr, log,
                                  log ? ProgressLog::Callback : nullptr);
  }

  // Picks the stream requests out of the server's log in the order they arrived, so that a visit
  // to /redirect, for example, is not counted. The result is a copy: call it again after another
  // download to see the new requests.
  std::vector<fixture::SeenRequest> StreamRequests() const {
    std::vector<fixture::SeenRequest> streams;
    for (const auto& request : server_.Requests()) {
      if (request.path == "/videoplayback") streams.push_back(request);
    }
    return streams;
  }

  const std::string& Content() const { return *content_; }

  // TearDown frees the service before these members are destroyed, so the server and the folder
  // outlive it.
  fixture::Server server_;
  testsupport::TempDir dir_;
  ClipcoreService* service_ = nullptr;
  std::shared_ptr<const std::string> content_;
};

// Resume is asked for, but there is no file yet, so the request must go out without a range.
TEST_F(DownloadTest, FreshDownloadIsByteIdenticalAndReportsPlainCounts) {
  ProgressLog log;
  EXPECT_EQ(Download(Url(), 1, &log), DOWNLOAD_RAN);
  EXPECT_EQ(ReadFile(File()), Content());
  ASSERT_EQ(StreamRequests().size(), 1u);
  EXPECT_EQ(StreamRequests()[0].range, "");
  const auto calls = log.Calls();
  ASSERT_FALSE(calls.empty());
  for (const ProgressCall& call : calls) {
    // A total of 0 means that the size is not known yet. Once it is known it has to be the whole
    // size.
    EXPECT_TRUE(call.total == 0 || call.total == kSize) << call.total;
    EXPECT_LE(call.downloaded, kSize);
  }
  EXPECT_EQ(calls.back().downloaded, kSize);
  EXPECT_EQ(calls.back().total, kSize);
}

// Byte positions count from 0, so a file of 1000 bytes holds 0 to 999 and the request starts at
// 1000. The progress counts include what was already on disk: they start at 1000 or more and end
// at 300000, not at the 299000 bytes transferred.
TEST_F(DownloadTest, ResumeContinuesFromTheFileSize) {
  WriteFile(File(), Content().substr(0, 1000));
  ProgressLog log;
  EXPECT_EQ(Download(Url(), 1, &log), DOWNLOAD_RAN);
  EXPECT_EQ(ReadFile(File()), Content());
  ASSERT_EQ(StreamRequests().size(), 1u);
  EXPECT_EQ(StreamRequests()[0].range, "bytes=1000-");
  const auto calls = log.Calls();
  ASSERT_FALSE(calls.empty());
  for (const ProgressCall& call : calls) {
    EXPECT_GE(call.downloaded, 1000);
    EXPECT_TRUE(call.total == 0 || call.total == kSize) << call.total;
  }
  EXPECT_EQ(calls.back().downloaded, kSize);
}

// The old file is not empty, so with resume 1 its length would have become the start of a range.
// With 0 the request carries no range and none of the old bytes remain.
TEST_F(DownloadTest, ResumeZeroReplacesAnExistingFile) {
  WriteFile(File(), "old content that must go");
  EXPECT_EQ(Download(Url(), 0), DOWNLOAD_RAN);
  EXPECT_EQ(ReadFile(File()), Content());
  EXPECT_EQ(StreamRequests().at(0).range, "");
}

// Nothing to continue: the file is fetched as a fresh one.
TEST_F(DownloadTest, EmptyExistingFileIsFetchedAfresh) {
  WriteFile(File(), "");
  EXPECT_EQ(Download(Url(), 1), DOWNLOAD_RAN);
  EXPECT_EQ(ReadFile(File()), Content());
  // The range must be absent altogether; a length of 0 is not turned into "bytes=0-".
  EXPECT_EQ(StreamRequests().at(0).range, "");
}

// Stopped after its last byte but before its record went: the server has
// nothing more to give (416), and the file is whole.
TEST_F(DownloadTest, AWholeFileWithItsRecordLeftIsFinished) {
  WriteFile(File(), Content());
  clipcore::WriteResumeRecord(WideFile().c_str(),
                              {Url(), kSize, "", "", std::nullopt});
  // DownloadFile returns just the code, so the reporting call is used here to tell a finished
  // transfer from a failed one.
  TransferOutcome outcome{};
  EXPECT_EQ(service_->DownloadFileReporting(service_, Url().c_str(),
                                            WideFile().c_str(), 1, nullptr,
                                            nullptr, nullptr, &outcome),
            DOWNLOAD_RAN);
  EXPECT_EQ(outcome.kind, TRANSFER_FINISHED) << outcome.cause;
  EXPECT_EQ(ReadFile(File()), Content());
  // The resume record lies beside the file under the same name with ".ctl" added. It has to go
  // once the file is known to be whole.
  EXPECT_FALSE(fs::exists(File().string() + ".ctl"));
}

// The output file is opened before anything is sent. When that fails, the server sees no request,
// the callback is not called and the return code itself tells of the error.
TEST_F(DownloadTest, MissingFolderGivesFileErrorWithoutTransfer) {
  ProgressLog log;
  const std::wstring path = WidePath(dir_.Path(), L"no/such/folder/x.mp4");
  EXPECT_EQ(Download(Url(), 1, &log, path), DOWNLOAD_FILE_ERROR);
  EXPECT_TRUE(StreamRequests().empty());
  EXPECT_TRUE(log.Calls().empty());
}

// The expected name is written out as UTF-8 bytes, so the check does not lean on the engine's own
// conversion. For example, U+00E9 takes the two bytes C3 A9 and U+65E5 the three bytes E6 97 A5.
TEST_F(DownloadTest, WideFileNameBecomesUtf8) {
  const std::wstring name = L"Caf\u00e9 \u65e5\u672c\u8a9e.mp4";
  EXPECT_EQ(Download(Url(), 1, nullptr, WidePath(dir_.Path(), name)),
            DOWNLOAD_RAN);
  EXPECT_EQ(
      ReadFile(dir_ / "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.mp4"),
      Content());
}

TEST_F(DownloadTest, AbortKeepsThePartialFileForALaterResume) {
  fixture::Faults slow;
  // At this rate the whole file would take about 1.5 seconds, which leaves time for the abort to
  // arrive while most of the body is still to come.
  slow.bytesPerSecond = 200000;
  ProgressLog abortAfterData([](size_t, const ProgressCall& call) {
    return call.downloaded > 20000 ? PROGRESS_ABORT : PROGRESS_CONTINUE;
  });
  EXPECT_EQ(Download(Url(slow), 1, &abortAfterData), DOWNLOAD_RAN);
  const auto partial = ReadFile(File());
  EXPECT_GT(partial.size(), 20000u);
  EXPECT_LT(partial.size(), kSize);
  EXPECT_EQ(partial, Content().substr(0, partial.size()));
  // The last reported count equals the size on disk, so nothing was written after the callback
  // asked for the abort.
  EXPECT_EQ(abortAfterData.Calls().back().downloaded, partial.size());

  // The second transfer runs without the slow fault and picks up the partial file. The comparison
  // with the full content would show a gap or a repeated piece at the seam.
  EXPECT_EQ(Download(Url(), 1), DOWNLOAD_RAN);
  EXPECT_EQ(ReadFile(File()), Content());
}

TEST_F(DownloadTest, AbortOnTheFirstCallEndsTheTransfer) {
  ProgressLog abortAtOnce(
      [](size_t, const ProgressCall&) { return PROGRESS_ABORT; });
  EXPECT_EQ(Download(Url(), 1, &abortAtOnce), DOWNLOAD_RAN);
  // Once the callback has answered with an abort it must not be called again.
  EXPECT_EQ(abortAtOnce.Calls().size(), 1u);
  EXPECT_LT(ReadFile(File()).size(), kSize);
}

// A speed limit holds a transfer back (from a server that would send the
// whole file at once), the file still ends whole, and an abort asked while
// the body waits for its time is heard within a step of the wait.
TEST_F(DownloadTest, ASpeedLimitHoldsTheTransferBackAndHearsAnAbort) {
  // At 100000 bytes a second, 300000 bytes take about 3 seconds. The test asks for at least 2,
  // which leaves room for a first burst and for coarse timing.
  service_->SetTransferSpeedLimit(service_, 100000);
  const auto start = Clock::now();
  EXPECT_EQ(Download(Url(), 0), DOWNLOAD_RAN);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(2000));
  EXPECT_EQ(ReadFile(File()), Content());

  ProgressLog abortAfterData([](size_t, const ProgressCall& call) {
    return call.downloaded > 0 ? PROGRESS_ABORT : PROGRESS_CONTINUE;
  });
  const auto aborted = Clock::now();
  // Resume is 0 because the file is already whole from the first part; the transfer has to start
  // over for there to be something to abort. Left to run, it would again need about 3 seconds, so
  // ending within 2 shows that the abort cut it short.
  EXPECT_EQ(Download(Url(), 0, &abortAfterData), DOWNLOAD_RAN);
  EXPECT_LT(Clock::now() - aborted, std::chrono::milliseconds(2000));
  EXPECT_LT(ReadFile(File()).size(), kSize);
  service_->SetTransferSpeedLimit(service_, 0);
}

TEST_F(DownloadTest, PauseAndResumeKeepTheConnectionAndLeaveNoGap) {
  fixture::Faults slow;
  slow.bytesPerSecond = 600000;
  // The callback below holds these by reference and steps through three stages: it pauses once
  // past 50000 bytes, lets one further call go by, and asks to resume on the second.
  size_t pausedCalls = 0;
  double pausedAt = -1;
  ProgressLog log([&](size_t, const ProgressCall& call) {
    if (pausedAt < 0 && call.downloaded > 50000) {
      pausedAt = call.downloaded;
      return PROGRESS_PAUSE;
    }
    // This branch is reached only if the engine goes on calling during the pause, and it must,
    // since the answer to such a call is the way to ask for resuming. The bound of 2 makes sure
    // that PROGRESS_RESUME is given once.
    if (pausedAt >= 0 && pausedCalls < 2) {
      ++pausedCalls;
      return pausedCalls == 2 ? PROGRESS_RESUME : PROGRESS_CONTINUE;
    }
    return PROGRESS_CONTINUE;
  });
  EXPECT_EQ(Download(Url(slow), 1, &log), DOWNLOAD_RAN);
  EXPECT_EQ(pausedCalls, 2u);
  EXPECT_EQ(ReadFile(File()), Content());
  // A single request shows that the pause held the connection open instead of closing it and
  // continuing with a range.
  EXPECT_EQ(StreamRequests().size(), 1u);
}

// How each transfer ended, as the reporting slot tells it: the kind, the
// server's status and a cause that names what failed.
TEST_F(DownloadTest, TheOutcomeTellsHowTheTransferEnded) {
  fixture::Faults missing;
  missing.status = 404;
  fixture::Faults cut;
  cut.dropAfterBytes = 1000;
  fixture::Faults slow;
  slow.bytesPerSecond = 200000;
  // Nothing listens on a port that was just found free, so the connection is refused and no HTTP
  // status ever arrives, which is why that case expects 0.
  const std::string closed =
      "http://127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort()) +
      "/x";
  // An empty path stands for the usual file. The cause is a fragment to be found in the engine's
  // text, except that an empty one demands an empty text. Most failures still return DOWNLOAD_RAN;
  // the case whose file cannot be opened returns DOWNLOAD_FILE_ERROR.
  const struct {
    const char* what;
    std::string url;
    bool stop;
    std::wstring path;
    int result;
    int kind;
    int status;
    const char* cause;
  } cases[] = {
      {"whole file", Url(), false, L"", DOWNLOAD_RAN, TRANSFER_FINISHED, 200,
       ""},
      {"not found", Url(missing), false, L"", DOWNLOAD_RAN, TRANSFER_FAILED,
       404, "the server answered HTTP 404"},
      {"connection cut", Url(cut), false, L"", DOWNLOAD_RAN, TRANSFER_FAILED,
       200, "transfer closed"},
      {"no server", closed, false, L"", DOWNLOAD_RAN, TRANSFER_FAILED, 0,
       "Failed to connect"},
      {"stopped by the caller", Url(slow), true, L"", DOWNLOAD_RAN,
       TRANSFER_STOPPED, 200, ""},
      {"no web address", "file:///etc/hostname", false, L"", DOWNLOAD_RAN,
       TRANSFER_FAILED, 0, "not a web address"},
      {"no folder", Url(), false, WidePath(dir_.Path(), L"no/such/x.mp4"),
       DOWNLOAD_FILE_ERROR, TRANSFER_FAILED, 0, "the file cannot be opened"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case asks for resume, so a file left by the case before would turn this one into a
    // range request. The cut connection, for instance, leaves data behind that the next case must
    // not continue.
    fs::remove(File());
    ProgressLog log([&c](size_t, const ProgressCall& call) {
      return c.stop && call.downloaded > 20000 ? PROGRESS_ABORT
                                               : PROGRESS_CONTINUE;
    });
    const std::wstring target = c.path.empty() ? WideFile() : c.path;
    TransferOutcome outcome;
    // The struct is filled with junk so that the engine has to set each field checked below. Had
    // it been zeroed, an expected status of 0 or an empty cause would pass even if the field were
    // never written.
    std::memset(&outcome, 0x55, sizeof outcome);
    EXPECT_EQ(service_->DownloadFileReporting(service_, c.url.c_str(),
                                              target.c_str(), 1, nullptr, &log,
                                              ProgressLog::Callback, &outcome),
              c.result);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.httpStatus, c.status);
    const std::string cause = outcome.cause;
    // find("") succeeds in any string, so an expected empty cause needs an exact comparison of its
    // own.
    if (c.cause[0] == '\0') {
      EXPECT_EQ(cause, "");
    } else {
      EXPECT_NE(cause.find(c.cause), std::string::npos) << cause;
    }
  }
}

#ifdef __linux__
// A full disk is named, not taken for a network failure; the test writes
// to the device that is always full.
TEST_F(DownloadTest, AFullDiskIsNamedInTheOutcome) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TransferOutcome outcome{};
  // The device opens without trouble and fails on writing, so the call returns DOWNLOAD_RAN, not
  // DOWNLOAD_FILE_ERROR, and the outcome alone carries the failure.
  EXPECT_EQ(
      service_->DownloadFileReporting(service_, Url().c_str(), L"/dev/full", 1,
                                      nullptr, nullptr, nullptr, &outcome),
      DOWNLOAD_RAN);
  EXPECT_EQ(outcome.kind, TRANSFER_DISK_FULL);
  EXPECT_STREQ(outcome.cause, "the disk is full");
}
#endif

// Where media is expected, a web page never reaches the file, whatever type
// it claims and on one connection or several; a partial file stays exactly
// as it was. A page asked for as a page is kept.
TEST_F(DownloadTest, AWebPageNeverBecomesTheMediaFile) {
  const std::string page =
      "<!DOCTYPE html>\n<html><head><title>Sign in</title></head>"
      "<body>This address has expired.</body></html>\n";
  const std::string media = fixture::MakeContent(20000, 41);
  // The bodies cover the ways a page can show itself: by its declared type, by markup under a
  // neutral or a video type, and by markup behind a byte order mark, blanks or in capitals.
  // "/p/short" is the counterexample: five bytes that break off within the tag are not enough to
  // call it a page, so it is kept.
  const struct {
    const char* path;
    std::string body;
    const char* type;
  } served[] = {
      {"/p/typed", page, "text/html; charset=UTF-8"},
      {"/p/xhtml", "<?xml version=\"1.0\"?>\n<html/>", "application/xhtml+xml"},
      {"/p/octets", page, "application/octet-stream"},
      {"/p/video", "<html lang=\"en\"><body>no</body></html>", "video/mp4"},
      {"/p/marked", "\xEF\xBB\xBF \r\n\t<HTML>\n<body>no</body>", "video/mp4"},
      {"/p/blanks", "\n\n    <head><title>x</title>", "video/webm"},
      {"/p/short", "<html", "video/mp4"},
      {"/p/clip.mp4", media, "video/mp4"},
      {"/p/rest", page, "video/mp4"},
      {"/p/refused", media, "video/mp4"},
      {"/p/gone", media, "video/mp4"},
  };
  for (const auto& file : served)
    server_.AddFile(file.path, file.body, file.type);
  // For "/p/rest" the client asks for the bytes from 5000 on and gets the page from its beginning.
  // A full answer normally replaces the partial file, so the page has to be recognised before the
  // old bytes are dropped.
  fixture::Faults whole;
  whole.ignoreRange = true;
  server_.SetFileFaults("/p/rest", whole);
  fixture::Faults refused;
  refused.status = 403;
  server_.SetFileFaults("/p/refused", refused);
  fixture::Faults gone;
  gone.status = 410;
  server_.SetFileFaults("/p/gone", gone);

  const std::string part = media.substr(0, 5000);
  // "/p/typed" appears twice: the same answer is rejected when media is expected and saved when it
  // is not. The cases with a partial file must end with the same 5000 bytes they began with,
  // whether the server sent a page or an error status.
  const struct {
    const char* path;
    bool expectMedia;
    bool partial;
    int kind;
    std::string file;  // what the file holds afterwards
  } cases[] = {
      {"/p/typed", true, false, TRANSFER_WEB_PAGE, ""},
      {"/p/xhtml", true, false, TRANSFER_WEB_PAGE, ""},
      {"/p/octets", true, false, TRANSFER_WEB_PAGE, ""},
      {"/p/video", true, false, TRANSFER_WEB_PAGE, ""},
      {"/p/marked", true, false, TRANSFER_WEB_PAGE, ""},
      {"/p/blanks", true, false, TRANSFER_WEB_PAGE, ""},
      {"/p/short", true, false, TRANSFER_FINISHED, "<html"},
      {"/p/clip.mp4", true, false, TRANSFER_FINISHED, media},
      {"/p/typed", false, false, TRANSFER_FINISHED, page},
      {"/p/rest", true, true, TRANSFER_WEB_PAGE, part},
      {"/p/refused", true, true, TRANSFER_FAILED, part},
      {"/p/gone", true, true, TRANSFER_FAILED, part},
  };
  for (const int connections : {1, 4}) {
    service_->SetConnectionsPerFile(service_, connections);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.path) + " on " + std::to_string(connections) +
                   (c.expectMedia ? ", media" : ", a page"));
      // The request below asks for resume, so anything left by the case before would be continued.
      // The partial file is put in place after this removal.
      fs::remove(File());
      if (c.partial) WriteFile(File(), part);
      const std::string url = server_.BaseUrl() + c.path;
      const std::wstring path = WideFile();
      // The fields are given by position and the first one tells the engine how large the struct
      // is. The struct holds bare pointers, so url and path must live until the call has returned.
      DownloadRequest request{sizeof(DownloadRequest),
                              c.expectMedia ? DOWNLOAD_EXPECT_MEDIA : 0u,
                              url.c_str(),
                              path.c_str(),
                              1,
                              nullptr,
                              nullptr};
      TransferOutcome outcome{};
      EXPECT_EQ(service_->DownloadRequested(service_, &request, nullptr,
                                            nullptr, nullptr, &outcome),
                DOWNLOAD_RAN);
      EXPECT_EQ(outcome.kind, c.kind) << outcome.cause;
      // The size is compared first because the next check prints no more than true or false on a
      // mismatch, which keeps binary content out of the test log.
      EXPECT_EQ(ReadFile(File()).size(), c.file.size());
      EXPECT_TRUE(ReadFile(File()) == c.file);
      if (c.kind == TRANSFER_WEB_PAGE) {
        EXPECT_STREQ(outcome.cause,
                     "the server sent a web page instead of the video");
      }
    }
  }
  service_->SetConnectionsPerFile(service_, CONNECTIONS_PER_FILE_DEFAULT);
}

// The headers and cookies a request brings go with each of its requests,
// on one connection and on several; a line that would add a header of its
// own is not sent.
TEST_F(DownloadTest, ARequestsHeadersAndCookiesGoWithEachRequest) {
  const std::string media = fixture::MakeContent(3 * 1024 * 1024, 43);
  server_.AddFile("/h/clip.mp4", media, "video/mp4");
  const fs::path cookies = dir_ / "cookies.txt";
  // The fields of a cookies.txt line are separated by tabs, and spaces would not do. The last two
  // are the name and the value, which the server sees joined by "=". An expiry of 0 marks a
  // session cookie, so the line does not grow stale.
  WriteFile(cookies, "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tsecret42\n");
  const std::string cookieFile = cookies.string();
  // The request carries no count of its headers, so the closing nullptr is what ends the list.
  const char* const headers[] = {"User-Agent: Brisko-Test/1",
                                 "X-Evil: a\r\nX-Injected: b", nullptr};
  for (const int connections : {1, 4}) {
    SCOPED_TRACE(connections);
    service_->SetConnectionsPerFile(service_, connections);
    fs::remove(File());
    const std::string url = server_.BaseUrl() + "/h/clip.mp4";
    const std::wstring path = WideFile();
    const DownloadRequest request{sizeof(DownloadRequest),
                                  DOWNLOAD_EXPECT_MEDIA,
                                  url.c_str(),
                                  path.c_str(),
                                  1,
                                  headers,
                                  cookieFile.c_str()};
    TransferOutcome outcome{};
    EXPECT_EQ(service_->DownloadRequested(service_, &request, nullptr, nullptr,
                                          nullptr, &outcome),
              DOWNLOAD_RAN);
    EXPECT_EQ(outcome.kind, TRANSFER_FINISHED) << outcome.cause;
    EXPECT_TRUE(ReadFile(File()) == media);
    // The server's log keeps growing over both rounds, so the second round looks at the requests
    // of the first again as well. All requests for this path must match, however many a transfer
    // makes.
    for (const auto& seen : server_.Requests()) {
      if (seen.path != "/h/clip.mp4") continue;
      EXPECT_EQ(seen.userAgent, "Brisko-Test/1");
      EXPECT_EQ(seen.cookie, "session=secret42");
    }
  }
  service_->SetConnectionsPerFile(service_, CONNECTIONS_PER_FILE_DEFAULT);
}

// A request smaller than any this engine knows is refused, not misread.
TEST_F(DownloadTest, ARequestOfUnknownSizeIsRefused) {
  const std::string url = Url();
  const std::wstring path = WideFile();
  // The four pointers of the struct alone take more than 8 bytes, so this size cannot cover them.
  // The call is refused before a file is created, yet the outcome is still filled in.
  DownloadRequest request{8, 0, url.c_str(), path.c_str(), 1, nullptr, nullptr};
  TransferOutcome outcome{};
  EXPECT_EQ(service_->DownloadRequested(service_, &request, nullptr, nullptr,
                                        nullptr, &outcome),
            DOWNLOAD_FILE_ERROR);
  EXPECT_EQ(outcome.kind, TRANSFER_FAILED);
  EXPECT_FALSE(fs::exists(File()));
}

// An error response is never written into the output file.
TEST_F(DownloadTest, ErrorStatusWritesNothing) {
  for (int status : {403, 404, 500, 503}) {
    fixture::Faults error;
    error.status = status;
    // Each status is tried twice: continuing a partial file, which must keep its 500 bytes, and
    // starting without a file, where nothing of the error body may turn up.
    WriteFile(File(), Content().substr(0, 500));
    EXPECT_EQ(Download(Url(error), 1), DOWNLOAD_RAN);
    EXPECT_EQ(ReadFile(File()), Content().substr(0, 500)) << status;

    fs::remove(File());
    ProgressLog log;
    EXPECT_EQ(Download(Url(error), 0, &log), DOWNLOAD_RAN);
    EXPECT_EQ(ReadFile(File()), "") << status;
    // The error page's size is no file size: it would read as complete.
    for (const ProgressCall& call : log.Calls()) {
      EXPECT_EQ(call.total, 0) << status;
    }
  }
}

TEST_F(DownloadTest, ResumeOfACompleteFileLeavesItAsItIs) {
  WriteFile(File(), Content());
  ProgressLog log;
  EXPECT_EQ(Download(Url(), 1, &log), DOWNLOAD_RAN);
  EXPECT_EQ(ReadFile(File()), Content());
  // The file holds bytes 0 to 299999, so the range starts just past the end. Without a record the
  // engine still asks the server, and whatever the answer is, the file must not change.
  EXPECT_EQ(StreamRequests().at(0).range, "bytes=300000-");
}

TEST_F(DownloadTest, WrongSignatureIsAnErrorNotContent) {
  WriteFile(File(), "");
  const std::string url = server_.StreamUrl("vid", 18) + "&signature=bad";
  EXPECT_EQ(Download(url, 1), DOWNLOAD_RAN);
  EXPECT_EQ(ReadFile(File()), "");
}

// A server that does not answer the range gives the whole body, which must
// replace the partial file rather than follow it.
TEST_F(DownloadTest, ResumeWithoutTheRangeRestartsTheFile) {
  // The two faults stand for a server that ignores the range and one that answers with a different
  // range from the one asked for.
  fixture::Faults ignore, wrong;
  ignore.ignoreRange = true;
  wrong.wrongRange = true;
  for (const auto& faults : {ignore, wrong}) {
    // One prefix is the true beginning of the file and the other is foreign data. With the second,
    // any old byte left in place shows up in the comparison even where the length is right.
    for (const std::string& prefix :
         {Content().substr(0, 1000), std::string(5000, 'x')}) {
      WriteFile(File(), prefix);
      ProgressLog log;
      EXPECT_EQ(Download(Url(faults), 1, &log), DOWNLOAD_RAN);
      EXPECT_EQ(ReadFile(File()), Content()) << faults.Query();
      for (const ProgressCall& call : log.Calls()) {
        EXPECT_TRUE(call.total == 0 || call.total == kSize) << call.total;
        // The counts have to start over with the file. If the 1000 dropped bytes were still added,
        // they would climb to 301000.
        EXPECT_LE(call.downloaded, kSize);
      }
      EXPECT_EQ(log.Calls().back().downloaded, kSize);
    }
  }
}

// A direct address of another kind is turned down before the file is touched: none is created, and
// with resume 0 an existing one is not emptied. A redirect is known only after the server has
// answered, so there the test asks for no content rather than for no file.
TEST_F(DownloadTest, OnlyWebAddressesAreFetched) {
  const std::string redirect = server_.BaseUrl() + "/redirect?to=" +
                               fixture::Escape("file:///etc/passwd");
  EXPECT_EQ(Download("file:///etc/passwd", 1), DOWNLOAD_RAN);
  EXPECT_FALSE(fs::exists(File()));

  WriteFile(File(), "kept");
  EXPECT_EQ(Download("file:///etc/passwd", 0), DOWNLOAD_RAN);
  EXPECT_EQ(ReadFile(File()), "kept");

  fs::remove(File());
  EXPECT_EQ(Download(redirect, 1), DOWNLOAD_RAN);
  EXPECT_EQ(ReadFile(File()), "");
}

TEST_F(DownloadTest, RedirectsToWebAddressesAreFollowed) {
  // The target has a query of its own, so it is escaped; otherwise its "&" would end the "to"
  // parameter early.
  const std::string redirect =
      server_.BaseUrl() + "/redirect?to=" + fixture::Escape(Url());
  EXPECT_EQ(Download(redirect, 1), DOWNLOAD_RAN);
  EXPECT_EQ(ReadFile(File()), Content());
}

TEST_F(DownloadTest, TraceHidesCredentials) {
  std::string url = Url();
  url.replace(0, 7, "http://carol:hunter2@");
  // Declared outside the block so that it outlives the capture. The checks on it run after the
  // capture has ended.
  std::string trace;
  {
    StderrCapture capture;
    EXPECT_EQ(Download(url, 1), DOWNLOAD_RAN);
    trace = capture.Finish();
  }
  EXPECT_NE(trace.find("> GET /videoplayback"), std::string::npos) << trace;
  // The header's name stays in the trace while its value is replaced, so a reader can still see
  // that credentials were sent.
  EXPECT_NE(trace.find("Authorization: [redacted]"), std::string::npos);
  EXPECT_EQ(trace.find("Y2Fyb2w6aHVudGVyMg=="), std::string::npos) << trace;
  EXPECT_EQ(trace.find("hunter2"), std::string::npos) << trace;
  EXPECT_EQ(ReadFile(File()), Content());
}

TEST_F(DownloadTest, SilentServerEndsTheTransfer) {
  // Has to be a named object, since the shorter timeouts are meant to hold until the end of the
  // test. The limit of 20 seconds below is loose on purpose-built slack, so a busy machine does
  // not fail it.
  enginetest::ScopedTimeouts shortTimeouts(2);
  fixture::Faults silent;
  silent.stall = true;
  const auto start = Clock::now();
  EXPECT_EQ(Download(Url(silent), 1), DOWNLOAD_RAN);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(ReadFile(File()), "");
}

TEST_F(DownloadTest, UnknownSizeStillReportsAndCompletes) {
  fixture::Faults chunked;
  chunked.noLength = true;
  ProgressLog log;
  EXPECT_EQ(Download(Url(chunked), 1, &log), DOWNLOAD_RAN);
  EXPECT_EQ(ReadFile(File()), Content());
  const auto calls = log.Calls();
  // With at least two calls the loop below has something to check. It leaves out the last call,
  // which is the one that may name a total, because the size is known only when the body has
  // ended.
  ASSERT_GE(calls.size(), 2u);
  for (size_t i = 0; i + 1 < calls.size(); ++i) {
    EXPECT_EQ(calls[i].total, 0) << i;
  }
  EXPECT_EQ(calls.back().downloaded, kSize);
  EXPECT_EQ(calls.back().total, kSize);
}

TEST_F(DownloadTest, UnknownSizeResumeReportsTheWholeFile) {
  WriteFile(File(), Content().substr(0, 1000));
  fixture::Faults chunked;
  chunked.noLength = true;
  ProgressLog log;
  EXPECT_EQ(Download(Url(chunked), 1, &log), DOWNLOAD_RAN);
  EXPECT_EQ(ReadFile(File()), Content());
  EXPECT_EQ(log.Calls().back().downloaded, kSize);
  // The total is that of the whole file: the 1000 bytes on disk plus the 299000 received.
  EXPECT_EQ(log.Calls().back().total, kSize);
}

// Without calls while the size is unknown, such a download could not be
// stopped.
TEST_F(DownloadTest, UnknownSizeSilentTransferCanBeAborted) {
  fixture::Faults silentChunked;
  silentChunked.noLength = true;
  silentChunked.stall = true;
  // The first call is let through and the abort comes with the second, so the engine must keep
  // calling although no data arrives and no size is known.
  ProgressLog abortWhenSilent([](size_t index, const ProgressCall& call) {
    EXPECT_EQ(call.total, 0);
    return index >= 1 ? PROGRESS_ABORT : PROGRESS_CONTINUE;
  });
  const auto start = Clock::now();
  EXPECT_EQ(Download(Url(silentChunked), 1, &abortWhenSilent), DOWNLOAD_RAN);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST_F(DownloadTest, DroppedConnectionIsNotReportedComplete) {
  fixture::Faults drop;
  drop.dropAfterBytes = 100000;
  // With a length the total is 300000 while 100000 bytes have come. Without one, the total becomes
  // known only at a proper end, so a broken transfer must not report the 100000 received bytes as
  // the full size.
  for (const bool chunked : {false, true}) {
    drop.noLength = chunked;
    fs::remove(File());
    ProgressLog log;
    EXPECT_EQ(Download(Url(drop), 1, &log), DOWNLOAD_RAN);
    EXPECT_EQ(ReadFile(File()), Content().substr(0, 100000));
    for (const ProgressCall& call : log.Calls()) {
      EXPECT_FALSE(call.total > 0 && call.downloaded == call.total)
          << call.downloaded << " chunked " << chunked;
    }
  }
  // Continues the 100000 bytes left by the last round, now without a fault.
  EXPECT_EQ(Download(Url(), 1), DOWNLOAD_RAN);
  EXPECT_EQ(ReadFile(File()), Content());
}

// A file of the fixture whose first transfer breaks off after 100,000
// bytes; then the server's file is replaced (or not) before the download
// continues.
class ChangedFileTest : public DownloadTest {
 protected:
  static constexpr const char* kPath = "/files/clip.bin";

  std::string FileUrl() const { return server_.BaseUrl() + kPath; }
  // An empty etag or date means that the server sends no such header at all.
  void Serve(const std::string& content, const std::string& etag,
             const std::string& lastModified) {
    server_.AddFile(kPath, content);
    if (!etag.empty()) server_.SetFileHeader(kPath, "ETag", etag);
    if (!lastModified.empty()) {
      server_.SetFileHeader(kPath, "Last-Modified", lastModified);
    }
  }
  // The first transfer, broken off: 100,000 bytes of before on disk.
  void BeginAndBreakOff(const std::string& before) {
    // Expects that no file is there yet, since Download asks for resume. The ASSERTs here end just
    // this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    fixture::Faults drop;
    drop.dropAfterBytes = 100000;
    server_.SetFileFaults(kPath, drop);
    EXPECT_EQ(Download(FileUrl(), 1), DOWNLOAD_RAN);
    ASSERT_EQ(ReadFile(File()), before.substr(0, 100000));
    ASSERT_TRUE(fs::exists(File().string() + ".ctl"));
    // Without this the continued transfer would be cut off too.
    server_.SetFileFaults(kPath, {});
  }
  // Takes up what BeginAndBreakOff left, the partial file and its record, and returns the outcome
  // for the caller to check. It uses EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  TransferOutcome Continue() {
    TransferOutcome outcome{};
    const std::wstring target = WideFile();
    EXPECT_EQ(service_->DownloadFileReporting(service_, FileUrl().c_str(),
                                              target.c_str(), 1, nullptr,
                                              nullptr, nullptr, &outcome),
              DOWNLOAD_RAN);
    return outcome;
  }
  std::vector<fixture::SeenRequest> FileRequests() const {
    std::vector<fixture::SeenRequest> seen;
    for (const auto& request : server_.Requests()) {
      if (request.path == kPath) seen.push_back(request);
    }
    return seen;
  }
};

// The same file on the server: the rest is asked for with If-Range and
// appended; the record goes once the file is whole.
TEST_F(ChangedFileTest, TheSameFileContinuesWithIfRange) {
  const std::string v1 = fixture::MakeContent(kSize, 31);
  // A strong ETag is sent back as the If-Range value. A weak one, marked W/, does not promise
  // identical bytes, so the date is used instead. With neither, the range is asked for without a
  // condition.
  for (const auto& [etag, lastModified, asked] :
       {std::tuple<const char*, const char*, const char*>{
            "\"v1\"", "Tue, 01 Dec 2026 10:00:00 GMT", "\"v1\""},
        {"W/\"weak\"", "Tue, 01 Dec 2026 10:00:00 GMT",
         "Tue, 01 Dec 2026 10:00:00 GMT"},
        {"", "", ""}}) {
    fs::remove(File());
    server_.RemoveFile(kPath);
    // The request log is not emptied between rounds. Each round adds two entries: the broken
    // transfer at index before and the continued one at before + 1.
    const size_t before = FileRequests().size();
    Serve(v1, etag, lastModified);
    ASSERT_NO_FATAL_FAILURE(BeginAndBreakOff(v1));
    const TransferOutcome outcome = Continue();
    EXPECT_EQ(outcome.kind, TRANSFER_FINISHED);
    EXPECT_STREQ(outcome.cause, "");
    EXPECT_EQ(ReadFile(File()), v1);
    ASSERT_EQ(FileRequests().size(), before + 2);
    EXPECT_EQ(FileRequests()[before + 1].range, "bytes=100000-");
    EXPECT_EQ(FileRequests()[before + 1].ifRange, asked);
    EXPECT_FALSE(fs::exists(File().string() + ".ctl"));
  }
}

// The server's file changed between the two transfers: the download ends
// with the new file whole, never the old beginning and the new end, and
// says why it began again.
TEST_F(ChangedFileTest, AChangedFileIsDownloadedAnewNeverMixed) {
  const std::string v1 = fixture::MakeContent(kSize, 31);
  for (const enginetest::FileChange& c : enginetest::FileChanges(kSize, 32)) {
    fs::remove(File());
    server_.RemoveFile(kPath);
    Serve(v1, c.etagBefore, "");
    ASSERT_NO_FATAL_FAILURE(BeginAndBreakOff(v1));
    // Serve skips an empty etag rather than clearing it, so the old entry is removed and the file
    // is set up anew.
    server_.RemoveFile(kPath);
    Serve(c.after, c.etagAfter, "");
    const TransferOutcome outcome = Continue();
    EXPECT_EQ(outcome.kind, TRANSFER_FINISHED) << c.name;
    EXPECT_TRUE(ReadFile(File()) == c.after) << c.name;
    // The cause is filled in although the transfer finished: here it carries a notice, not an
    // error.
    EXPECT_NE(std::strstr(outcome.cause, "changed"), nullptr) << c.name;
    EXPECT_FALSE(fs::exists(File().string() + ".ctl")) << c.name;
  }
}

// The two parsers judge the value separately. "bytes 9-5/100" runs backwards and has no last byte,
// but its total of 100 still counts; "bytes 0-99/12x" keeps the 99 and loses the total. Another
// unit, or a value without the slash, gives neither. Blanks and the line end around a raw header
// value are ignored.
TEST(ParseContentRange, LastAndTotal) {
  const struct {
    const char* value;
    std::optional<std::uint64_t> last;
    std::optional<std::uint64_t> total;
  } cases[] = {
      {"bytes 0-99/100", 99, 100},
      {" bytes 5-9/300000\r\n", 9, 300000},
      {"bytes 0-99/*", 99, std::nullopt},
      {"bytes */100", std::nullopt, std::nullopt},
      {"bytes 0-99/12x", 99, std::nullopt},
      {"items 0-9/10", std::nullopt, std::nullopt},
      {"bytes 9-5/100", std::nullopt, 100},
      {"bytes 0-/100", std::nullopt, 100},
      {"bytes 0-99", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clipcore::ParseContentRangeLast(c.value), c.last) << c.value;
    EXPECT_EQ(clipcore::ParseContentRangeTotal(c.value), c.total) << c.value;
  }
}

TEST_F(DownloadTest, EightThreadsDownloadAtOnce) {
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // The index is captured by value because the loop changes it while the threads run. Each round
    // has its own service and file name, which makes 24 files; the fixture server is shared by all
    // threads.
    threads.emplace_back([this, i] {
      for (int round = 0; round < 3; ++round) {
        ClipcoreService* service = CreateClipcoreService();
        ASSERT_NE(service, nullptr);
        const std::wstring path =
            WidePath(dir_.Path(), L"t" + std::to_wstring(i) + L"_" +
                                      std::to_wstring(round) + L".mp4");
        ProgressLog log;
        EXPECT_EQ(service->DownloadFile(service, Url().c_str(), path.c_str(), 1,
                                        nullptr, &log, ProgressLog::Callback),
                  DOWNLOAD_RAN);
        FreeClipcoreService(service);
      }
    });
  }
  // All threads must be joined before the files are read, and before the vector goes: destroying a
  // thread that is still joinable ends the program.
  for (auto& thread : threads) thread.join();
  for (int i = 0; i < 8; ++i) {
    for (int round = 0; round < 3; ++round) {
      EXPECT_EQ(ReadFile(dir_ / ("t" + std::to_string(i) + "_" +
                                 std::to_string(round) + ".mp4")),
                Content());
    }
  }
}

}  // namespace
