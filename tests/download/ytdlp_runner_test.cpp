// The pieces of a yt-dlp run that need no process: its arguments, its
// proxy, its progress lines, and the names that a merge gives.
#include "tasks/ytdlp_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/shell.h"
#include "scoped_env.h"
#include "tasks/download_worker.h"
#include "tasks/ytdlp_errors.h"

namespace {

TEST(YtdlpArguments, NoAddressIsReadAsAnOption) {
  const auto analysis = AnalysisArguments("-o/tmp/x");
  ASSERT_GE(analysis.size(), 2u);
  EXPECT_EQ(analysis[analysis.size() - 2], "--");
  EXPECT_EQ(analysis.back(), "-o/tmp/x");
  const auto download =
      DownloadArguments("--exec=rm", "18/best", "/out/100% a.mp4");
  EXPECT_EQ(download[download.size() - 2], "--");
  EXPECT_EQ(download.back(), "--exec=rm");
  const auto output = std::find(download.begin(), download.end(), "-o");
  ASSERT_NE(output, download.end());
  EXPECT_EQ(*(output + 1), "/out/100%% a.mp4");
  const auto format = std::find(download.begin(), download.end(), "-f");
  ASSERT_NE(format, download.end());
  EXPECT_EQ(*(format + 1), "18/best");
  EXPECT_EQ(std::find(download.begin(), download.end(), "--limit-rate"),
            download.end());
  const auto limited = DownloadArguments("https://v.test/w", "18", "/o", 2048);
  const auto rate = std::find(limited.begin(), limited.end(), "--limit-rate");
  ASSERT_NE(rate, limited.end());
  EXPECT_EQ(*(rate + 1), "2048");
  EXPECT_LT(rate, std::find(limited.begin(), limited.end(), "--"));
}

TEST(YtdlpArguments, TheTaskOptionsComeBeforeTheAddress) {
  const auto arguments =
      DownloadArguments("https://v.test/w", "18", "/o", 0, "", false,
                        {"--write-subs", "--sub-langs=-en"});
  ASSERT_GE(arguments.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(arguments.end() - 4, arguments.end()),
            (std::vector<std::string>{"--write-subs", "--sub-langs=-en", "--",
                                      "https://v.test/w"}));
}

TEST(YtdlpArguments, PlaylistsAreListedOnlyWhenAsked) {
  const auto listing = AnalysisArguments("https://v.test/list", "", true);
  const auto flat =
      std::find(listing.begin(), listing.end(), "--flat-playlist");
  ASSERT_NE(flat, listing.end());
  EXPECT_LT(flat, std::find(listing.begin(), listing.end(), "--"));
  const auto single = AnalysisArguments("https://v.test/list");
  EXPECT_EQ(std::find(single.begin(), single.end(), "--flat-playlist"),
            single.end());
}

TEST(YtdlpArguments, TheJavaScriptRuntimeWhenOneIsGiven) {
  for (const auto& arguments :
       {AnalysisArguments("https://v.test/w", "/k/deno"),
        DownloadArguments("https://v.test/w", "18", "/o", 0, "/k/deno")}) {
    const auto runtime =
        std::find(arguments.begin(), arguments.end(), "--js-runtimes");
    ASSERT_NE(runtime, arguments.end());
    EXPECT_EQ(*(runtime + 1), "deno:/k/deno");
    EXPECT_LT(runtime, std::find(arguments.begin(), arguments.end(), "--"));
  }
  for (const auto& arguments :
       {AnalysisArguments("https://v.test/w"),
        DownloadArguments("https://v.test/w", "18", "/o")}) {
    EXPECT_EQ(std::find(arguments.begin(), arguments.end(), "--js-runtimes"),
              arguments.end());
  }
}

TEST(YtdlpProxy, CarriedInTheEnvironmentWithItsLoginEscaped) {
  EXPECT_TRUE(ProxyEnvironment(ProxySettings()).empty());
  EXPECT_TRUE(ProxyEnvironment({"proxy.test", "", "u", "p"}).empty());
  const auto plain = ProxyEnvironment({"proxy.test", "3128", "", ""});
  ASSERT_FALSE(plain.empty());
  for (const auto& [name, value] : plain) {
    EXPECT_EQ(value, "http://proxy.test:3128") << name;
  }
  const auto login =
      ProxyEnvironment({"127.0.0.1", "8888", "me@home", "p:a/s%s w"});
  std::set<std::string> names;
  for (const auto& [name, value] : login) {
    names.insert(name);
    EXPECT_EQ(value, "http://me%40home:p%3Aa%2Fs%25s%20w@127.0.0.1:8888");
  }
  EXPECT_EQ(names, (std::set<std::string>{"http_proxy", "https_proxy",
                                          "HTTP_PROXY", "HTTPS_PROXY"}));
}

TEST(YtdlpProgressLine, Table) {
  const struct {
    std::string line;
    bool read;
    std::uint64_t downloaded, total, speed;
  } cases[] = {
      {"clipprogress 1024 45677 NA NA", true, 1024, 45677, 0},
      {"clipprogress 3072 45677 NA 1681224.15", true, 3072, 45677, 1681224},
      {"clipprogress 500 NA 9000.5 100", true, 500, 9000, 100},
      {"clipprogress 500 NA NA NA", true, 500, 0, 0},
      {"clipprogress NA NA NA NA", false, 0, 0, 0},
      {"clipprogress 1 2 3", false, 0, 0, 0},
      {"clipprogress -5 10 NA NA", false, 0, 0, 0},
      {"clipprogress 12abc 10 NA NA", false, 0, 0, 0},
      {"/home/u/Clip.mp4", false, 0, 0, 0},
      {"[download] 10% of 1MiB", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto progress = ParseProgressLine(c.line);
    ASSERT_EQ(progress.has_value(), c.read) << c.line;
    if (!progress) continue;
    EXPECT_EQ(progress->downloaded, c.downloaded) << c.line;
    EXPECT_EQ(progress->total, c.total) << c.line;
    EXPECT_EQ(progress->speed, c.speed) << c.line;
  }
  EXPECT_TRUE(IsErrorLine("ERROR: Unsupported URL: x"));
  EXPECT_FALSE(IsErrorLine("WARNING: ERROR: no"));
}

TEST(YtdlpProgressSum, FilesOneAfterAnother) {
  YtdlpProgressSum sum;
  using Sizes = std::pair<std::uint64_t, std::uint64_t>;
  auto add = [&sum](std::uint64_t downloaded, std::uint64_t total) {
    const auto s = sum.Add(downloaded, total);
    return Sizes(s.downloaded, s.total);
  };
  EXPECT_EQ(add(100, 1000), Sizes(100, 1000));
  EXPECT_EQ(add(1000, 1000), Sizes(1000, 1000));
  // The audio file begins.
  EXPECT_EQ(add(10, 200), Sizes(1010, 1200));
  EXPECT_EQ(add(200, 200), Sizes(1200, 1200));
  YtdlpProgressSum unknown;
  EXPECT_EQ(unknown.Add(5, 0).total, 0u);
}

TEST(MergedSuffix, Table) {
  const wxString task = "/out/Clip1920x1080 mp4 (merged).mp4";
  EXPECT_EQ(MergedSuffix(task, ".mp4", task), std::nullopt);
  EXPECT_EQ(MergedSuffix(task, ".mp4", ""), std::nullopt);
  EXPECT_EQ(MergedSuffix(task, ".mp4", "/out/Clip1920x1080 mp4 (merged).mkv"),
            wxString(".mkv"));
  EXPECT_EQ(MergedSuffix(task, ".mp4", "/elsewhere/Clip.mkv"), std::nullopt);
  EXPECT_EQ(
      MergedSuffix(task, ".mp4", "/out/Clip1920x1080 mp4 (merged)x/y.mkv"),
      std::nullopt);
}

TEST(YtdlpFailureMessage, NamesTheErrorAndTheVersion) {
  YtdlpAnalysis analysis;
  analysis.ran = true;
  analysis.error = "ERROR: Unsupported URL: http://a.test/";
  EXPECT_EQ(YtdlpFailureMessage(analysis, "2023.03.04"),
            "No video found: This address has no video that yt-dlp can "
            "read. (yt-dlp 2023.03.04)");
}

TEST(YtdlpErrors, OneSentenceEach) {
  const std::string report =
      "; please report this issue on  https://github.com/yt-dlp/yt-dlp/"
      "issues?q= , filling out the appropriate issue template. Confirm you "
      "are on the latest version using  yt-dlp -U";
  const struct {
    std::string line;
    const char* sentence;
  } cases[] = {
      {"ERROR: [generic] None: Unable to download webpage: HTTP Error 404: "
       "File not found (caused by <HTTPError 404: 'File not found'>)" +
           report,
       "The page was not found (HTTP 404)."},
      {"ERROR: Unsupported URL: http://a.test/page.html",
       "This address has no video that yt-dlp can read."},
      {"ERROR: [youtube] abc: Private video. Sign in if you've been granted "
       "access",
       "This video is private: cookies from your browser may help."},
      {"ERROR: [youtube] abc: Sign in to confirm you're not a bot.",
       "This video needs sign-in: cookies from your browser may help."},
      {"ERROR: [youtube] abc: Video unavailable. This video has been removed",
       "This video is unavailable."},
      {"ERROR: [vimeo] 1: HTTP Error 403: Forbidden" + report,
       "The site refused access (HTTP 403): cookies from your browser may "
       "help."},
      {"ERROR: [youtube] abc: Requested format is not available. Use "
       "--list-formats",
       "The chosen quality is no longer offered: read the address again."},
      {"ERROR: [generic] x: Unable to download webpage: <urlopen error "
       "[Errno -2] Name or service not known>" +
           report,
       "The site could not be reached: check the network and the proxy."},
      {"ERROR: [site] 7: Something new went wrong" + report,
       "Something new went wrong."},
      {"yt-dlp ended with status 2", "yt-dlp ended with status 2."},
      {"", "yt-dlp could not read this address."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadableYtdlpError(c.line), c.sentence) << c.line;
    EXPECT_EQ(ReadableYtdlpError(c.line).find("report"), std::string::npos);
  }
}

TEST(YtdlpErrors, TheLogKeepsTheWordsWithoutQueriesOrBoilerplate) {
  EXPECT_EQ(
      LoggableYtdlpError(
          "ERROR: [download] Got error: HTTP Error 403 at "
          "https://r1.example.test/videoplayback?expire=1&sig=AB12&key=yt8 "
          "(x); please report this issue on https://github.com/yt-dlp/"
          "yt-dlp/issues?q= , filling out the template."),
      "ERROR: [download] Got error: HTTP Error 403 at "
      "https://r1.example.test/videoplayback?... (x)");
}

#ifdef _WIN32
// Windows looks beside the program before PATH: a yt-dlp.exe shipped in the
// program's folder is the one run.
TEST(YtdlpProgram, TheOneBesideTheProgramIsChosen) {
  namespace fs = std::filesystem;
  const fs::path own = fs::u8path(platform::ExecutablePath());
  const fs::path beside = own.parent_path() / "yt-dlp.exe";
  fs::copy_file(own, beside, fs::copy_options::overwrite_existing);
  const testsupport::ScopedEnv unchosen("CLIP_YTDLP");
  const testsupport::ScopedEnv emptyPath("PATH", "C:\\nowhere");
  const std::string found = YtdlpProgram();
  fs::remove(beside);
  EXPECT_EQ(fs::u8path(found), beside) << found;
}
#endif

}  // namespace
