// Download options: yt-dlp's arguments for them, their checks, and how
// they are stored, in the defaults' file and in the task list.
#include "tasks/download_options.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <fstream>

#include "home_test.h"
#include "tasks/ytdlp_errors.h"

namespace {

using testsupport::TempHomeTest;
using Arguments = std::vector<std::string>;

// Used by the argument, check, attribute and file tests. A field added to DownloadOptions belongs
// here with a value other than its default, or the round trips below cannot notice that it is
// lost.
DownloadOptions EveryOption() {
  DownloadOptions options;
  options.subtitles = "en,de";
  options.subtitlesEmbedded = true;
  options.automaticCaptions = true;
  options.embedMetadata = true;
  options.embedChapters = true;
  options.embedThumbnail = true;
  options.cookiesBrowser = "firefox";
  options.cookiesProfile = "abc.default-release";
  options.fragments = 8;
  options.ownDownloader = true;
  return options;
}

// The lists are compared as vectors, so the order of the arguments counts too. ownDownloader is
// set in EveryOption but yields no argument.
TEST(OptionArguments, Table) {
  DownloadOptions all = EveryOption();
  DownloadOptions beside;
  beside.subtitles = "all";
  DownloadOptions noProfile;
  noProfile.cookiesBrowser = "chromium";
  // One fragment at a time needs no argument, while the default of 4 is spelled out.
  DownloadOptions oneFragment;
  oneFragment.fragments = 1;
  // Automatic captions count only together with subtitle languages. Fragments are set to 1 so that
  // the expected list is wholly empty.
  DownloadOptions captionsWithoutSubtitles;
  captionsWithoutSubtitles.automaticCaptions = true;
  captionsWithoutSubtitles.fragments = 1;
  const struct {
    DownloadOptions options;
    bool ffmpeg;
    Arguments arguments;
  } cases[] = {
      {DownloadOptions(), true, {"--concurrent-fragments=4"}},
      {all,
       true,
       {"--embed-subs", "--write-auto-subs", "--sub-langs=en,de",
        "--embed-metadata", "--embed-chapters", "--embed-thumbnail",
        "--cookies-from-browser=firefox:abc.default-release",
        "--concurrent-fragments=8"}},
      // Without ffmpeg nothing is embedded; subtitles stay beside.
      {all,
       false,
       {"--write-subs", "--write-auto-subs", "--sub-langs=en,de",
        "--cookies-from-browser=firefox:abc.default-release",
        "--concurrent-fragments=8"}},
      {beside,
       true,
       {"--write-subs", "--sub-langs=all", "--concurrent-fragments=4"}},
      {noProfile,
       true,
       {"--cookies-from-browser=chromium", "--concurrent-fragments=4"}},
      {oneFragment, true, {}},
      {captionsWithoutSubtitles, true, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OptionArguments(c.options, c.ffmpeg), c.arguments);
  }
}

TEST(OptionsProblem, Table) {
  const struct {
    // A plain function pointer, which lambdas without captures convert to; each one changes a
    // fresh set of defaults.
    void (*change)(DownloadOptions&);
    bool sound;
  } cases[] = {
      {[](DownloadOptions&) {}, true},
      {[](DownloadOptions& o) { o = EveryOption(); }, true},
      {[](DownloadOptions& o) { o.subtitles = "all"; }, true},
      {[](DownloadOptions& o) { o.subtitles = "en.*,ja,-live_chat"; }, true},
      {[](DownloadOptions& o) { o.subtitles = "en de"; }, false},
      {[](DownloadOptions& o) { o.subtitles = "en,"; }, false},
      {[](DownloadOptions& o) { o.subtitles = "en;rm"; }, false},
      {[](DownloadOptions& o) { o.cookiesBrowser = "netscape"; }, false},
      {[](DownloadOptions& o) { o.cookiesBrowser = "firefox:x"; }, false},
      {[](DownloadOptions& o) {
         // A Windows path brings a single colon, backslashes and a space, all of which a profile
         // may hold. The double colon refused in the next case is what yt-dlp puts before a
         // container's name.
         o.cookiesBrowser = "edge";
         o.cookiesProfile = "C:\\Users\\me\\Edge\\Profile 1";
       },
       true},
      {[](DownloadOptions& o) { o.cookiesProfile = "p::container"; }, false},
      {[](DownloadOptions& o) { o.cookiesProfile = "p\nq"; }, false},
      {[](DownloadOptions& o) { o.fragments = 0; }, false},
      {[](DownloadOptions& o) { o.fragments = 16; }, true},
      {[](DownloadOptions& o) { o.fragments = 17; }, false},
  };
  for (const auto& c : cases) {
    DownloadOptions options;
    // The check judges the whole set of options, so everything but the changed fields must be
    // sound by default.
    c.change(options);
    EXPECT_EQ(!OptionsProblem(options).has_value(), c.sound)
        << options.subtitles << " " << options.cookiesBrowser << " "
        << options.cookiesProfile << " " << options.fragments;
  }
}

// Cookies, fragments and the choice of downloader affect how a file is fetched, not what comes
// with it, so together they still give false.
TEST(AddsToTheFile, SubtitlesOrWhatIsEmbedded) {
  DownloadOptions options;
  options.cookiesBrowser = "firefox";
  options.fragments = 8;
  options.ownDownloader = true;
  EXPECT_FALSE(AddsToTheFile(options));
  // The unary plus turns each lambda into a function pointer; without it the four have different
  // types and the list cannot be deduced.
  for (const auto change :
       {+[](DownloadOptions& o) { o.subtitles = "en"; },
        +[](DownloadOptions& o) { o.embedMetadata = true; },
        +[](DownloadOptions& o) { o.embedChapters = true; },
        +[](DownloadOptions& o) { o.embedThumbnail = true; }}) {
    // A copy for each change, so that one already made cannot hide that the next has no effect.
    DownloadOptions changed = options;
    change(changed);
    EXPECT_TRUE(AddsToTheFile(changed));
  }
}

TEST(NeedsFfmpeg, OnlyForWhatIsEmbedded) {
  DownloadOptions options;
  // Subtitles alone are written beside the video and need no ffmpeg; only embedding them does.
  options.subtitles = "en";
  options.cookiesBrowser = "firefox";
  options.fragments = 16;
  EXPECT_FALSE(NeedsFfmpeg(options));
  options.subtitlesEmbedded = true;
  EXPECT_TRUE(NeedsFfmpeg(options));
  // The embedding flag is still set here, but without languages there is nothing to embed, so it
  // no longer counts.
  options.subtitles.clear();
  EXPECT_FALSE(NeedsFfmpeg(options));
  options.embedChapters = true;
  EXPECT_TRUE(NeedsFfmpeg(options));
}

TEST(OptionAttributes, OnlyWhatDiffersFromTheDefaultIsWrittenAndReadBack) {
  EXPECT_TRUE(OptionAttributes(DownloadOptions()).empty());
  const DownloadOptions all = EveryOption();
  DownloadOptions read;
  // Defaults give no attributes at all, so reading must start from a default set for the two to
  // match again.
  for (const auto& [name, value] : OptionAttributes(all)) {
    EXPECT_TRUE(ReadOptionAttribute(read, name, value)) << name;
  }
  EXPECT_EQ(read, all);
  // False tells the caller that the name is not an option's, as with a task's own Url attribute.
  EXPECT_FALSE(ReadOptionAttribute(read, "Url", "x"));
}

TEST(OptionAttributes, ValuesThatCannotBeReadLeaveTheOptionAsItWas) {
  const struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"Fragments", "0"},         {"Fragments", "many"},
      {"Fragments", "99"},        {"EmbedMetadata", "yes"},
      {"CookiesFrom", "safari"},  {"Subtitles", "en de"},
      {"CookiesProfile", "a::b"},
  };
  for (const auto& c : cases) {
    DownloadOptions options;
    // The result says that the name is an option's, not that the value was good: a refused value
    // still gives true and leaves the field alone.
    EXPECT_TRUE(ReadOptionAttribute(options, c.name, c.value)) << c.name;
    EXPECT_EQ(options, DownloadOptions()) << c.name << "=" << c.value;
  }
}

TEST_F(TempHomeTest, DefaultOptionsAreStoredAndReadBack) {
  const wxString path = Home() + "/download-options.xml";
  EXPECT_EQ(LoadDefaultOptions(path), DownloadOptions());
  ASSERT_TRUE(SaveDefaultOptions(path, EveryOption()));
  EXPECT_EQ(LoadDefaultOptions(path), EveryOption());
  // Saving defaults over a full set must clear every value stored before.
  ASSERT_TRUE(SaveDefaultOptions(path, {}));
  EXPECT_EQ(LoadDefaultOptions(path), DownloadOptions());

  // Cut off inside the tag: the load falls back to the defaults and moves the file aside, so a
  // later save cannot overwrite what the user had.
  std::ofstream(path.utf8_string()) << "<download-options Fragments=";
  EXPECT_EQ(LoadDefaultOptions(path), DownloadOptions());
  EXPECT_FALSE(wxFileExists(path));
  EXPECT_NE(wxFindFirstFile(path + ".damaged-*"), "");
}

TEST(UnknownOption, NamesWhatAnOlderYtdlpRefuses) {
  EXPECT_EQ(UnknownOption("yt-dlp: error: no such option: --embed-chapters"),
            "--embed-chapters");
  // The value after the equals sign is dropped, and the program's name may carry .exe.
  EXPECT_EQ(UnknownOption("yt-dlp.exe: error: no such option: "
                          "--concurrent-fragments=4"),
            "--concurrent-fragments");
  // The same words in an extractor's message are not a refusal of the command line, so they must
  // not match.
  EXPECT_EQ(UnknownOption("ERROR: [generic] no such option: x"), "");
  EXPECT_EQ(UnknownOption("[download] 5% of 1MiB"), "");
  const std::string cause =
      UnknownOptionCause("--embed-chapters", "2021.01.01");
  EXPECT_NE(cause.find("--embed-chapters"), std::string::npos);
  EXPECT_NE(cause.find("2021.01.01"), std::string::npos);
}

}  // namespace
