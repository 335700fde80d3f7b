// Downloads one address into a file, continuing a partial file when asked.
// One FileTransfer lives on the calling thread for one DownloadFile call
// and owns its easy handle and its open file. A partial file continues only
// while the server's file is the one its record names (If-Range, and the
// total of Content-Range); else it starts over, never mixed.
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "engine.h"
#include "platform/wide_path.h"
#include "progress_bridge.h"

namespace clipcore {
namespace {

// Large reads keep the per-byte cost of the transfer at curl's own level.
constexpr long kReceiveBufferBytes = 512 * 1024;
constexpr size_t kFileBufferBytes = 1024 * 1024;

struct HandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

class FileTransfer {
 public:
  FileTransfer(const wchar_t* path, void* userData, ProgressCallback progress,
               const TransferAsks& asks)
      : path_(path), userData_(userData), progress_(progress), asks_(asks) {}
  ~FileTransfer() { CloseFile(); }

  int Run(const char* url, int resume, const ProxyInfo* proxy);
  const Outcome& Ended() const { return outcome_; }
  // The partial file turned out to belong to another file than the
  // server's now: it was left as it was, for a start from zero.
  bool FoundOtherFile() const { return otherFile_ && !stopAsked_; }

 private:
  void Judge(CURLcode code);
  bool OpenOutput(int resume);
  void Configure(CURL* handle, const char* url, const ProxyInfo* proxy);
  void ReportCompletionOfUnknownSize(CURL* handle);
  bool StartBody();
  bool ChecksForPage() const;
  bool WriteBody(const char* data, size_t size);
  bool WriteHeld();
  bool IsOtherFile() const;
  bool IsWholeAlready() const;
  void KeepRecord();
  double Base() const;
  void CloseFile();
  bool PaceBody(size_t bytes);
  int Report(curl_off_t total, curl_off_t now);

  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, curl_off_t total, curl_off_t now,
                        curl_off_t, curl_off_t);

  const wchar_t* path_;
  void* userData_;
  ProgressCallback progress_;
  const TransferAsks& asks_;
  PageHold pageHold_;
  bool webPage_ = false;
  std::string url_;
  CURL* handle_ = nullptr;
  std::unique_ptr<curl_slist, HeaderListDeleter> headers_;
  // The partial file's record, when it is continued and has one.
  std::optional<ResumeRecord> record_;
  // Of the current response.
  std::string etag_;
  std::string lastModified_;
  std::string retryAfter_;
  std::optional<std::uint64_t> contentRangeTotal_;
  bool otherFile_ = false;
  bool ifRangeSent_ = false;
  // Why a continued download began its file again; "" when it did not.
  const char* restartCause_ = "";
  FILE* file_ = nullptr;
  std::unique_ptr<char[]> fileBuffer_;
  std::uint64_t offset_ = 0;
  bool rangeRequested_ = false;
  long status_ = 0;
  std::int64_t contentRangeStart_ = -1;
  bool bodyStarted_ = false;
  bool restarted_ = false;
  BodyPacer pacer_;
  bool stopAsked_ = false;
  int writeError_ = 0;
  char curlError_[CURL_ERROR_SIZE] = {};
  Outcome outcome_;
};

int FileTransfer::Run(const char* url, int resume, const ProxyInfo* proxy) {
  // Nothing but a web address may create or change a file.
  if (!IsWebAddress(url)) {
    outcome_.cause = "not a web address";
    return DOWNLOAD_RAN;
  }
  url_ = url;
  if (!OpenOutput(resume)) {
    outcome_.cause =
        std::string("the file cannot be opened: ") + std::strerror(errno);
    return DOWNLOAD_FILE_ERROR;
  }
  std::unique_ptr<CURL, HandleDeleter> handle(curl_easy_init());
  if (!handle) {
    outcome_.cause = "the transfer cannot be set up";
    return DOWNLOAD_RAN;
  }
  handle_ = handle.get();
  Configure(handle_, url, proxy);
  CURLcode code = curl_easy_perform(handle_);
  // A body too short to tell is no page.
  if (code == CURLE_OK && !bodyStarted_ && !pageHold_.held.empty() &&
      !WriteHeld()) {
    code = CURLE_WRITE_ERROR;
  }
  if (code == CURLE_OK) ReportCompletionOfUnknownSize(handle_);
  CloseFile();
  Judge(code);
  if (outcome_.kind == TRANSFER_FINISHED) RemoveResumeRecord(path_);
  return DOWNLOAD_RAN;
}

// The caller's stop comes first: a write or a connection it cut short is
// no failure.
void FileTransfer::Judge(CURLcode code) {
  outcome_.status = status_;
  if (stopAsked_ || code == CURLE_ABORTED_BY_CALLBACK) {
    outcome_.kind = TRANSFER_STOPPED;
  } else if (writeError_ != 0) {
    outcome_.kind = WriteErrorKind(writeError_);
    outcome_.cause = WriteErrorCause(writeError_);
  } else if (webPage_) {
    outcome_.kind = TRANSFER_WEB_PAGE;
    outcome_.cause = kWebPageCause;
  } else if (otherFile_) {
    outcome_.cause = kOtherFileCause;
  } else if (IsWholeAlready()) {
    outcome_.kind = TRANSFER_FINISHED;
  } else if (status_ >= 400) {
    outcome_.cause = StatusCause(status_);
    outcome_.retryAfter = retryAfter_;
  } else if (code != CURLE_OK) {
    outcome_.cause =
        curlError_[0] != '\0' ? curlError_ : curl_easy_strerror(code);
  } else {
    outcome_.kind = TRANSFER_FINISHED;
    outcome_.cause = restartCause_;
  }
}

bool FileTransfer::OpenOutput(int resume) {
  const std::optional<std::uint64_t> existing = platform::SizeOfWidePath(path_);
  if (existing && resume == 1) {
    offset_ = *existing;
    rangeRequested_ = true;
    record_ = ReadResumeRecord(path_);
  } else {
    if (existing) platform::RemoveWidePath(path_);
    RemoveResumeRecord(path_);
  }
  file_ = platform::OpenWidePath(path_, "ab+");
  if (file_ == nullptr) return false;
  fileBuffer_.reset(new char[kFileBufferBytes]);
  std::setvbuf(file_, fileBuffer_.get(), _IOFBF, kFileBufferBytes);
  return true;
}

void FileTransfer::Configure(CURL* handle, const char* url,
                             const ProxyInfo* proxy) {
  curl_easy_setopt(handle, CURLOPT_URL, url);
  if (progress_ != nullptr) {
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnProgress);
  }
  std::string validator;
  if (rangeRequested_) {
    const std::string range = std::to_string(offset_) + "-";
    curl_easy_setopt(handle, CURLOPT_RANGE, range.c_str());
    validator = record_ ? IfRangeValue(*record_) : "";
    ifRangeSent_ = !validator.empty();
  }
  headers_.reset(HeaderList(asks_, validator));
  if (headers_) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers_.get());
  ApplyCookies(handle, asks_);
  ApplyProxy(handle, proxy);
  EnableTrace(handle);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, curlError_);
  ApplyTransferLimits(handle);
}

// A body of unknown length never gave the caller a total; one last report
// with total equal to downloaded tells it that the file is complete.
void FileTransfer::ReportCompletionOfUnknownSize(CURL* handle) {
  curl_off_t announced = -1;
  curl_off_t received = 0;
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  curl_easy_getinfo(handle, CURLINFO_SIZE_DOWNLOAD_T, &received);
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  if (progress_ == nullptr || announced >= 0 || status < 200 || status > 299) {
    return;
  }
  const double whole = Base() + static_cast<double>(received);
  progress_(userData_, whole, whole, 0);
}

// Decides, at the first byte of the final response, where the body goes.
// Error responses never reach the file.
bool FileTransfer::StartBody() {
  curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status_);
  if (status_ >= 400) return false;
  if (IsOtherFile()) {
    otherFile_ = true;
    return false;
  }
  if (DecideResume(offset_, rangeRequested_, status_, contentRangeStart_) ==
      ResumeAction::kRestart) {
    CloseFile();
    file_ = platform::OpenWidePath(path_, "wb");
    if (file_ == nullptr) return false;
    std::setvbuf(file_, fileBuffer_.get(), _IOFBF, kFileBufferBytes);
    restarted_ = true;
    // A whole body to an If-Range request: the validator no longer holds.
    restartCause_ = ifRangeSent_ ? kBegunAgain : kSentWhole;
  }
  KeepRecord();
  bodyStarted_ = true;
  return true;
}

// The rest of the file that a continued download was given is of another
// file: another total or validator than the record's, or another part of
// the file than the one asked for.
bool FileTransfer::IsOtherFile() const {
  if (!rangeRequested_ || offset_ == 0 || status_ != 206) return false;
  if (contentRangeStart_ != static_cast<std::int64_t>(offset_) &&
      contentRangeStart_ != 0) {
    return true;
  }
  return record_ &&
         IsOtherFileThan(*record_, etag_, lastModified_, contentRangeTotal_);
}

// A file whose every byte was written before its record could go: the
// server has no range left to give.
bool FileTransfer::IsWholeAlready() const {
  return status_ == 416 && rangeRequested_ && record_ &&
         offset_ == record_->total;
}

// A file begun now gets its record; a continued one keeps its own, or gets
// one when it had none. Without a known total there is nothing to check
// against, and no record.
void FileTransfer::KeepRecord() {
  const bool appending = rangeRequested_ && offset_ > 0 && !restarted_;
  if (appending && record_) return;
  std::optional<std::uint64_t> total = contentRangeTotal_;
  if (!total && status_ == 200) {
    curl_off_t length = -1;
    curl_easy_getinfo(handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0) total = static_cast<std::uint64_t>(length);
  }
  if (!total || *total == 0) {
    RemoveResumeRecord(path_);
    return;
  }
  WriteResumeRecord(path_, {url_, *total, etag_, lastModified_, std::nullopt});
}

double FileTransfer::Base() const {
  const bool restart =
      bodyStarted_ ? restarted_
                   : DecideResume(offset_, rangeRequested_, status_,
                                  contentRangeStart_) == ResumeAction::kRestart;
  return restart ? 0.0 : static_cast<double>(offset_);
}

// Asks the caller while the body waits for the speed limit. False to stop.
bool FileTransfer::PaceBody(size_t bytes) {
  return pacer_.Pace(bytes, [this] {
    curl_off_t total = 0, received = 0;
    curl_easy_getinfo(handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    curl_easy_getinfo(handle_, CURLINFO_SIZE_DOWNLOAD_T, &received);
    return Report(std::max<curl_off_t>(total, 0), received) != PROGRESS_ABORT;
  });
}

// The buffered end of the file is written here: a full disk may show
// only now.
void FileTransfer::CloseFile() {
  if (file_ != nullptr && std::fclose(file_) != 0 && writeError_ == 0) {
    writeError_ = errno != 0 ? errno : EIO;
  }
  file_ = nullptr;
}

size_t FileTransfer::OnHeader(char* data, size_t size, size_t count,
                              void* self) {
  auto* transfer = static_cast<FileTransfer*>(self);
  const size_t length = size * count;
  if (IsHeader(data, length, "HTTP/")) {
    curl_easy_getinfo(transfer->handle_, CURLINFO_RESPONSE_CODE,
                      &transfer->status_);
    transfer->pageHold_.Reset();
    transfer->contentRangeStart_ = -1;
    transfer->contentRangeTotal_.reset();
    transfer->etag_.clear();
    transfer->lastModified_.clear();
    transfer->retryAfter_.clear();
  } else if (IsHeader(data, length, "content-range:")) {
    const std::string value = HeaderValue(data, length, "content-range:");
    transfer->contentRangeStart_ = ParseContentRangeStart(value);
    transfer->contentRangeTotal_ = ParseContentRangeTotal(value);
  } else if (IsHeader(data, length, "etag:")) {
    transfer->etag_ = HeaderValue(data, length, "etag:");
  } else if (IsHeader(data, length, "last-modified:")) {
    transfer->lastModified_ = HeaderValue(data, length, "last-modified:");
  } else if (IsHeader(data, length, "retry-after:")) {
    transfer->retryAfter_ = HeaderValue(data, length, "retry-after:");
  } else if (IsHeader(data, length, "content-type:")) {
    transfer->pageHold_.type = HeaderValue(data, length, "content-type:");
  }
  return length;
}

// Only a body that would go into the file is looked at.
bool FileTransfer::ChecksForPage() const {
  return asks_.expectMedia && !bodyStarted_ && status_ >= 200 && status_ <= 299;
}

bool FileTransfer::WriteBody(const char* data, size_t size) {
  if (!bodyStarted_ && !StartBody()) return false;
  if (std::fwrite(data, 1, size, file_) != size) {
    writeError_ = errno != 0 ? errno : EIO;
    return false;
  }
  return PaceBody(size);
}

bool FileTransfer::WriteHeld() {
  std::string body;
  body.swap(pageHold_.held);
  return WriteBody(body.data(), body.size());
}

size_t FileTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<FileTransfer*>(self);
  const size_t length = size * count;
  if (transfer->ChecksForPage()) {
    switch (transfer->pageHold_.Take(data, length)) {
      case PageSniff::kPage:
        transfer->webPage_ = true;
        return 0;
      case PageSniff::kUndecided:
        return length;
      case PageSniff::kNotPage:
        return transfer->WriteHeld() ? length : 0;
    }
  }
  return transfer->WriteBody(data, length) ? length : 0;
}

int FileTransfer::OnProgress(void* self, curl_off_t total, curl_off_t now,
                             curl_off_t, curl_off_t) {
  auto* transfer = static_cast<FileTransfer*>(self);
  return ActOnProgressResult(transfer->handle_, transfer->Report(total, now));
}

int FileTransfer::Report(curl_off_t total, curl_off_t now) {
  // The sizes of an error response are not the file's; the caller hears
  // nothing of them (a pause or abort still works through later calls).
  if (progress_ == nullptr || status_ >= 400) return PROGRESS_CONTINUE;
  const double base = Base();
  const double whole = total > 0 ? base + static_cast<double>(total) : 0.0;
  const int answer =
      progress_(userData_, base + static_cast<double>(now), whole, 0);
  if (answer == PROGRESS_ABORT) stopAsked_ = true;
  return answer;
}

}  // namespace

ResumeAction DecideResume(std::uint64_t offset, bool rangeRequested,
                          long status, std::int64_t contentRangeStart) {
  if (!rangeRequested || offset == 0) return ResumeAction::kAppend;
  if (status == 206 && contentRangeStart == static_cast<std::int64_t>(offset)) {
    return ResumeAction::kAppend;
  }
  // Only a body that is certainly not the missing part replaces the file.
  const bool bodyResponse = status >= 200 && status <= 299;
  return bodyResponse ? ResumeAction::kRestart : ResumeAction::kAppend;
}

std::int64_t ParseContentRangeStart(const std::string& value) {
  size_t at = value.find_first_not_of(" \t");
  if (at == std::string::npos ||
      strncasecmp(value.c_str() + at, "bytes", 5) != 0) {
    return -1;
  }
  at = value.find_first_not_of(" \t=", at + 5);
  if (at == std::string::npos || value[at] < '0' || value[at] > '9') {
    return -1;
  }
  char* end = nullptr;
  const unsigned long long start = std::strtoull(value.c_str() + at, &end, 10);
  if (*end != '-' || start > static_cast<unsigned long long>(INT64_MAX)) {
    return -1;
  }
  return static_cast<std::int64_t>(start);
}

int DownloadFile(ClipcoreService* service, const char* url,
                 const wchar_t* filePath, int resume, const ProxyInfo* proxy,
                 void* userData, ProgressCallback progress) {
  return DownloadFileReporting(service, url, filePath, resume, proxy, userData,
                               progress, nullptr);
}

namespace {

// A partial file begun from another address is continued from url unless
// url shows another file: a validator is asked with by the transfer itself
// (If-Range); without one a few of its bytes are compared first.
bool IsTheSameFileAt(const char* url, const wchar_t* filePath,
                     const ResumeRecord& record, const TransferAsks& asks,
                     const ProxyInfo* proxy) {
  if (record.address == url || !IfRangeValue(record).empty()) return true;
  const std::vector<ByteRange> held =
      record.done ? *record.done
                  : std::vector<ByteRange>{
                        {0, platform::SizeOfWidePath(filePath).value_or(0)}};
  return ServesTheSameBytes(url, filePath, held, asks, proxy) !=
         SameBytes::kOther;
}

// One connection, or a partial file begun from its start without a
// record of ranges: the whole file in order on one connection. A file
// filled by ranges is always continued by ranges, whatever the number.
Outcome Transfer(const char* url, const wchar_t* filePath, int resume,
                 const TransferAsks& asks, const ProxyInfo* proxy,
                 void* userData, ProgressCallback progress, int* result,
                 bool begunAgain) {
  const int connections = CurrentConnectionsPerFile();
  std::optional<ResumeRecord> record;
  const bool partial =
      resume == 1 && platform::SizeOfWidePath(filePath).value_or(0) > 0;
  if (partial) record = ReadResumeRecord(filePath);
  if (partial && record &&
      !IsTheSameFileAt(url, filePath, *record, asks, proxy)) {
    // Said on success: the day's log tells why it began again.
    Outcome ended = Transfer(url, filePath, 0, asks, proxy, userData, progress,
                             result, true);
    if (ended.kind == TRANSFER_FINISHED) ended.cause = kBegunAgain;
    return ended;
  }
  const bool byRanges = partial ? record && record->done : connections > 1;
  bool otherFile = false;
  if (byRanges) {
    if (!partial) record.reset();
    Outcome ended = DownloadInRanges(url, filePath, record, connections, proxy,
                                     userData, progress, asks, &otherFile);
    *result = ended.result;
    if (!otherFile) return ended;
  } else {
    FileTransfer transfer(filePath, userData, progress, asks);
    *result = transfer.Run(url, resume, proxy);
    if (!transfer.FoundOtherFile()) return transfer.Ended();
  }
  // A file that changes under every try is not chased forever.
  if (begunAgain) {
    Outcome ended;
    ended.cause = "the file on the server changed while it was downloaded";
    return ended;
  }
  Outcome ended =
      Transfer(url, filePath, 0, asks, proxy, userData, progress, result, true);
  // Said even on success: the day's log tells why it began again.
  if (ended.kind == TRANSFER_FINISHED) ended.cause = kBegunAgain;
  return ended;
}

// A server that refuses for now (429; 503, as one that still counts an
// earlier connection of this user's as busy) is asked again after the
// wait it names, a few times, before the download fails. A longer wait
// than kLongestBusyWaitSeconds is left to the caller's own retries.
constexpr int kMostBusyRetries = 3;
constexpr std::chrono::milliseconds kBusyPause{1000};
constexpr std::chrono::milliseconds kLeastBusyPause{250};
constexpr long kLongestBusyWaitSeconds = 60;
constexpr std::chrono::milliseconds kAskEvery{100};

std::optional<std::chrono::milliseconds> BusyServerWait(const Outcome& ended,
                                                        int retry) {
  if (ended.kind != TRANSFER_FAILED ||
      (ended.status != 429 && ended.status != 503)) {
    return std::nullopt;
  }
  const std::optional<long> asked =
      ParseRetryAfter(ended.retryAfter, std::time(nullptr));
  if (!asked) return kBusyPause * (1 << retry);
  if (*asked > kLongestBusyWaitSeconds) return std::nullopt;
  return std::max<std::chrono::milliseconds>(std::chrono::seconds(*asked),
                                             kLeastBusyPause);
}

// What the caller was last told and answered, so that a wait between
// tries tells it the same and still hears its stop or pause.
struct CallerReports {
  void* userData;
  ProgressCallback progress;
  double downloaded = 0;
  double total = 0;
  bool paused = false;

  static int Forward(void* self, double downloaded, double total, int) {
    auto& reports = *static_cast<CallerReports*>(self);
    reports.downloaded = downloaded;
    reports.total = total;
    return reports.Ask();
  }
  int Ask() {
    const int answer = progress(userData, downloaded, total, 0);
    if (answer == PROGRESS_PAUSE) paused = true;
    if (answer == PROGRESS_RESUME) paused = false;
    return answer;
  }
};

// False when the caller stopped the download meanwhile; a pause holds the
// next try until it is resumed.
bool WaitForServer(std::chrono::milliseconds wait, CallerReports& reports) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (reports.paused || std::chrono::steady_clock::now() < until) {
    if (reports.progress != nullptr && reports.Ask() == PROGRESS_ABORT) {
      return false;
    }
    const auto left = until - std::chrono::steady_clock::now();
    std::this_thread::sleep_for(
        reports.paused ? kAskEvery
                       : std::clamp<std::chrono::steady_clock::duration>(
                             left, std::chrono::steady_clock::duration::zero(),
                             kAskEvery));
  }
  return true;
}

Outcome TransferWhenTheServerHasRoom(const char* url, const wchar_t* filePath,
                                     int resume, const TransferAsks& asks,
                                     const ProxyInfo* proxy, void* userData,
                                     ProgressCallback progress, int* result) {
  CallerReports reports{userData, progress};
  void* const forwardData = progress != nullptr ? &reports : userData;
  const ProgressCallback forward =
      progress != nullptr ? CallerReports::Forward : nullptr;
  for (int retry = 0;; ++retry) {
    Outcome ended = Transfer(url, filePath, resume, asks, proxy, forwardData,
                             forward, result, false);
    const std::optional<std::chrono::milliseconds> wait =
        BusyServerWait(ended, retry);
    if (!wait || retry == kMostBusyRetries) return ended;
    if (!WaitForServer(*wait, reports)) {
      Outcome stopped;
      stopped.kind = TRANSFER_STOPPED;
      return stopped;
    }
    // Bytes written by a try are this download's: the next one goes on.
    if (platform::SizeOfWidePath(filePath).value_or(0) > 0) resume = 1;
  }
}

}  // namespace

namespace {

int Download(const char* url, const wchar_t* filePath, int resume,
             const TransferAsks& asks, const ProxyInfo* proxy, void* userData,
             ProgressCallback progress, TransferOutcome* outcome) {
  Outcome ended;
  int result = DOWNLOAD_RAN;
  try {
    ended = TransferWhenTheServerHasRoom(url, filePath, resume, asks, proxy,
                                         userData, progress, &result);
  } catch (...) {
    ended.cause = "the transfer failed inside the engine";
  }
  if (outcome != nullptr) {
    outcome->kind = ended.kind;
    outcome->httpStatus = static_cast<int32_t>(ended.status);
    std::snprintf(outcome->cause, sizeof outcome->cause, "%s",
                  ended.cause.c_str());
  }
  return result;
}

}  // namespace

int DownloadFileReporting(ClipcoreService*, const char* url,
                          const wchar_t* filePath, int resume,
                          const ProxyInfo* proxy, void* userData,
                          ProgressCallback progress, TransferOutcome* outcome) {
  return Download(url, filePath, resume, TransferAsks(), proxy, userData,
                  progress, outcome);
}

namespace {

// Whether a request of its size holds the field that ends at end.
bool Holds(const DownloadRequest& request, std::size_t end) {
  return request.size >= end;
}

// The fields a request of its size holds; later ones are not read.
TransferAsks AsksOf(const DownloadRequest& request) {
  TransferAsks asks;
  asks.expectMedia = (request.flags & DOWNLOAD_EXPECT_MEDIA) != 0;
  if (Holds(request,
            offsetof(DownloadRequest, headers) + sizeof request.headers) &&
      request.headers != nullptr) {
    for (const char* const* line = request.headers; *line != nullptr; ++line) {
      asks.headers.emplace_back(*line);
    }
  }
  if (Holds(request, offsetof(DownloadRequest, cookieFile) +
                         sizeof request.cookieFile) &&
      request.cookieFile != nullptr) {
    asks.cookieFile = request.cookieFile;
  }
  return asks;
}

}  // namespace

int DownloadRequested(ClipcoreService*, const DownloadRequest* request,
                      const ProxyInfo* proxy, void* userData,
                      ProgressCallback progress, TransferOutcome* outcome) {
  const std::size_t known =
      offsetof(DownloadRequest, resume) + sizeof request->resume;
  if (request == nullptr || request->size < known) {
    if (outcome != nullptr) {
      *outcome = TransferOutcome{};
      outcome->kind = TRANSFER_FAILED;
      std::snprintf(outcome->cause, sizeof outcome->cause, "%s",
                    "the request is not one this engine reads");
    }
    return DOWNLOAD_FILE_ERROR;
  }
  return Download(request->url, request->filePath, request->resume,
                  AsksOf(*request), proxy, userData, progress, outcome);
}

}  // namespace clipcore
