// Fills one file over several connections of one libcurl multi handle, on
// the calling thread. Each connection writes only inside its own range; the
// first split gives every connection an equal share of the whole file, and
// later, while a range would take longer than a new request costs, the
// largest range left is halved for an idle connection, so that all stay
// busy to the end. The record beside the file names only ranges whose bytes
// were handed to the system, so a killed process continues from it without
// a byte it does not have.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <list>
#include <memory>
#include <vector>

#include "engine.h"
#include "platform/random_access_file.h"
#include "platform/wide_path.h"

namespace clipcore {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kLeastRangeBytes = 1024 * 1024;
constexpr long kReceiveBufferBytes = 512 * 1024;
// libcurl hands a body over in pieces of 16 KiB: each connection gathers
// them, so that the file is written in few large writes.
constexpr size_t kWriteBytes = 256 * 1024;
// A range is split for another connection only while it would take longer
// at its connection's pace, measured over at least kMeasureFor, than a new
// request takes to bring its first byte; no piece is smaller than
// kLeastSplitBytes.
constexpr auto kMeasureFor = std::chrono::milliseconds(20);
constexpr std::uint64_t kLeastSplitBytes = 256 * 1024;
// Connections that fail one after another without a byte written end the
// transfer; one that wrote anything before it failed clears the count.
constexpr int kMostFailuresInARow = 4;
// A range is asked again only after a pause that grows with each failure
// in a row: a server that just refused is not pressed at once.
constexpr auto kRetryPause = std::chrono::milliseconds(250);
constexpr auto kReportEvery = std::chrono::milliseconds(100);
constexpr auto kRecordEvery = std::chrono::milliseconds(500);
constexpr int kPollMilliseconds = 100;
constexpr std::uint64_t kUnknownEnd = std::numeric_limits<std::uint64_t>::max();

struct Connection;

// A part of the file still to be received, [at, end), and to be written,
// [written, end): the bytes between are in its connection's hands.
struct Segment {
  Segment(std::uint64_t begin, std::uint64_t last)
      : at(begin), end(last), written(begin) {}
  std::uint64_t at;
  std::uint64_t end;
  std::uint64_t written;
  Connection* owner = nullptr;
  std::uint64_t Left() const { return end - at; }
};

struct HandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

class SegmentedTransfer;

// What a connection ended as, beyond libcurl's own result.
enum class Answer {
  kPending,     // no body decided yet
  kWriting,     // its body goes into its range
  kReachedEnd,  // cut off by this side at its range's end
  kRefused,     // the server would not give this range now
  kOtherFile,   // the server's file is not the record's
  kBad,         // bytes other than the ones asked for
  kFailed,      // an error status for the whole file
  kWebPage,     // a web page where media was asked for
};

struct Connection {
  SegmentedTransfer* transfer = nullptr;
  std::unique_ptr<CURL, HandleDeleter> handle;
  std::unique_ptr<curl_slist, HeaderListDeleter> headers;
  Segment* segment = nullptr;
  bool ranged = false;  // false for the first request of a fresh file
  std::uint64_t asked = 0;
  long status = 0;
  std::string contentRange;
  std::string etag;
  std::string lastModified;
  std::string retryAfter;
  bool acceptsRanges = false;
  PageHold pageHold;
  Answer answer = Answer::kPending;
  std::uint64_t received = 0;
  std::chrono::steady_clock::time_point askedAt;
  std::optional<std::chrono::steady_clock::time_point> firstByteAt;
  std::vector<char> gathered;  // of its segment, from its written on
  char error[CURL_ERROR_SIZE] = {};
};

class SegmentedTransfer {
 public:
  SegmentedTransfer(const char* url, const wchar_t* path, int connections,
                    const ProxyInfo* proxy, void* userData,
                    ProgressCallback progress, const TransferAsks& asks)
      : url_(url),
        path_(path),
        allowed_(connections),
        proxy_(proxy),
        userData_(userData),
        progress_(progress),
        asks_(asks) {}
  ~SegmentedTransfer();

  Outcome Run(const std::optional<ResumeRecord>& record);
  bool FoundOtherFile() const { return otherFile_ && !stopAsked_; }

 private:
  enum class Mode { kFirstAnswer, kRanges, kInOrder };

  bool Begin(const std::optional<ResumeRecord>& record);
  void Loop();
  void StartConnection(Segment* segment);
  void Finish(Connection* connection, CURLcode code);
  void EndFailed(Connection& connection, CURLcode code);
  void FillConnections();
  Segment* PendingSegment();
  Segment* SplitForIdleConnections(std::uint64_t idle);
  Segment* Split(Segment& segment, std::uint64_t origin, std::uint64_t pieces);
  bool WorthSplitting(const Segment& segment);
  int PollMilliseconds() const;
  void NoteFirstByte(Connection& connection);
  bool StartBody(Connection& connection);
  bool ChecksForPage(Connection& connection) const;
  size_t TakeBody(Connection& connection, const char* data, size_t size);
  bool TakeHeld(Connection& connection);
  bool Ends() const;
  bool TakeFirstAnswer(Connection& connection);
  bool TakeRangeAnswer(Connection& connection);
  Answer JudgeRangeAnswer(const Connection& connection) const;
  size_t Write(Connection& connection, const char* data, size_t size);
  bool Gather(Connection& connection, const char* data, size_t size);
  bool Flush(Connection& connection);
  bool MoveToNextSegment(Connection& connection);
  bool Complete() const;
  std::uint64_t BytesReceived() const;
  void KeepRecord();
  void Report(bool now);
  void ReportWhole();
  void ApplyPause();
  Outcome Judge();
  void Fail(std::string cause, long status);

  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);

  const std::string url_;
  const wchar_t* path_;
  int allowed_;
  const ProxyInfo* proxy_;
  void* userData_;
  ProgressCallback progress_;
  const TransferAsks& asks_;
  bool webPage_ = false;
  CURLM* multi_ = nullptr;
  platform::RandomAccessFile file_;
  Mode mode_ = Mode::kFirstAnswer;
  ResumeRecord record_;
  bool recordKept_ = false;
  std::list<Segment> segments_;
  std::vector<std::unique_ptr<Connection>> connections_;
  int failuresInARow_ = 0;
  std::string lastCause_;
  long lastStatus_ = 0;
  std::string lastRetryAfter_;
  bool inOrderDone_ = false;
  std::optional<Outcome> failed_;
  bool otherFile_ = false;
  bool stopAsked_ = false;
  bool pauseAsked_ = false;
  bool paused_ = false;
  int writeError_ = 0;
  BodyPacer pacer_;
  Clock::time_point lastReport_;
  Clock::time_point lastRecord_;
  Clock::time_point retryAt_;
  // What a request costs until its first byte, smoothed over connections.
  Clock::duration requestCost_{};
  // When a range's pace will have been measured long enough to decide its
  // split; the loop does not sleep past it.
  std::optional<Clock::time_point> splitDecidedAt_;
  std::uint64_t received_ = 0;
};

SegmentedTransfer::~SegmentedTransfer() {
  for (const auto& connection : connections_) {
    curl_multi_remove_handle(multi_, connection->handle.get());
  }
  connections_.clear();
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

Outcome SegmentedTransfer::Run(const std::optional<ResumeRecord>& record) {
  Outcome ended;
  if (!IsWebAddress(url_.c_str())) {
    ended.cause = "not a web address";
    return ended;
  }
  multi_ = curl_multi_init();
  if (multi_ == nullptr) {
    ended.cause = "the transfer cannot be set up";
    return ended;
  }
  if (!Begin(record)) {
    ended.result = DOWNLOAD_FILE_ERROR;
    ended.cause =
        std::string("the file cannot be opened: ") + std::strerror(errno);
    return ended;
  }
  Loop();
  return Judge();
}

// A record whose file has not its whole size was cut off before the file
// was sized: nothing of it is trusted.
bool SegmentedTransfer::Begin(const std::optional<ResumeRecord>& record) {
  const bool continued = record && record->done && record->total > 0;
  if (!file_.Open(path_, !continued)) return false;
  if (continued && file_.Size() == record->total) {
    record_ = *record;
    recordKept_ = true;
    mode_ = Mode::kRanges;
    for (const ByteRange& range : MissingRanges(record->total, *record->done)) {
      segments_.emplace_back(range.begin, range.end);
    }
    FillConnections();
    return true;
  }
  if (continued && !file_.Open(path_, true)) return false;
  RemoveResumeRecord(path_);
  StartConnection(nullptr);
  return true;
}

void SegmentedTransfer::Loop() {
  while (!Ends()) {
    int running = 0;
    if (curl_multi_perform(multi_, &running) != CURLM_OK) {
      Fail("the transfer cannot go on", 0);
      break;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Connection* connection = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &connection);
      Finish(connection, message->data.result);
    }
    if (Ends()) break;
    FillConnections();
    // A file whose every range is in ends now: the first answer, which
    // would run on past its range, is not waited for.
    if (Complete() || (connections_.empty() && failed_)) break;
    Report(false);
    ApplyPause();
    KeepRecord();
    curl_multi_poll(multi_, nullptr, 0, PollMilliseconds(), nullptr);
  }
}

// segment null: the first request of a fresh file, for the whole of it.
void SegmentedTransfer::StartConnection(Segment* segment) {
  auto connection = std::make_unique<Connection>();
  connection->transfer = this;
  connection->handle.reset(curl_easy_init());
  connection->askedAt = Clock::now();
  CURL* handle = connection->handle.get();
  if (handle == nullptr) {
    Fail("the transfer cannot be set up", 0);
    return;
  }
  curl_easy_setopt(handle, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(handle, CURLOPT_PRIVATE, connection.get());
  if (segment != nullptr) {
    segment->owner = connection.get();
    connection->segment = segment;
    connection->ranged = true;
    connection->asked = segment->at;
    const std::string range =
        std::to_string(segment->at) + "-" + std::to_string(segment->end - 1);
    curl_easy_setopt(handle, CURLOPT_RANGE, range.c_str());
  }
  connection->headers.reset(
      HeaderList(asks_, segment != nullptr ? IfRangeValue(record_) : ""));
  if (connection->headers) {
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, connection->headers.get());
  }
  ApplyCookies(handle, asks_);
  ApplyProxy(handle, proxy_);
  EnableTrace(handle);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, connection.get());
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, connection.get());
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, connection->error);
  ApplyTransferLimits(handle);
  if (paused_) curl_easy_pause(handle, CURLPAUSE_RECV);
  if (curl_multi_add_handle(multi_, handle) != CURLM_OK) {
    if (segment != nullptr) segment->owner = nullptr;
    Fail("the transfer cannot be set up", 0);
    return;
  }
  connections_.push_back(std::move(connection));
}

bool SegmentedTransfer::Ends() const {
  return stopAsked_ || otherFile_ || failed_ || writeError_ != 0 || webPage_;
}

void SegmentedTransfer::Finish(Connection* connection, CURLcode code) {
  // A body too short to tell is no page.
  if (connection->answer == Answer::kPending && code == CURLE_OK && !webPage_) {
    if (connection->pageHold.held.empty()) {
      StartBody(*connection);
    } else {
      TakeHeld(*connection);
    }
  }
  Flush(*connection);
  const bool rangeDone = connection->segment != nullptr &&
                         connection->segment->Left() == 0 &&
                         mode_ == Mode::kRanges;
  if (connection->answer == Answer::kReachedEnd || rangeDone) {
    // Its range is whole; libcurl keeps the connection for the next one.
  } else if (mode_ == Mode::kInOrder && code == CURLE_OK &&
             connection->answer == Answer::kWriting) {
    inOrderDone_ = true;
  } else if (connection->answer != Answer::kOtherFile &&
             connection->answer != Answer::kWebPage) {
    EndFailed(*connection, code);
  }
  if (connection->segment != nullptr) connection->segment->owner = nullptr;
  curl_multi_remove_handle(multi_, connection->handle.get());
  connections_.erase(
      std::find_if(connections_.begin(), connections_.end(),
                   [connection](const std::unique_ptr<Connection>& kept) {
                     return kept.get() == connection;
                   }));
}

// A range's connection that failed leaves its range to the others; the
// first answer, or a file in order, has no others to leave it to.
void SegmentedTransfer::EndFailed(Connection& connection, CURLcode code) {
  lastStatus_ = connection.status;
  lastRetryAfter_ = connection.retryAfter;
  if (connection.answer == Answer::kRefused ||
      connection.answer == Answer::kFailed || connection.status >= 400) {
    lastCause_ = StatusCause(connection.status);
  } else if (connection.answer == Answer::kBad) {
    lastCause_ = "the server answered with other bytes than the ones asked for";
  } else if (code != CURLE_OK) {
    lastCause_ = connection.error[0] != '\0' ? connection.error
                                             : curl_easy_strerror(code);
  } else {
    lastCause_ = "the server ended the answer early";
  }
  if (mode_ != Mode::kRanges || connection.answer == Answer::kFailed) {
    Fail(lastCause_, lastStatus_);
    return;
  }
  const bool alone = connections_.size() == 1;
  if (alone && connection.answer == Answer::kRefused &&
      connection.status == 200) {
    // The server gives no ranges any more: the file is fetched anew.
    otherFile_ = true;
    return;
  }
  failuresInARow_ = connection.received > 0 ? 0 : failuresInARow_ + 1;
  retryAt_ = Clock::now() + kRetryPause * failuresInARow_;
  if (connection.answer == Answer::kRefused ||
      connection.answer == Answer::kBad) {
    // The server takes no more connections than the ones it serves now.
    allowed_ = std::max(1, static_cast<int>(connections_.size()) - 1);
  }
}

void SegmentedTransfer::FillConnections() {
  splitDecidedAt_.reset();
  if (mode_ != Mode::kRanges || paused_) return;
  if (connections_.empty() && !Complete() &&
      failuresInARow_ >= kMostFailuresInARow) {
    Fail(lastCause_, lastStatus_);
    return;
  }
  if (failuresInARow_ > 0 && Clock::now() < retryAt_) return;
  while (static_cast<int>(connections_.size()) < allowed_ && !failed_) {
    Segment* segment = PendingSegment();
    if (segment == nullptr) {
      segment = SplitForIdleConnections(static_cast<std::uint64_t>(allowed_) -
                                        connections_.size());
    }
    if (segment == nullptr) return;
    StartConnection(segment);
  }
}

Segment* SegmentedTransfer::PendingSegment() {
  for (Segment& segment : segments_) {
    if (segment.owner == nullptr && segment.Left() > 0) return &segment;
  }
  return nullptr;
}

// The first answer alone holds the file: it and the idle connections get
// equal shares of the whole, counting what it has already received. Later
// an idle connection takes half of the largest range left.
Segment* SegmentedTransfer::SplitForIdleConnections(std::uint64_t idle) {
  auto largest = std::max_element(
      segments_.begin(), segments_.end(),
      [](const Segment& a, const Segment& b) { return a.Left() < b.Left(); });
  if (largest == segments_.end() || !WorthSplitting(*largest)) return nullptr;
  const bool firstSplit = segments_.size() == 1 && !largest->owner->ranged;
  return firstSplit ? Split(*largest, 0, idle + 1)
                    : Split(*largest, largest->at, 2);
}

// Whether the range would take longer at its connection's pace than a new
// request takes to bring its first byte. A connection that brought nothing
// yet in kMeasureFor is slow enough.
bool SegmentedTransfer::WorthSplitting(const Segment& segment) {
  const Connection* owner = segment.owner;
  if (owner == nullptr || !owner->firstByteAt) return false;
  const std::chrono::duration<double> measured =
      Clock::now() - *owner->firstByteAt;
  if (measured < kMeasureFor) {
    splitDecidedAt_ = *owner->firstByteAt + kMeasureFor;
    return false;
  }
  const double perSecond =
      static_cast<double>(owner->received) / measured.count();
  const std::chrono::duration<double> cost = requestCost_;
  return static_cast<double>(segment.Left()) > perSecond * cost.count();
}

// Cuts segment, seen from origin, into up to pieces equal shares of at least
// kLeastSplitBytes: its connection keeps the first (less what it has
// received since origin), the others wait for connections. The first of
// those; null when the range is too small to cut. When the connection has
// already passed its share, what is left is shared instead.
Segment* SegmentedTransfer::Split(Segment& segment, std::uint64_t origin,
                                  std::uint64_t pieces) {
  if (segment.at >= origin + (segment.end - origin) / pieces) {
    origin = segment.at;
  }
  const std::uint64_t span = segment.end - origin;
  pieces = std::min(pieces, span / kLeastSplitBytes);
  if (pieces < 2 || origin + span / pieces <= segment.at) return nullptr;
  const std::uint64_t end = segment.end;
  segment.end = origin + span / pieces;
  auto list =
      std::find_if(segments_.begin(), segments_.end(),
                   [&segment](const Segment& s) { return &s == &segment; });
  auto next = std::next(list);
  for (std::uint64_t piece = pieces - 1; piece >= 1; --piece) {
    next = segments_.emplace(
        next, origin + span * piece / pieces,
        piece + 1 == pieces ? end : origin + span * (piece + 1) / pieces);
  }
  return &*next;
}

int SegmentedTransfer::PollMilliseconds() const {
  if (!splitDecidedAt_) return kPollMilliseconds;
  const auto until = std::chrono::duration_cast<std::chrono::milliseconds>(
      *splitDecidedAt_ - Clock::now());
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(
      until.count() + 1, 0, kPollMilliseconds));
}

void SegmentedTransfer::NoteFirstByte(Connection& connection) {
  const Clock::time_point now = Clock::now();
  connection.firstByteAt = now;
  const Clock::duration cost = now - connection.askedAt;
  requestCost_ = requestCost_ == Clock::duration::zero()
                     ? cost
                     : (requestCost_ * 3 + cost) / 4;
}

// Decides, at the first byte of an answer (or at its end when it has
// none), whether its body goes into the file.
bool SegmentedTransfer::StartBody(Connection& connection) {
  curl_easy_getinfo(connection.handle.get(), CURLINFO_RESPONSE_CODE,
                    &connection.status);
  const bool writing = connection.ranged ? TakeRangeAnswer(connection)
                                         : TakeFirstAnswer(connection);
  if (writing) lastStatus_ = connection.status;
  return writing;
}

bool SegmentedTransfer::TakeRangeAnswer(Connection& connection) {
  connection.answer = JudgeRangeAnswer(connection);
  if (connection.answer == Answer::kOtherFile) otherFile_ = true;
  return connection.answer == Answer::kWriting;
}

bool SegmentedTransfer::TakeFirstAnswer(Connection& first) {
  if (first.status >= 400 || first.status < 200) {
    first.answer = Answer::kFailed;
    return false;
  }
  curl_off_t length = -1;
  curl_easy_getinfo(first.handle.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                    &length);
  const bool known = length >= 0 && first.status == 200;
  record_ = {url_, known ? static_cast<std::uint64_t>(length) : 0, first.etag,
             first.lastModified, std::nullopt};
  first.answer = Answer::kWriting;
  // A file too small to split is written in order: its size then tells
  // what it holds, as a file from one connection always did.
  if (known && record_.total >= 2 * kLeastRangeBytes && allowed_ > 1 &&
      first.acceptsRanges) {
    // The record comes before the file has its size: a file of full size
    // without its record would look whole.
    record_.done.emplace();
    if (WriteResumeRecord(path_, record_) && file_.SetSize(record_.total)) {
      recordKept_ = true;
      mode_ = Mode::kRanges;
    } else {
      record_.done.reset();
    }
  }
  if (mode_ != Mode::kRanges) {
    mode_ = Mode::kInOrder;
    if (known && length > 0) WriteResumeRecord(path_, record_);
  }
  segments_.emplace_back(0, known ? record_.total : kUnknownEnd);
  segments_.back().owner = &first;
  first.segment = &segments_.back();
  return true;
}

Answer SegmentedTransfer::JudgeRangeAnswer(const Connection& connection) const {
  if (connection.status == 206) {
    const auto total = ParseContentRangeTotal(connection.contentRange);
    if (IsOtherFileThan(record_, connection.etag, connection.lastModified,
                        total)) {
      return Answer::kOtherFile;
    }
    const auto last = ParseContentRangeLast(connection.contentRange);
    const bool asked = ParseContentRangeStart(connection.contentRange) ==
                           static_cast<std::int64_t>(connection.asked) &&
                       last && *last < record_.total;
    return asked ? Answer::kWriting : Answer::kBad;
  }
  if (connection.status == 200) {
    curl_off_t length = -1;
    curl_easy_getinfo(connection.handle.get(),
                      CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    const std::optional<std::uint64_t> whole =
        length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt;
    // The whole file to an If-Range request: the validator no longer holds.
    const bool validatorSent = !IfRangeValue(record_).empty();
    const bool sameFile = !IsOtherFileThan(record_, connection.etag,
                                           connection.lastModified, whole) &&
                          (!connection.etag.empty() ||
                           !connection.lastModified.empty() || !validatorSent);
    return sameFile ? Answer::kRefused : Answer::kOtherFile;
  }
  return connection.status >= 400 ? Answer::kRefused : Answer::kBad;
}

// Never a byte outside the connection's range: what the server sends past
// it ends the connection, unless the next range waits for one.
size_t SegmentedTransfer::Write(Connection& connection, const char* data,
                                size_t size) {
  size_t taken = 0;
  while (taken < size) {
    Segment* segment = connection.segment;
    if ((segment == nullptr || segment->Left() == 0) &&
        !MoveToNextSegment(connection)) {
      connection.answer = Answer::kReachedEnd;
      return 0;
    }
    segment = connection.segment;
    const size_t part = static_cast<size_t>(
        std::min<std::uint64_t>(size - taken, segment->Left()));
    if (!Gather(connection, data + taken, part)) return 0;
    taken += part;
  }
  const bool wanted = pacer_.Pace(size, [this] {
    Report(true);
    return !stopAsked_;
  });
  return wanted ? size : 0;
}

// A range's bytes go to the file once enough are gathered, and at once
// when the range is whole.
bool SegmentedTransfer::Gather(Connection& connection, const char* data,
                               size_t size) {
  Segment& segment = *connection.segment;
  if (!connection.firstByteAt) NoteFirstByte(connection);
  connection.gathered.insert(connection.gathered.end(), data, data + size);
  segment.at += size;
  connection.received += size;
  received_ += size;
  return (connection.gathered.size() < kWriteBytes && segment.Left() > 0) ||
         Flush(connection);
}

bool SegmentedTransfer::Flush(Connection& connection) {
  Segment* segment = connection.segment;
  if (segment == nullptr || connection.gathered.empty()) return true;
  if (!file_.WriteAt(segment->written, connection.gathered.data(),
                     connection.gathered.size())) {
    writeError_ = errno != 0 ? errno : EIO;
    return false;
  }
  segment->written += connection.gathered.size();
  connection.gathered.clear();
  return true;
}

// The first answer carries the file to its end: it goes on into the range
// that follows its own when no connection has it.
bool SegmentedTransfer::MoveToNextSegment(Connection& connection) {
  Segment* done = connection.segment;
  if (connection.ranged || done == nullptr) return false;
  done->owner = nullptr;
  connection.segment = nullptr;
  for (Segment& next : segments_) {
    if (next.at == done->end && next.owner == nullptr && next.Left() > 0) {
      next.owner = &connection;
      connection.segment = &next;
      return true;
    }
  }
  return false;
}

bool SegmentedTransfer::Complete() const {
  if (mode_ == Mode::kInOrder) return inOrderDone_;
  return mode_ == Mode::kRanges &&
         std::all_of(
             segments_.begin(), segments_.end(),
             [](const Segment& segment) { return segment.Left() == 0; });
}

std::uint64_t SegmentedTransfer::BytesReceived() const {
  if (mode_ == Mode::kInOrder) return segments_.front().at;
  if (mode_ != Mode::kRanges) return 0;
  std::uint64_t left = 0;
  for (const Segment& segment : segments_) left += segment.Left();
  return record_.total - left;
}

// The ranges written so far: the whole less what the segments still miss.
void SegmentedTransfer::KeepRecord() {
  if (mode_ != Mode::kRanges || !recordKept_) return;
  const Clock::time_point now = Clock::now();
  if (now - lastRecord_ < kRecordEvery && !connections_.empty()) return;
  lastRecord_ = now;
  std::vector<ByteRange> left;
  for (const Segment& segment : segments_) {
    if (segment.written < segment.end) {
      left.push_back({segment.written, segment.end});
    }
  }
  record_.done = MissingRanges(record_.total, left);
  WriteResumeRecord(path_, record_);
}

void SegmentedTransfer::Report(bool now) {
  if (progress_ == nullptr) return;
  const Clock::time_point at = Clock::now();
  if (!now && at - lastReport_ < kReportEvery) return;
  lastReport_ = at;
  const double total =
      mode_ == Mode::kFirstAnswer ? 0.0 : static_cast<double>(record_.total);
  const int answer =
      progress_(userData_, static_cast<double>(BytesReceived()), total, 0);
  if (answer == PROGRESS_ABORT) stopAsked_ = true;
  if (answer == PROGRESS_PAUSE) pauseAsked_ = true;
  if (answer == PROGRESS_RESUME) pauseAsked_ = false;
}

// Said last, also of a file whose length was not known: its total is what
// it holds.
void SegmentedTransfer::ReportWhole() {
  if (progress_ == nullptr) return;
  const double whole = static_cast<double>(BytesReceived());
  progress_(userData_, whole, whole, 0);
}

// Outside libcurl's callbacks, where every handle may be paused.
void SegmentedTransfer::ApplyPause() {
  if (pauseAsked_ == paused_) return;
  paused_ = pauseAsked_;
  for (const auto& connection : connections_) {
    curl_easy_pause(connection->handle.get(),
                    paused_ ? CURLPAUSE_RECV : CURLPAUSE_CONT);
  }
}

void SegmentedTransfer::Fail(std::string cause, long status) {
  if (failed_) return;
  failed_.emplace();
  failed_->cause = std::move(cause);
  failed_->status = status;
}

Outcome SegmentedTransfer::Judge() {
  for (const auto& connection : connections_) {
    Flush(*connection);
    curl_multi_remove_handle(multi_, connection->handle.get());
  }
  connections_.clear();
  const bool complete = Complete() && !stopAsked_ && writeError_ == 0;
  if (!complete) {
    lastRecord_ = {};
    KeepRecord();
  }
  if (!file_.Close() && writeError_ == 0)
    writeError_ = errno != 0 ? errno : EIO;
  Outcome ended;
  ended.status = lastStatus_;
  if (stopAsked_) {
    ended.kind = TRANSFER_STOPPED;
  } else if (writeError_ != 0) {
    ended.kind = WriteErrorKind(writeError_);
    ended.cause = WriteErrorCause(writeError_);
  } else if (webPage_) {
    ended.kind = TRANSFER_WEB_PAGE;
    ended.cause = kWebPageCause;
  } else if (otherFile_) {
    ended.cause = kOtherFileCause;
  } else if (failed_) {
    ended = *failed_;
    ended.retryAfter = lastRetryAfter_;
  } else if (complete) {
    ended.kind = TRANSFER_FINISHED;
    RemoveResumeRecord(path_);
    ReportWhole();
  } else {
    ended.cause = lastCause_;
    ended.retryAfter = lastRetryAfter_;
  }
  return ended;
}

size_t SegmentedTransfer::OnHeader(char* data, size_t size, size_t count,
                                   void* self) {
  auto& connection = *static_cast<Connection*>(self);
  const size_t length = size * count;
  if (IsHeader(data, length, "HTTP/")) {
    connection.pageHold.Reset();
    connection.contentRange.clear();
    connection.etag.clear();
    connection.lastModified.clear();
    connection.retryAfter.clear();
    connection.acceptsRanges = false;
  } else if (IsHeader(data, length, "content-range:")) {
    connection.contentRange = HeaderValue(data, length, "content-range:");
  } else if (IsHeader(data, length, "etag:")) {
    connection.etag = HeaderValue(data, length, "etag:");
  } else if (IsHeader(data, length, "last-modified:")) {
    connection.lastModified = HeaderValue(data, length, "last-modified:");
  } else if (IsHeader(data, length, "retry-after:")) {
    connection.retryAfter = HeaderValue(data, length, "retry-after:");
  } else if (IsHeader(data, length, "accept-ranges:")) {
    connection.acceptsRanges =
        HeaderValue(data, length, "accept-ranges:") == "bytes";
  } else if (IsHeader(data, length, "content-type:")) {
    connection.pageHold.type = HeaderValue(data, length, "content-type:");
  }
  return length;
}

size_t SegmentedTransfer::OnBody(char* data, size_t size, size_t count,
                                 void* self) {
  auto& connection = *static_cast<Connection*>(self);
  SegmentedTransfer& transfer = *connection.transfer;
  if (transfer.stopAsked_ || transfer.otherFile_ || transfer.failed_) return 0;
  const size_t length = size * count;
  if (transfer.ChecksForPage(connection)) {
    switch (connection.pageHold.Take(data, length)) {
      case PageSniff::kPage:
        connection.answer = Answer::kWebPage;
        transfer.webPage_ = true;
        return 0;
      case PageSniff::kUndecided:
        return length;
      case PageSniff::kNotPage:
        return transfer.TakeHeld(connection) ? length : 0;
    }
  }
  return transfer.TakeBody(connection, data, length);
}

// Only a body that could go into the file is looked at.
bool SegmentedTransfer::ChecksForPage(Connection& connection) const {
  if (!asks_.expectMedia || connection.answer != Answer::kPending) return false;
  curl_easy_getinfo(connection.handle.get(), CURLINFO_RESPONSE_CODE,
                    &connection.status);
  return connection.status >= 200 && connection.status <= 299;
}

size_t SegmentedTransfer::TakeBody(Connection& connection, const char* data,
                                   size_t size) {
  if (connection.answer == Answer::kPending && !StartBody(connection)) {
    return 0;
  }
  return Write(connection, data, size);
}

bool SegmentedTransfer::TakeHeld(Connection& connection) {
  std::string body;
  body.swap(connection.pageHold.held);
  return TakeBody(connection, body.data(), body.size()) == body.size();
}

}  // namespace

Outcome DownloadInRanges(const char* url, const wchar_t* filePath,
                         const std::optional<ResumeRecord>& record,
                         int connections, const ProxyInfo* proxy,
                         void* userData, ProgressCallback progress,
                         const TransferAsks& asks, bool* foundOtherFile) {
  SegmentedTransfer transfer(url, filePath, connections, proxy, userData,
                             progress, asks);
  Outcome ended = transfer.Run(record);
  *foundOtherFile = transfer.FoundOtherFile();
  return ended;
}

}  // namespace clipcore
