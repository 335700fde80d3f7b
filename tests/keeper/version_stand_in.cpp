// Stands in for yt-dlp and Deno in the Windows tests: answers "--version"
// with the line appended to its own file, exits with the code appended
// after it, and fails at everything else.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "stand_in_answer.h"

namespace {

std::string OwnBytes() {
  wchar_t own[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return "";
  std::ifstream file(own, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file),
                     std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--version") != 0) return 2;
  const std::string bytes = OwnBytes();
  // The last marker: the first lies in this program's own constants.
  const size_t marker = bytes.rfind(kStandInMarker);
  if (marker == std::string::npos) return 3;
  const std::string answer = bytes.substr(marker + std::strlen(kStandInMarker));
  const size_t newline = answer.find('\n');
  if (newline == std::string::npos) return 3;
  std::printf("%s\n", answer.substr(0, newline).c_str());
  return std::atoi(answer.c_str() + newline + 1);
}
