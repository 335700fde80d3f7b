// The platform tests' program. Started with "--echo", it is the child of
// the child-process tests instead: it writes each further argument in
// brackets on a line of its own to standard output, "done" to standard
// error, and ends with code 7. Started with "--record FILE", it writes
// each further argument on a line of its own to FILE: a stand-in for the
// programs the shell starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform_test_support.h"

#ifdef _WIN32
// shellapi.h needs what windows.h declares.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#endif

namespace platformtest {
std::string programPath;
}  // namespace platformtest

namespace {

// The arguments in UTF-8: on Windows from the wide command line, since
// the narrow one is in the ANSI code page.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0,
                                         nullptr, nullptr);
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr,
                        nullptr);
    text.pop_back();
    arguments.push_back(text);
  }
  LocalFree(wide);
  return arguments;
#else
  return std::vector<std::string>(argv, argv + argc);
#endif
}

int Echo(const std::vector<std::string>& arguments) {
  for (size_t i = 2; i < arguments.size(); ++i) {
    std::printf("[%s]\n", arguments[i].c_str());
  }
  std::fflush(stdout);
  std::fprintf(stderr, "done\n");
  return 7;
}

// Written aside and renamed, so that a reader never sees half of it.
int Record(const std::vector<std::string>& arguments) {
  if (arguments.size() < 3) return 2;
  const std::string part = arguments[2] + ".part";
  FILE* file = std::fopen(part.c_str(), "wb");
  if (file == nullptr) return 1;
  for (size_t i = 3; i < arguments.size(); ++i) {
    std::fprintf(file, "%s\n", arguments[i].c_str());
  }
  std::fclose(file);
  return std::rename(part.c_str(), arguments[2].c_str()) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = Arguments(argc, argv);
  if (arguments.size() > 1 && arguments[1] == "--echo") return Echo(arguments);
  if (arguments.size() > 1 && arguments[1] == "--record") {
    return Record(arguments);
  }
  platformtest::programPath = argv[0];
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
