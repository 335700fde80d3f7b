// What a start's command line asks for, and what is wrong with it.
#include "intake/intake_request.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <filesystem>

#include "temp_dir.h"

namespace {

// The words are the arguments alone, with no program name before them.
wxArrayString Words(const std::vector<wxString>& words) {
  wxArrayString arguments;
  for (const wxString& word : words) arguments.push_back(word);
  return arguments;
}

TEST(IntakeRequest, AnAddressIsForNewTask) {
  const IntakeRequest request =
      ReadCommandLine(Words({"https://v.test/watch?v=1"}));
  EXPECT_EQ(request.problem, "");
  EXPECT_EQ(request.address, "https://v.test/watch?v=1");
  EXPECT_FALSE(request.add);
  // An empty command line gives an empty address.
  EXPECT_TRUE(ReadCommandLine(Words({})).address.empty());
}

TEST(IntakeRequest, AddTakesAddressFolderAndQuality) {
  // A real folder is needed, since a missing one is refused as unwritable.
  const testsupport::TempDir folder;
  const wxString path = wxString::FromUTF8(folder.Path().generic_string());
  const IntakeRequest request = ReadCommandLine(Words(
      {"--add", "v.test/watch?v=2", "--folder", path, "--quality", "720p"}));
  ASSERT_EQ(request.problem, "");
  ASSERT_TRUE(request.add);
  EXPECT_EQ(request.add->address, "http://v.test/watch?v=2");
  EXPECT_EQ(request.add->folder, path);
  EXPECT_EQ(request.add->quality, Quality::k720p);

  // Handed on, it asks the same.
  const IntakeRequest again = RequestFromJson(RequestToJson(request));
  // The request survives the trip through JSON field by field, so the instance that receives it
  // works with the completed address and not with the words as typed.
  ASSERT_TRUE(again.add);
  EXPECT_EQ(again.add->address, request.add->address);
  EXPECT_EQ(again.add->folder, request.add->folder);
  EXPECT_EQ(again.add->quality, request.add->quality);

  // The value may also follow an equals sign. What is left out stays recognisable: an empty
  // folder, and the best quality as the default.
  const IntakeRequest bare = ReadCommandLine(Words({"--add=https://v.test/3"}));
  ASSERT_TRUE(bare.add);
  EXPECT_EQ(bare.add->folder, "");
  EXPECT_EQ(bare.add->quality, Quality::kBest);
}

// --subscribe reads as --add does; --all and --check-subscriptions are
// handed on with it.
TEST(IntakeRequest, SubscribeAndCheckAreReadAndHandedOn) {
  const testsupport::TempDir folder;
  const wxString path = wxString::FromUTF8(folder.Path().generic_string());
  const struct {
    std::vector<wxString> words;
    const char* address;  // followed; "" for none
    bool all, check;
  } cases[] = {
      {{"--subscribe", "h.test/feed.xml", "--folder", path, "--quality",
        "audio"},
       "http://h.test/feed.xml",
       false,
       false},
      {{"--subscribe", "https://h.test/feed.xml", "--all"},
       "https://h.test/feed.xml",
       true,
       false},
      {{"--check-subscriptions"}, "", false, true},
  };
  for (const auto& c : cases) {
    const IntakeRequest read = ReadCommandLine(Words(c.words));
    ASSERT_EQ(read.problem, "");
    // Each row is checked twice, as read from the words and after the trip through JSON, so a
    // field lost in either direction of the conversion shows up here.
    for (const IntakeRequest& request :
         {read, RequestFromJson(RequestToJson(read))}) {
      EXPECT_FALSE(request.add);
      EXPECT_EQ(request.backCatalogue, c.all);
      EXPECT_EQ(request.checkSubscriptions, c.check);
      // A subscription must be there exactly when the row names an address; --check-subscriptions
      // alone makes none.
      ASSERT_EQ(request.subscribe.has_value(), *c.address != 0);
      if (request.subscribe) {
        EXPECT_EQ(request.subscribe->address, c.address);
      }
    }
  }
  // Only the first row sets both a folder and a quality, so these are checked apart from the loop.
  const IntakeRequest first = ReadCommandLine(Words(cases[0].words));
  EXPECT_EQ(first.subscribe->folder, path);
  EXPECT_EQ(first.subscribe->quality, Quality::kAudio);
}

// A request handed over is checked again as it is read: the text of
// another program on the channel is not trusted further than a command
// line.
TEST(IntakeRequest, AHandedOverTextThatIsNoRequestIsRefused) {
  const struct {
    const char* text;
    const char* problem;  // its start; "" when read
  } cases[] = {
      {R"({"open":"v.test/a"})", ""},
      {R"({})", ""},
      {R"({"add":{"address":"https://v.test/a","quality":"720p"}})", ""},
      {"{\"open\":", "The request is not a JSON object."},
      {R"(["open"])", "The request is not a JSON object."},
      {R"({"open":"file:///etc/passwd"})", "\"file:///etc/passwd\" is not"},
      {R"({"add":{"address":"javascript:x","quality":"best"}})",
       "\"javascript:x\" is not"},
      {R"({"add":{"address":"https://v.test/a","quality":"4k"}})",
       "\"4k\" is no quality"},
      {R"({"add":"https://v.test/a"})", "The request's add is no add."},
      {R"({"subscribe":{"address":7}})", "\"\" is not a web address"},
  };
  // The rows go from readable requests to broken JSON, JSON of the wrong shape, and well-formed
  // requests with bad values. A number in place of an address is read as empty text, which is why
  // the last message quotes nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const IntakeRequest read = RequestFromJson(c.text);
    // Position 0 means that the message starts with the expected text; its remaining words are
    // left open.
    EXPECT_EQ(read.problem.find(c.problem), 0u) << read.problem;
    // A refused request carries no add and no subscription, so nothing can be started from it by a
    // caller that overlooks the problem.
    if (*c.problem != 0) {
      EXPECT_FALSE(read.add || read.subscribe);
    }
  }
  EXPECT_EQ(RequestFromJson(R"({"open":"v.test/a"})").address,
            "http://v.test/a");
  // An empty object is valid and simply asks for nothing, unlike text that is not an object.
  EXPECT_TRUE(RequestFromJson("{}").AsksNothing());
}

// The longest address taken is 16 KiB, in the bytes of its UTF-8.
TEST(IntakeRequest, AddressesOfUpTo16KiBAreTaken) {
  // The part before the x's is 15 bytes long, so the whole is exactly 16384 bytes, the last length
  // that is taken. One more x below is refused.
  const wxString longest = "https://v.test/" + wxString('x', 16 * 1024 - 15);
  const IntakeRequest taken = ReadCommandLine(Words({"--add", longest}));
  ASSERT_TRUE(taken.add) << taken.problem;
  EXPECT_EQ(taken.add->address, longest);
  EXPECT_FALSE(AddRequestFor(longest + "x", std::nullopt).add);
  // Two bytes a character: 8 KiB of them are 16 KiB and a little more.
  const wxString wide = "https://v.test/" + wxString(wxUniChar(0xE9), 8192);
  // 15 + 2 * 8192 = 16399 bytes, though only 8207 characters: a limit counted in characters would
  // let this address through.
  EXPECT_TRUE(OpenRequestFor(wide).problem.StartsWith(
      "The address is longer than 16 KiB"));
}

TEST(IntakeRequest, WorkWithoutAWindowIsToldWithoutOne) {
  const struct {
    std::vector<wxString> words;
    // True when the words ask for work that needs no window, even if they are faulty: the row with
    // quality 4k is refused when read, but still belongs to an add.
    bool withoutWindow;
  } cases[] = {
      {{"--add", "v.test/1"}, true},
      {{"--add=v.test/1", "--quality", "4k"}, true},
      {{"--subscribe", "v.test/feed"}, true},
      {{"--check-subscriptions"}, true},
      {{"https://v.test/1"}, false},
      {{}, false},
      {{"--colour", "red"}, false},
      {{"--address", "v.test/1"}, false},
  };
  // --address begins with the letters of --add and must not be taken for it; an unknown option
  // does not count as work without a window either.
  for (const auto& c : cases) {
    // The row without words has no first element to print, hence the empty text in its place.
    EXPECT_EQ(AsksForNoWindow(Words(c.words)), c.withoutWindow)
        << (c.words.empty() ? wxString() : c.words[0]);
  }
}

// An argument that the toolkit could not read is named, as near as it
// can be shown; text it read is no problem.
TEST(IntakeRequest, AnArgumentThatIsNoTextIsNamed) {
  // A lone E9 byte is not valid UTF-8, so it can only be shown as a question mark.
  const std::vector<std::string> bytes = {"--add", "https://v.test/1",
                                          "--folder", "/tmp/caf\xE9"};
  // The toolkit's list stops after three words while the bytes have four; the one that is absent
  // is the one named.
  EXPECT_TRUE(UnreadableArgumentProblem(
                  Words({"--add", "https://v.test/1", "--folder"}), bytes)
                  .StartsWith("\"/tmp/caf?\" is no text"));
  // The same bytes, but here the toolkit has a word for each of them, so there is nothing to
  // report even though the last is not UTF-8.
  EXPECT_EQ(UnreadableArgumentProblem(Words({"--add", "https://v.test/1",
                                             "--folder", "/tmp/caf\u00E9"}),
                                      bytes),
            "");
  EXPECT_EQ(UnreadableArgumentProblem(Words({"--folder", "/tmp/x"}),
                                      {"--folder", "/tmp/x"}),
            "");
}

// A folder named relative to the start's working folder is handed on
// whole: the running instance works elsewhere.
TEST(IntakeRequest, ARelativeFolderIsMadeAbsolute) {
  const testsupport::TempDir folder;
  std::filesystem::create_directory(folder.Path() / "clips");
  // The working folder belongs to the whole process, so it is kept here to be put back.
  const wxString before = wxGetCwd();
  ASSERT_TRUE(wxSetWorkingDirectory(
      wxString::FromUTF8(folder.Path().generic_string())));
  // This has to run while the working folder is changed, because "clips" is resolved against it as
  // the command line is read.
  const IntakeRequest request = ReadCommandLine(
      Words({"--add", "https://v.test/4", "--folder", "clips"}));
  // Put back before the assertions: a failed ASSERT_TRUE leaves the test at once, and later tests
  // would then run in the temporary folder.
  wxSetWorkingDirectory(before);
  ASSERT_TRUE(request.add) << request.problem;
  EXPECT_EQ(request.add->folder,
            wxString::FromUTF8((folder.Path() / "clips").generic_string()));
}

TEST(IntakeRequest, BadCommandLinesAreRefusedWithTheirReason) {
  const testsupport::TempDir folder;
  const wxString path = wxString::FromUTF8(folder.Path().generic_string());
  const wxString missing = path + "/missing";
  // One byte over the limit: 15 + 16370 = 16385.
  const wxString tooLong = "https://v.test/" + wxString('x', 16 * 1024 - 14);
  const struct {
    std::vector<wxString> words;
    const char* problem;  // the message's start
  } cases[] = {
      {{"--add", "file:///etc/passwd"}, "\"file:///etc/passwd\" is not a web"},
      {{"--add", "ftp://v.test/clip.mp4"}, "\"ftp://v.test/clip.mp4\" is not"},
      {{"--add", "https://v.test/5", "--folder", missing},
       "The folder is unwritable"},
      {{"--add", "https://v.test/5", "--quality", "4k"},
       "\"4k\" is no quality"},
      {{"--folder", path}, "--folder and --quality go with --add or"},
      {{"--subscribe", "file:///etc/passwd"}, "\"file:///etc/passwd\" is not"},
      {{"--subscribe", "https://v.test/5", "--folder", missing},
       "The folder is unwritable"},
      {{"--add", "https://v.test/5", "--subscribe", "https://v.test/6"},
       "--add and --subscribe cannot"},
      {{"--add", "https://v.test/5", "--all"}, "--all goes with --subscribe."},
      {{"--add"}, "Option 'add' requires a value."},
      {{"--colour", "red"}, "Unknown long option 'colour'"},
      {{"https://v.test/1", "https://v.test/2"}, "Unexpected parameter"},
      {{"--add", tooLong}, "The address is longer than 16 KiB"},
      {{"--subscribe", tooLong}, "The address is longer than 16 KiB"},
  };
  // Some rows are wrong in a single value, others only in combination: --add and --subscribe are
  // each fine alone but not together, and --all needs --subscribe. The messages on a missing
  // value, an unknown option and an extra parameter are those of the wxWidgets command line
  // parser.
  for (const auto& c : cases) {
    const IntakeRequest request = ReadCommandLine(Words(c.words));
    EXPECT_TRUE(request.problem.StartsWith(c.problem)) << request.problem;
    // A request is refused as a whole: a good address beside a bad folder or quality does not
    // leave a half-filled add or subscription behind.
    EXPECT_FALSE(request.add) << c.problem;
    EXPECT_FALSE(request.subscribe) << c.problem;
  }
}

}  // namespace
