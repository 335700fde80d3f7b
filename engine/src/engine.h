// Internals of the clipcore engine, shared by its sources and its tests.
// Nothing here is exported from the shared library.
#ifndef CLIPCORE_ENGINE_H
#define CLIPCORE_ENGINE_H

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clipcore.h"
#include "web/web_address.h"
#include "web/web_page.h"

namespace clipcore {

// --- Operations of the service table ---
int DownloadThumbnail(ClipcoreService* service, const char* watchUrl,
                      const ProxyInfo* proxy, const wchar_t* imagePath);
VideoInfoNode* GetVideoInfo(ClipcoreService* service, const char* watchUrl,
                            const ProxyInfo* proxy, void* userData,
                            ProgressCallback progress);
int DownloadFile(ClipcoreService* service, const char* url,
                 const wchar_t* filePath, int resume, const ProxyInfo* proxy,
                 void* userData, ProgressCallback progress);
int DownloadFileReporting(ClipcoreService* service, const char* url,
                          const wchar_t* filePath, int resume,
                          const ProxyInfo* proxy, void* userData,
                          ProgressCallback progress, TransferOutcome* outcome);
int DownloadRequested(ClipcoreService* service, const DownloadRequest* request,
                      const ProxyInfo* proxy, void* userData,
                      ProgressCallback progress, TransferOutcome* outcome);
int FreeVideoInfo(ClipcoreService* service, VideoInfoNode* list);

// --- Page analysis ---
struct StreamFormat {
  const char* label;
  const char* extension;
};

// The known stream format of an itag, or null.
const StreamFormat* FormatLabel(int itag);
std::string PercentDecode(const std::string& text);
std::vector<std::string> SplitByDelimiters(const std::string& text,
                                           const std::string& delimiters);
// The stream list of a fetched page; null when it holds no stream map.
VideoInfoNode* AnalyzePage(const std::string& body);
// HTML character references (named, decimal, hexadecimal) as UTF-8.
std::string DecodeHtmlReferences(const std::string& text);
// A title element's text: whitespace runs as one blank, no blank at either
// end, character references decoded.
std::string CleanPageTitle(const std::string& title);

// What an address answered with: a page to analyse, or a file to offer as
// it is (its body is not fetched).
struct DirectFile {
  std::string contentType;
  std::string fileName;  // from Content-Disposition; may be empty
  std::string finalUrl;  // after redirects; names the file without one
};
struct FetchedPage {
  std::string body;
  std::optional<DirectFile> file;
};
FetchedPage FetchPage(const char* watchUrl, const ProxyInfo* proxy,
                      void* userData, ProgressCallback progress);
// A successful answer that is a media or binary file rather than a page.
bool IsFileAnswer(long status, const std::string& contentType,
                  const std::string& disposition);
// The file name a Content-Disposition value gives; empty when none.
std::string DispositionFileName(const std::string& value);
// The one node that offers a direct file: the address itself, its title
// the file's name without extension, its label the kind of file.
VideoInfoNode* DirectFileNode(const std::string& url, const DirectFile& file);

// The still-image address for a watch address; empty when it names no
// video.
std::string ThumbnailUrl(const std::string& watchUrl);
// "i.ytimg.com", or CLIPCORE_THUMBNAIL_HOST when that is set.
std::string ThumbnailHost();

// --- Transfers ---
// The libcurl options that a ProxyInfo asks for.
struct ProxyOptions {
  bool use = false;
  std::string address;               // host:port
  std::optional<std::string> login;  // user:password
  bool tunnel = false;
  std::optional<curl_proxytype> kind;  // libcurl's default when empty
};
ProxyOptions ChooseProxyOptions(const ProxyInfo* proxy);
int ApplyProxy(CURL* handle, const ProxyInfo* proxy);

// Protocol limits and time-outs that every transfer gets.
void ApplyTransferLimits(CURL* handle);
// The protocol trace on standard error, with credentials hidden.
void EnableTrace(CURL* handle);
// Header lines with the values of Authorization headers replaced.
std::string RedactCredentials(const std::string& headers);

// Limits that keep a transfer from hanging: seconds to set up a connection
// (proxy handshakes included), and seconds without a received byte.
struct TransferTimeouts {
  long connectSeconds = 30;
  long stallSeconds = 60;
};
TransferTimeouts CurrentTransferTimeouts();
void SetTransferTimeouts(const TransferTimeouts& timeouts);

// Each file transfer's receive limit in bytes a second, 0 for none.
int SetTransferSpeedLimit(ClipcoreService* service, int64_t bytesPerSecond);
std::int64_t CurrentTransferSpeedLimit();

// How many connections a file transfer may open at once.
int SetConnectionsPerFile(ClipcoreService* service, int connections);
int CurrentConnectionsPerFile();

// libcurl (7.88) reads all that the socket holds at once, past its own
// receive limit: a transfer's body is paced here instead, against the
// limit of the moment.
class BodyPacer {
 public:
  // Waits until bytes more are due. The wait goes in short steps that call
  // stillWanted, so that a pause or an abort asked meanwhile is heard;
  // false when it said to stop.
  bool Pace(std::size_t bytes, const std::function<bool()>& stillWanted);

 private:
  std::int64_t limit_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::uint64_t bytes_ = 0;
};

// How a transfer ended, before it is copied into the caller's record.
struct Outcome {
  int kind = TRANSFER_FAILED;
  long status = 0;
  std::string cause;
  std::string retryAfter;  // the failing answer's Retry-After, when it had one
  int result = DOWNLOAD_RAN;  // DownloadFile's
};
// Said of a finished download that began again, for the day's log.
extern const char* const kBegunAgain;
extern const char* const kSentWhole;
// Why a transfer failed: the server's file changed under it, its status,
// or the file could not be written (a full disk named as such, being the
// user's to mend).
extern const char* const kOtherFileCause;
std::string StatusCause(long status);
// The seconds a Retry-After value asks to wait (delta-seconds, or an
// HTTP date measured from now, 0 when past); none when it is neither.
std::optional<long> ParseRetryAfter(const std::string& value, std::time_t now);
std::string WriteErrorCause(int error);
// TRANSFER_DISK_FULL for a disk (or quota) that is full, else
// TRANSFER_FAILED.
int WriteErrorKind(int error);

// Header lines as libcurl hands them over: whether one is of a name, and
// its value without the blanks around it.
bool IsHeader(const char* line, std::size_t length, const char* name);
std::string HeaderValue(const char* line, std::size_t length, const char* name);

// How a resumed transfer treats its partial file, decided from the final
// response: append after it, or start the file again from byte 0.
enum class ResumeAction { kAppend, kRestart };
ResumeAction DecideResume(std::uint64_t offset, bool rangeRequested,
                          long status, std::int64_t contentRangeStart);
// The first byte of a "Content-Range: bytes a-b/c" value, or -1.
std::int64_t ParseContentRangeStart(const std::string& value);
// The whole length c of such a value; nothing when it is "*" or unreadable.
std::optional<std::uint64_t> ParseContentRangeTotal(const std::string& value);
// Its last byte b; nothing when unreadable.
std::optional<std::uint64_t> ParseContentRangeLast(const std::string& value);

// Bytes [begin, end) of a file.
struct ByteRange {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  bool operator==(const ByteRange& other) const {
    return begin == other.begin && end == other.end;
  }
};

// What a partial file's bytes are part of, kept beside it (FILE.ctl): the
// address, the server's total length and validators, and for a file
// filled by ranges (made whole-sized at once) the ranges on disk. Written
// atomically, removed once the file is whole.
struct ResumeRecord {
  std::string address;
  std::uint64_t total = 0;
  std::string etag;  // as the server gave it, quotes and all
  std::string lastModified;
  // Only of a file filled by ranges; a file filled from its start has its
  // size for the bytes it holds.
  std::optional<std::vector<ByteRange>> done;
};
std::optional<ResumeRecord> ReadResumeRecord(const wchar_t* filePath);
bool WriteResumeRecord(const wchar_t* filePath, const ResumeRecord& record);
void RemoveResumeRecord(const wchar_t* filePath);
// What If-Range asks with: a strong ETag, else Last-Modified; "" for none.
std::string IfRangeValue(const ResumeRecord& record);
// The ranges of [0, total) that done leaves, in order. Done ranges that
// overlap or reach past the total take nothing more away.
std::vector<ByteRange> MissingRanges(std::uint64_t total,
                                     std::vector<ByteRange> done);
// Whether an answer's validator or length shows another file than the
// record's; an empty one shows nothing.
bool IsOtherFileThan(const ResumeRecord& record, const std::string& etag,
                     const std::string& lastModified,
                     std::optional<std::uint64_t> total);

// What a download asks of its requests beyond its address and file.
struct TransferAsks {
  bool expectMedia = false;          // a web page is not the file
  std::vector<std::string> headers;  // "Name: value", sent with each request
  std::string cookieFile;            // Netscape cookies sent; "" for none
};
// The asks' headers, and ifRange when not empty, as libcurl takes them;
// null for none.
curl_slist* HeaderList(const TransferAsks& asks, const std::string& ifRange);
// The asks' cookie file, on a handle.
void ApplyCookies(CURL* handle, const TransferAsks& asks);

// The first bytes of an answer where media is expected, held back until
// they tell whether it is a web page: nothing of a page reaches the file.
struct PageHold {
  std::string type;  // the answer's Content-Type
  std::string held;
  // Takes the next bytes of the body: kPage, kUndecided (all held), or
  // kNotPage (held is the body so far, to be written).
  PageSniff Take(const char* data, std::size_t size);
  void Reset() {
    type.clear();
    held.clear();
  }
};
extern const char* const kWebPageCause;

// Whether url serves, in a few short ranges of held (the ranges the partial
// file holds), the bytes on disk: how a partial file whose record has no
// validator is recognised at a new address. kUnknown when the server gave
// no such range (an error, or the whole file).
enum class SameBytes { kSame, kOther, kUnknown };
SameBytes ServesTheSameBytes(const char* url, const wchar_t* filePath,
                             const std::vector<ByteRange>& held,
                             const TransferAsks& asks, const ProxyInfo* proxy);

// Fills a file over several connections of one libcurl multi handle.
// A fresh download starts with one request; when its answer offers byte
// ranges of a known length, the file is made whole-sized and split into
// equal shares of up to connections ranges, while what is left would take
// longer than a new request costs.
// A continued one asks for the ranges that its record misses.
Outcome DownloadInRanges(const char* url, const wchar_t* filePath,
                         const std::optional<ResumeRecord>& record,
                         int connections, const ProxyInfo* proxy,
                         void* userData, ProgressCallback progress,
                         const TransferAsks& asks, bool* foundOtherFile);

}  // namespace clipcore

#endif
