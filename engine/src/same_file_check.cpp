// Whether a new address serves the file a partial file was begun from,
// when its record has no validator to ask with: a few short ranges of the
// bytes on disk are asked for and compared.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "platform/wide_path.h"

namespace clipcore {
namespace {

// Both the most bytes one sample covers and the most Collect accepts, so a correct answer to a
// sample's range always fits.
constexpr std::uint64_t kSampleBytes = 4096;

struct HandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
// unique_ptr skips its deleter for a null pointer, so a failed open never reaches fclose.
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// A piece of the file by offset and length; SamplesOf makes none of length zero, which ServerHas
// and BytesOnDisk rely on.
struct Sample {
  std::uint64_t at;
  std::uint64_t length;
};

// The first, a middle and the last few bytes that the file holds.
std::vector<Sample> SamplesOf(const std::vector<ByteRange>& held) {
  // Ranges are half-open. With the single range [0, 1000000) held, the samples start at 0, 500000
  // and 995904, each 4096 bytes long; in a short range they may overlap.
  std::vector<Sample> samples;
  if (held.empty()) return samples;
  const auto add = [&samples](const ByteRange& range, bool fromEnd) {
    const std::uint64_t length =
        std::min(kSampleBytes, range.end - range.begin);
    // An empty sample would make the last byte asked for in ServerHas fall before the first.
    if (length == 0) return;
    samples.push_back({fromEnd ? range.end - length : range.begin, length});
  };
  add(held.front(), false);
  const ByteRange& middle = held[held.size() / 2];
  const std::uint64_t centre = middle.begin + (middle.end - middle.begin) / 2;
  add({centre, middle.end}, false);
  add(held.back(), true);
  return samples;
}

size_t Collect(char* data, size_t size, size_t count, void* sink) {
  auto* body = static_cast<std::string*>(sink);
  // Returning less than was given makes libcurl end the transfer, so a server that ignores the
  // range cannot send its whole file here.
  if (body->size() + size * count > kSampleBytes) return 0;
  body->append(data, size * count);
  return size * count;
}

SameBytes ServerHas(const char* url, const TransferAsks& asks,
                    const ProxyInfo* proxy, const Sample& sample,
                    const std::string& onDisk) {
  std::unique_ptr<CURL, HandleDeleter> handle(curl_easy_init());
  if (!handle) return SameBytes::kUnknown;
  std::string body;
  // An HTTP range includes its last byte: 4096 bytes at 0 are asked for as 0-4095.
  const std::string range = std::to_string(sample.at) + "-" +
                            std::to_string(sample.at + sample.length - 1);
  curl_easy_setopt(handle.get(), CURLOPT_URL, url);
  curl_easy_setopt(handle.get(), CURLOPT_RANGE, range.c_str());
  curl_easy_setopt(handle.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &body);
  // libcurl does not copy the list, so it has to live until the transfer is over.
  const std::unique_ptr<curl_slist, HeaderListDeleter> headers(
      HeaderList(asks, ""));
  if (headers)
    curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headers.get());
  ApplyCookies(handle.get(), asks);
  ApplyProxy(handle.get(), proxy);
  ApplyTransferLimits(handle.get());
  // Stays 0 when no response arrives, which then counts as unknown.
  long status = 0;
  const CURLcode code = curl_easy_perform(handle.get());
  curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
  // Only the range asked for tells: an error, or the whole file, is left
  // for the transfer to meet.
  if (status != 206) return SameBytes::kUnknown;
  if (code != CURLE_OK) {
    // Collect refused the body: a partial answer longer than any sample cannot be the bytes asked
    // for. Other errors, such as a broken connection, say nothing about the file.
    return code == CURLE_WRITE_ERROR ? SameBytes::kOther : SameBytes::kUnknown;
  }
  return body == onDisk ? SameBytes::kSame : SameBytes::kOther;
}

// Empty means the seek failed or the file ended before the sample did.
std::string BytesOnDisk(FILE* file, const Sample& sample) {
  std::string bytes(sample.length, '\0');
  if (std::fseek(file, static_cast<long>(sample.at), SEEK_SET) != 0 ||
      std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    return std::string();
  }
  return bytes;
}

}  // namespace

SameBytes ServesTheSameBytes(const char* url, const wchar_t* filePath,
                             const std::vector<ByteRange>& held,
                             const TransferAsks& asks, const ProxyInfo* proxy) {
  std::unique_ptr<FILE, FileCloser> file(
      platform::OpenWidePath(filePath, "rb"));
  const std::vector<Sample> samples = SamplesOf(held);
  if (!file || samples.empty()) return SameBytes::kUnknown;
  for (const Sample& sample : samples) {
    const std::string onDisk = BytesOnDisk(file.get(), sample);
    if (onDisk.empty()) return SameBytes::kUnknown;
    const SameBytes answer = ServerHas(url, asks, proxy, sample, onDisk);
    // The first sample that differs or cannot be judged settles the result, and no further
    // requests are made.
    if (answer != SameBytes::kSame) return answer;
  }
  return SameBytes::kSame;
}

}  // namespace clipcore
