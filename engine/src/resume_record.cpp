// The record beside a partial file that says which file its bytes belong
// to: the server's total length and validators. A continued download asks
// for the rest only of that file (If-Range) and checks the total it gets.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine.h"
#include "platform/wide_path.h"

namespace clipcore {
namespace {

using Json = nlohmann::json;

std::wstring RecordPath(const wchar_t* filePath) {
  return std::wstring(filePath) + L".ctl";
}

// A missing key and a value of another type both give an empty string, which the comparisons below
// treat as not known.
std::string TextOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>()
                                                     : "";
}

std::optional<std::string> ReadWholeFile(const wchar_t* path) {
  FILE* file = platform::OpenWidePath(path, "rb");
  if (file == nullptr) return std::nullopt;
  std::string text;
  char buffer[4096];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, read);
  }
  std::fclose(file);
  return text;
}

// A list that cannot be read names nothing done: the ranges are fetched
// again rather than trusted.
std::vector<ByteRange> RangesOf(const Json& list) {
  std::vector<ByteRange> ranges;
  if (!list.is_array()) return ranges;
  for (const Json& pair : list) {
    // Negative numbers and fractions are not unsigned in the parser's terms, so they spoil the
    // list as a wrong shape does.
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_unsigned() ||
        !pair[1].is_number_unsigned()) {
      return {};
    }
    ranges.push_back(
        {pair[0].get<std::uint64_t>(), pair[1].get<std::uint64_t>()});
  }
  return ranges;
}

}  // namespace

std::optional<ResumeRecord> ReadResumeRecord(const wchar_t* filePath) {
  const std::optional<std::string> text =
      ReadWholeFile(RecordPath(filePath).c_str());
  if (!text) return std::nullopt;
  // With exceptions switched off, broken text gives a discarded value, which the object test below
  // turns away.
  const Json parsed = Json::parse(*text, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  const auto total = parsed.find("total");
  if (total == parsed.end() || !total->is_number_unsigned()) {
    return std::nullopt;
  }
  ResumeRecord record;
  record.address = TextOf(parsed, "address");
  record.total = total->get<std::uint64_t>();
  record.etag = TextOf(parsed, "etag");
  record.lastModified = TextOf(parsed, "last-modified");
  // An absent list leaves done unset, which is not the same as an empty one: SegmentedTransfer
  // continues by ranges only when done is set, even if it names nothing.
  const auto done = parsed.find("done");
  if (done != parsed.end()) record.done = RangesOf(*done);
  return record;
}

bool WriteResumeRecord(const wchar_t* filePath, const ResumeRecord& record) {
  Json json = {{"address", record.address},
               {"total", record.total},
               {"etag", record.etag},
               {"last-modified", record.lastModified}};
  if (record.done) {
    Json done = Json::array();
    for (const ByteRange& range : *record.done) {
      done.push_back({range.begin, range.end});
    }
    json["done"] = std::move(done);
  }
  const std::string text = json.dump();
  const std::wstring path = RecordPath(filePath);
  // The new text goes to a file of its own and then replaces the record, so a failed write leaves
  // the former record intact.
  const std::wstring fresh = path + L".new";
  FILE* file = platform::OpenWidePath(fresh.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose stands first so that the file is closed even after a short write. Buffered bytes may
  // fail only at this point, so its result counts too.
  if (std::fclose(file) != 0 || !written) {
    platform::RemoveWidePath(fresh.c_str());
    return false;
  }
  return platform::ReplaceWidePath(fresh.c_str(), path.c_str());
}

void RemoveResumeRecord(const wchar_t* filePath) {
  platform::RemoveWidePath(RecordPath(filePath).c_str());
}

// May return an empty string when the record holds no usable validator; StartConnection then sends
// no If-Range header.
std::string IfRangeValue(const ResumeRecord& record) {
  // A weak validator may not stand for the bytes.
  if (!record.etag.empty() && record.etag.rfind("W/", 0) != 0) {
    return record.etag;
  }
  return record.lastModified;
}

// Works both ways: given the ranges still missing, as KeepRecord does, it returns the written
// ones. With a total of 100 and {40,60}, {0,10}, {50,70} it returns {10,40} and {70,100}.
std::vector<ByteRange> MissingRanges(std::uint64_t total,
                                     std::vector<ByteRange> done) {
  // The sweep below finds gaps by comparing each start with the furthest end so far, which holds
  // only in order of begin.
  std::sort(
      done.begin(), done.end(),
      [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
  std::vector<ByteRange> missing;
  std::uint64_t at = 0;
  for (const ByteRange& range : done) {
    // Empty, reversed or overlong ranges are passed over, so their bytes count as missing unless
    // another range covers them.
    if (range.begin >= range.end || range.end > total) continue;
    if (range.begin > at) missing.push_back({at, range.begin});
    // A range nested in an earlier one must not move the position back.
    at = std::max(at, range.end);
  }
  if (at < total) missing.push_back({at, total});
  return missing;
}

bool IsOtherFileThan(const ResumeRecord& record, const std::string& etag,
                     const std::string& lastModified,
                     std::optional<std::uint64_t> total) {
  // A validator counts only when both sides have one; a header the server left out proves no
  // difference.
  const auto differs = [](const std::string& kept, const std::string& now) {
    return !kept.empty() && !now.empty() && kept != now;
  };
  return (total && *total != record.total) || differs(record.etag, etag) ||
         differs(record.lastModified, lastModified);
}

// "bytes 0-499/1234" gives 499. The number must be followed directly by the slash and must not lie
// before the range's start.
std::optional<std::uint64_t> ParseContentRangeLast(const std::string& value) {
  const std::int64_t first = ParseContentRangeStart(value);
  if (first < 0) return std::nullopt;
  const size_t dash = value.find('-');
  const char* digits = value.c_str() + dash + 1;
  // strtoull would skip spaces and accept a sign, so the first character has to be a digit.
  if (*digits < '0' || *digits > '9') return std::nullopt;
  char* end = nullptr;
  const unsigned long long last = std::strtoull(digits, &end, 10);
  if (*end != '/' || last < static_cast<unsigned long long>(first)) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(last);
}

std::optional<std::uint64_t> ParseContentRangeTotal(const std::string& value) {
  if (ParseContentRangeStart(value) < 0) return std::nullopt;
  const size_t slash = value.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const char* digits = value.c_str() + slash + 1;
  if (*digits < '0' || *digits > '9') return std::nullopt;
  char* end = nullptr;
  const unsigned long long total = std::strtoull(digits, &end, 10);
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  // Only white space may follow the total; other trailing text rejects the value.
  if (*end != '\0') return std::nullopt;
  return static_cast<std::uint64_t>(total);
}

}  // namespace clipcore
