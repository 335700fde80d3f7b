// Files fetched over several connections against the fixture on
// 127.0.0.1: splitting, the record of ranges on disk, continues, and
// servers that refuse or garble the extra connections.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>

#include "engine.h"
#include "fixture_server.h"
#include "temp_dir.h"
#include "test_helpers.h"
#include "wait_for.h"

namespace {

using enginetest::ProgressCall;
using enginetest::ProgressLog;
using enginetest::WidePath;
using testsupport::ReadFile;
namespace fs = std::filesystem;

constexpr const char* kPath = "/files/big.bin";
constexpr size_t kMiB = 1024 * 1024;
// A connection's pace at which a file of a few MiB would take well over a
// second: the engine then splits it among connections.
constexpr long kSplitWorthyPace = 3 * 1000 * 1000;

class RangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service_ = CreateClipcoreService();
    ASSERT_NE(service_, nullptr);
  }
  void TearDown() override {
    service_->SetConnectionsPerFile(service_, CONNECTIONS_PER_FILE_DEFAULT);
    FreeClipcoreService(service_);
  }

  void Serve(const std::string& content, const std::string& etag,
             long bytesPerSecond = 0) {
    server_.RemoveFile(kPath);
    server_.AddFile(kPath, content);
    if (!etag.empty()) server_.SetFileHeader(kPath, "ETag", etag);
    fixture::Faults faults;
    faults.bytesPerSecond = bytesPerSecond;
    server_.SetFileFaults(kPath, faults);
  }
  std::string Url() const { return server_.BaseUrl() + kPath; }
  fs::path File() const { return dir_ / "big.bin"; }
  fs::path Record() const { return dir_ / "big.bin.ctl"; }

  TransferOutcome Download(int resume, ProgressLog* log = nullptr) {
    TransferOutcome outcome{};
    const std::wstring target = WidePath(dir_.Path(), L"big.bin");
    EXPECT_EQ(service_->DownloadFileReporting(
                  service_, Url().c_str(), target.c_str(), resume, nullptr, log,
                  log ? ProgressLog::Callback : nullptr, &outcome),
              DOWNLOAD_RAN);
    return outcome;
  }
  // A download stopped by the caller once more than bytes are on disk.
  void DownloadUntil(double bytes) {
    ProgressLog stop([bytes](size_t, const ProgressCall& call) {
      return call.downloaded > bytes ? PROGRESS_ABORT : PROGRESS_CONTINUE;
    });
    EXPECT_EQ(Download(0, &stop).kind, TRANSFER_STOPPED);
  }
  std::vector<fixture::SeenRequest> FileRequests() const {
    std::vector<fixture::SeenRequest> seen;
    for (const auto& request : server_.Requests()) {
      if (request.path == kPath) seen.push_back(request);
    }
    return seen;
  }
  // Every range the record names holds the content's bytes.
  void ExpectRecordTrue(const std::string& content) {
    const auto record =
        clipcore::ReadResumeRecord(WidePath(dir_.Path(), L"big.bin").c_str());
    ASSERT_TRUE(record && record->done);
    EXPECT_EQ(record->total, content.size());
    const std::string onDisk = ReadFile(File());
    ASSERT_EQ(onDisk.size(), content.size());
    for (const clipcore::ByteRange& range : *record->done) {
      ASSERT_LE(range.end, content.size());
      EXPECT_TRUE(onDisk.compare(range.begin, range.end - range.begin, content,
                                 range.begin, range.end - range.begin) == 0)
          << range.begin << "-" << range.end;
    }
  }

  fixture::Server server_;
  testsupport::TempDir dir_;
  ClipcoreService* service_ = nullptr;
};

// Each connection a range of its own at once; with one, the file in order
// on one request as before. Each connection is held to a pace that lets
// all of them start before the first range is done, also where the server
// is slow to take sixteen connections (under Wine or ThreadSanitizer).
TEST_F(RangesTest, AFileArrivesWholeOverEachNumberOfConnections) {
  const std::string content = fixture::MakeContent(20 * kMiB, 3);
  for (const int connections : {1, 4, 16}) {
    fs::remove(File());
    fixture::Server counting;
    counting.AddFile(kPath, content);
    counting.SetFileHeader(kPath, "ETag", "\"v1\"");
    fixture::Faults slow;
    slow.bytesPerSecond = 4 * 1000 * 1000 / connections;
    counting.SetFileFaults(kPath, slow);
    service_->SetConnectionsPerFile(service_, connections);
    TransferOutcome outcome{};
    const std::wstring target = WidePath(dir_.Path(), L"big.bin");
    const std::string url = counting.BaseUrl() + kPath;
    ASSERT_EQ(
        service_->DownloadFileReporting(service_, url.c_str(), target.c_str(),
                                        0, nullptr, nullptr, nullptr, &outcome),
        DOWNLOAD_RAN);
    EXPECT_EQ(outcome.kind, TRANSFER_FINISHED) << outcome.cause;
    EXPECT_TRUE(ReadFile(File()) == content) << connections;
    EXPECT_FALSE(fs::exists(Record()));
    EXPECT_GE(counting.MostBodiesAtOnce(), connections);
    const auto requests = counting.Requests();
    EXPECT_EQ(requests.front().range, "");
    if (connections == 1) {
      EXPECT_EQ(requests.size(), 1u);
    }
    for (size_t i = 1; i < requests.size(); ++i) {
      EXPECT_EQ(requests[i].range.rfind("bytes=", 0), 0u) << requests[i].range;
      EXPECT_EQ(requests[i].ifRange, "\"v1\"");
    }
  }
}

// The first split gives every connection an equal share of the whole file,
// the first answer's bytes counted in its own: the ranges asked begin at
// each quarter.
TEST_F(RangesTest, ConnectionsShareTheWholeFileEqually) {
  const std::string content = fixture::MakeContent(8 * kMiB, 9);
  Serve(content, "\"v1\"", 1000 * 1000);
  service_->SetConnectionsPerFile(service_, 4);
  EXPECT_EQ(Download(0).kind, TRANSFER_FINISHED);
  EXPECT_TRUE(ReadFile(File()) == content);
  const auto requests = FileRequests();
  ASSERT_GE(requests.size(), 4u);
  // The three start at once and arrive in any order.
  std::set<std::string> asked;
  std::set<std::string> shares;
  for (size_t i = 1; i < 4; ++i) {
    asked.insert(requests[i].range);
    shares.insert("bytes=" + std::to_string(i * 2 * kMiB) + "-" +
                  std::to_string((i + 1) * 2 * kMiB - 1));
  }
  EXPECT_EQ(asked, shares);
}

// A partial file continued from a new address (a refreshed stream) whose
// server gives no validator: the same bytes there continue it, other bytes
// of the same length begin it again, on one connection or several.
TEST_F(RangesTest, ANewAddressContinuesThePartOnlyWhereItServesTheSameBytes) {
  const std::string content = fixture::MakeContent(6 * kMiB, 21);
  const std::string other = fixture::MakeContent(6 * kMiB, 22);
  for (const int connections : {1, 4}) {
    SCOPED_TRACE(connections);
    service_->SetConnectionsPerFile(service_, connections);
    for (const bool same : {true, false}) {
      fs::remove(File());
      fs::remove(Record());
      Serve(content, "", kSplitWorthyPace);
      DownloadUntil(2.0 * kMiB);
      const std::string fresh = same ? "/fresh/same.bin" : "/fresh/other.bin";
      server_.RemoveFile(fresh);
      server_.AddFile(fresh, same ? content : other);
      TransferOutcome outcome{};
      const std::wstring target = WidePath(dir_.Path(), L"big.bin");
      const std::string url = server_.BaseUrl() + fresh;
      ASSERT_EQ(service_->DownloadFileReporting(service_, url.c_str(),
                                                target.c_str(), 1, nullptr,
                                                nullptr, nullptr, &outcome),
                DOWNLOAD_RAN);
      EXPECT_EQ(outcome.kind, TRANSFER_FINISHED) << outcome.cause;
      EXPECT_TRUE(ReadFile(File()) == (same ? content : other)) << same;
      EXPECT_EQ(std::string(outcome.cause).empty(), same) << outcome.cause;
    }
  }
}

// A stopped download's record names only bytes on disk; the continue asks
// only for what it misses and ends identical.
TEST_F(RangesTest, AStoppedDownloadContinuesFromItsRecord) {
  const std::string content = fixture::MakeContent(8 * kMiB, 5);
  Serve(content, "\"v1\"", kSplitWorthyPace);
  DownloadUntil(3.0 * kMiB);
  ASSERT_NO_FATAL_FAILURE(ExpectRecordTrue(content));
  const auto record =
      clipcore::ReadResumeRecord(WidePath(dir_.Path(), L"big.bin").c_str());
  const size_t before = FileRequests().size();

  ProgressLog log;
  const TransferOutcome outcome = Download(1, &log);
  EXPECT_EQ(outcome.kind, TRANSFER_FINISHED) << outcome.cause;
  EXPECT_TRUE(ReadFile(File()) == content);
  EXPECT_FALSE(fs::exists(Record()));
  std::uint64_t done = 0;
  for (const clipcore::ByteRange& range : *record->done) {
    done += range.end - range.begin;
  }
  EXPECT_GE(log.Calls().front().downloaded, static_cast<double>(done));
  const auto requests = FileRequests();
  for (size_t i = before; i < requests.size(); ++i) {
    const auto first = static_cast<std::uint64_t>(
        std::stoull(requests[i].range.substr(std::strlen("bytes="))));
    for (const clipcore::ByteRange& range : *record->done) {
      EXPECT_FALSE(first >= range.begin && first < range.end)
          << requests[i].range;
    }
    EXPECT_EQ(requests[i].ifRange, "\"v1\"");
  }
}

// The server's file changed between stop and continue: the new file whole,
// never mixed, and the cause says why it began again.
TEST_F(RangesTest, AChangedFileBeginsAgainNeverMixed) {
  const std::string v1 = fixture::MakeContent(8 * kMiB, 6);
  for (const enginetest::FileChange& c : enginetest::FileChanges(8 * kMiB, 7)) {
    fs::remove(File());
    Serve(v1, c.etagBefore, kSplitWorthyPace);
    DownloadUntil(2.0 * kMiB);
    Serve(c.after, c.etagAfter);
    const TransferOutcome outcome = Download(1);
    EXPECT_EQ(outcome.kind, TRANSFER_FINISHED) << c.name << outcome.cause;
    EXPECT_TRUE(ReadFile(File()) == c.after) << c.name;
    EXPECT_NE(std::strstr(outcome.cause, "changed"), nullptr) << c.name;
    EXPECT_FALSE(fs::exists(Record())) << c.name;
  }
}

// Servers that take one connection at a time answer the others with an
// error, the whole file, a broken-off range or bytes not asked for: the
// download still ends identical, never written past a range.
TEST_F(RangesTest, RefusedOrWrongExtraConnectionsLeaveTheFileIdentical) {
  const std::string content = fixture::MakeContent(6 * kMiB, 10);
  const auto with = [](auto change) {
    fixture::Faults faults;
    faults.bytesPerSecond = kSplitWorthyPace;
    faults.onlyWhenBusy = true;
    change(faults);
    return faults;
  };
  const struct {
    const char* name;
    fixture::Faults faults;
  } cases[] = {
      {"429", with([](fixture::Faults& f) { f.status = 429; })},
      {"503", with([](fixture::Faults& f) { f.status = 503; })},
      {"200", with([](fixture::Faults& f) { f.ignoreRange = true; })},
      {"closed mid-range",
       with([](fixture::Faults& f) { f.dropAfterBytes = 300000; })},
      {"from byte 0", with([](fixture::Faults& f) { f.wrongRange = true; })},
      {"past the end", with([](fixture::Faults& f) { f.pastEnd = true; })},
      {"longer body", with([](fixture::Faults& f) { f.longBody = true; })},
  };
  for (const auto& c : cases) {
    // A connection of the case before that the engine cut short may still
    // be sending: this case's first request would find the server busy.
    ASSERT_TRUE(testsupport::WaitFor("the case before's bodies ended", [this] {
      return server_.BodiesBeingSent() == 0;
    }));
    fs::remove(File());
    Serve(content, "\"v1\"");
    server_.SetFileFaults(kPath, c.faults);
    const TransferOutcome outcome = Download(0);
    EXPECT_EQ(outcome.kind, TRANSFER_FINISHED)
        << c.name << ": " << outcome.cause;
    EXPECT_TRUE(ReadFile(File()) == content) << c.name;
    EXPECT_FALSE(fs::exists(Record())) << c.name;
  }
}

// A server that refuses a download's first requests for now (too many,
// or busy, as one that still counts an earlier connection of the same
// user's) is asked again after the wait it names; one that goes on
// refusing, or names too long a wait, fails with its status, and other
// errors are not asked again.
TEST_F(RangesTest, ABusyServerIsAskedAgainAfterTheWaitItNames) {
  const std::string content = fixture::MakeContent(3 * kMiB, 13);
  const struct {
    const char* name;
    int status;
    int refused;  // 0: every request
    const char* retryAfter;
    int kind;
    size_t firstRequests;
    double leastSeconds;
  } cases[] = {
      {"503 twice, back in 1 s", 503, 2, "1", TRANSFER_FINISHED, 3, 2.0},
      {"429 once, no wait named", 429, 1, "", TRANSFER_FINISHED, 2, 1.0},
      {"503 for ever", 503, 0, "1", TRANSFER_FAILED, 4, 3.0},
      {"503, back in an hour", 503, 0, "3600", TRANSFER_FAILED, 1, 0.0},
      {"500", 500, 0, "1", TRANSFER_FAILED, 1, 0.0},
  };
  for (const int connections : {1, 4}) {
    service_->SetConnectionsPerFile(service_, connections);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", connections " +
                   std::to_string(connections));
      fs::remove(File());
      fixture::Server busy;
      busy.AddFile(kPath, content);
      if (c.retryAfter[0] != '\0') {
        busy.SetFileHeader(kPath, "Retry-After", c.retryAfter);
      }
      fixture::Faults refusing;
      refusing.status = c.status;
      refusing.refusedRequests = c.refused;
      busy.SetFileFaults(kPath, refusing);
      const std::string url = busy.BaseUrl() + kPath;
      const std::wstring target = WidePath(dir_.Path(), L"big.bin");
      TransferOutcome outcome{};
      const auto start = std::chrono::steady_clock::now();
      ASSERT_EQ(service_->DownloadFileReporting(service_, url.c_str(),
                                                target.c_str(), 0, nullptr,
                                                nullptr, nullptr, &outcome),
                DOWNLOAD_RAN);
      const std::chrono::duration<double> took =
          std::chrono::steady_clock::now() - start;
      EXPECT_EQ(outcome.kind, c.kind) << outcome.cause;
      size_t firstRequests = 0;
      for (const auto& request : busy.Requests()) {
        firstRequests += request.range.empty() ? 1 : 0;
      }
      EXPECT_EQ(firstRequests, c.firstRequests);
      EXPECT_GE(took.count(), c.leastSeconds);
      if (c.kind == TRANSFER_FINISHED) {
        EXPECT_TRUE(ReadFile(File()) == content);
      } else {
        EXPECT_EQ(outcome.httpStatus, c.status);
        EXPECT_EQ(std::string(outcome.cause),
                  "the server answered HTTP " + std::to_string(c.status));
      }
    }
  }
}

// While the download waits for a busy server, the caller's stop ends it
// at once and its pause holds the next try until it resumes.
TEST_F(RangesTest, TheWaitForABusyServerHearsStopAndPause) {
  const std::string content = fixture::MakeContent(3 * kMiB, 14);
  Serve(content, "\"v1\"");
  server_.SetFileHeader(kPath, "Retry-After", "30");
  fixture::Faults refusing;
  refusing.status = 503;
  server_.SetFileFaults(kPath, refusing);
  const auto start = std::chrono::steady_clock::now();
  const auto since = [start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                         start)
        .count();
  };
  ProgressLog stop([&](size_t, const ProgressCall&) {
    return since() > 0.5 ? PROGRESS_ABORT : PROGRESS_CONTINUE;
  });
  EXPECT_EQ(Download(0, &stop).kind, TRANSFER_STOPPED);
  EXPECT_LT(since(), 20.0);
  EXPECT_EQ(FileRequests().size(), 1u);

  // The refusal comes at once on loopback: the pause lands in the wait.
  // The file's second request is refused, its third served.
  server_.SetFileHeader(kPath, "Retry-After", "1");
  refusing.refusedRequests = 2;
  server_.SetFileFaults(kPath, refusing);
  const double begun = since();
  double pausedAt = -1;
  size_t requestsAtResume = 0;
  ProgressLog pause([&](size_t, const ProgressCall&) {
    if (pausedAt < 0 && since() - begun > 0.3) {
      pausedAt = since();
      return PROGRESS_PAUSE;
    }
    if (pausedAt >= 0 && requestsAtResume == 0 && since() - pausedAt > 2.5) {
      requestsAtResume = FileRequests().size();
      return PROGRESS_RESUME;
    }
    return PROGRESS_CONTINUE;
  });
  EXPECT_EQ(Download(0, &pause).kind, TRANSFER_FINISHED);
  EXPECT_EQ(requestsAtResume, 2u);
  EXPECT_EQ(FileRequests().size(), 3u);
  EXPECT_TRUE(ReadFile(File()) == content);
}

// A Content-Range total other than the file's while the download runs:
// the file on the server is no longer the one begun.
TEST_F(RangesTest, AnotherTotalMidwayIsNeverWritten) {
  const std::string content = fixture::MakeContent(6 * kMiB, 11);
  Serve(content, "");
  fixture::Faults otherTotal;
  otherTotal.bytesPerSecond = kSplitWorthyPace;
  otherTotal.onlyWhenBusy = true;
  otherTotal.otherTotal = true;
  server_.SetFileFaults(kPath, otherTotal);
  const TransferOutcome outcome = Download(0);
  EXPECT_EQ(outcome.kind, TRANSFER_FAILED);
  EXPECT_NE(std::strstr(outcome.cause, "changed"), nullptr) << outcome.cause;
  ASSERT_NO_FATAL_FAILURE(ExpectRecordTrue(content));
}

TEST_F(RangesTest, PauseHoldsEveryConnectionAndResumeEndsIdentical) {
  const std::string content = fixture::MakeContent(8 * kMiB, 12);
  Serve(content, "\"v1\"", kSplitWorthyPace);
  size_t pausedCalls = 0;
  double pausedAt = -1;
  double heldAt = -1;
  ProgressLog log([&](size_t, const ProgressCall& call) {
    if (pausedAt < 0 && call.downloaded > 2.0 * kMiB) {
      pausedAt = call.downloaded;
      return PROGRESS_PAUSE;
    }
    if (pausedAt < 0 || pausedCalls >= 8) return PROGRESS_CONTINUE;
    ++pausedCalls;
    if (pausedCalls == 3) heldAt = call.downloaded;
    if (pausedCalls == 7) {
      EXPECT_EQ(call.downloaded, heldAt);
    }
    return pausedCalls == 8 ? PROGRESS_RESUME : PROGRESS_CONTINUE;
  });
  EXPECT_EQ(Download(0, &log).kind, TRANSFER_FINISHED);
  EXPECT_EQ(pausedCalls, 8u);
  EXPECT_TRUE(ReadFile(File()) == content);
}

TEST_F(RangesTest, TheNumberOfConnectionsIsKeptWithinOneToSixteen) {
  for (const auto& [asked, kept] : {std::pair<int, int>{0, 1},
                                    {-3, 1},
                                    {1, 1},
                                    {8, 8},
                                    {16, 16},
                                    {99, 16}}) {
    EXPECT_EQ(service_->SetConnectionsPerFile(service_, asked), 0);
    EXPECT_EQ(clipcore::CurrentConnectionsPerFile(), kept) << asked;
  }
}

TEST(MissingRanges, Table) {
  using clipcore::ByteRange;
  const struct {
    std::vector<ByteRange> done;
    std::vector<ByteRange> missing;
  } cases[] = {
      {{}, {{0, 100}}},
      {{{0, 100}}, {}},
      {{{10, 20}, {50, 60}}, {{0, 10}, {20, 50}, {60, 100}}},
      {{{50, 60}, {10, 20}}, {{0, 10}, {20, 50}, {60, 100}}},
      {{{10, 30}, {20, 40}}, {{0, 10}, {40, 100}}},
      {{{10, 10}, {30, 20}}, {{0, 100}}},
      {{{90, 150}}, {{0, 100}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clipcore::MissingRanges(100, c.done), c.missing);
  }
}

}  // namespace
