// The record beside a partial file that says which file its bytes belong
// to: the server's total length and validators. A continued download asks
// for the rest only of that file (If-Range) and checks the total it gets.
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

}  // namespace

std::optional<ResumeRecord> ReadResumeRecord(const wchar_t* filePath) {
  const std::optional<std::string> text =
      ReadWholeFile(RecordPath(filePath).c_str());
  if (!text) return std::nullopt;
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
  return record;
}

bool WriteResumeRecord(const wchar_t* filePath, const ResumeRecord& record) {
  const Json json = {{"address", record.address},
                     {"total", record.total},
                     {"etag", record.etag},
                     {"last-modified", record.lastModified}};
  const std::string text = json.dump();
  const std::wstring path = RecordPath(filePath);
  const std::wstring fresh = path + L".new";
  FILE* file = platform::OpenWidePath(fresh.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) {
    platform::RemoveWidePath(fresh.c_str());
    return false;
  }
  return platform::ReplaceWidePath(fresh.c_str(), path.c_str());
}

void RemoveResumeRecord(const wchar_t* filePath) {
  platform::RemoveWidePath(RecordPath(filePath).c_str());
}

std::string IfRangeValue(const ResumeRecord& record) {
  // A weak validator may not stand for the bytes.
  if (!record.etag.empty() && record.etag.rfind("W/", 0) != 0) {
    return record.etag;
  }
  return record.lastModified;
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
  if (*end != '\0') return std::nullopt;
  return static_cast<std::uint64_t>(total);
}

}  // namespace clipcore
