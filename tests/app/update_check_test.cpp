/*
 * Checks the search for a newer version, from comparing version numbers to the event that brings
 * the result. Comparison, reading of the product list and wording of the message are tested alone,
 * without a server. UpdateCheckTest then runs the whole path: an option file names a local server,
 * DomainOption loads it and starts the check, and the result arrives as a queued event. An empty
 * version stands for a failed check all along that path.
 */
#include "core/update_check.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <chrono>

#include "core/app_util.h"
#include "core/domain_option.h"
#include "core/version.h"
#include "fixture_server.h"
#include "home_test.h"
#include "loopback.h"
#include "temp_dir.h"
#include "wait_for.h"

namespace {

// Parts compare as numbers, so "2.1.10" is newer than "2.1.9", which a comparison of text would
// turn round. Missing parts count as zero: "2.1" equals "2.1.0". Text without a number ranks below
// a real version, so "garbage" is not taken for an update.
TEST(CompareVersions, Table) {
  const struct {
    wxString local, remote;
    int sign;  // -1: remote newer, 0: same, 1: local newer
  } cases[] = {
      {"2.1.3", "2.1.3", 0},    {"2.1.3", "2.1.4", -1},
      {"2.1.3", "2.1.2", 1},    {"2.1.3", "2.1.10", -1},
      {"2.1.9", "2.1.10", -1},  {"2.1.10", "2.1.3", 1},
      {"2.1.3", "3.0", -1},     {"2.1.3", "2.2", -1},
      {"2.1.3", "2.1", 1},      {"2.1", "2.1.0", 0},
      {"2.1.3", "10.0.0", -1},  {"2.1.3", "garbage", 1},
      {"2.1.3", "2.1.3.1", -1}, {"2.1.3", "2.1.300", -1},
  };
  for (const auto& c : cases) {
    const int result = CompareVersions(c.local, c.remote);
    // Only the sign is promised, so the result is reduced to -1, 0 or 1 before comparing.
    EXPECT_EQ((result > 0) - (result < 0), c.sign)
        << c.local << " vs " << c.remote;
  }
}

// A key has nine bytes whatever the version: eleven parts, parts of five digits, or none. No byte
// may be zero, so the key stays whole even where a zero would end a string.
TEST(CompareVersions, KeysFitNineBytes) {
  for (const wxString version :
       {"2.1.3", "1.2.3.4.5.6.7.8.9.10.11", "99999.99999", "", "..."}) {
    EXPECT_EQ(VersionKey(version).size(), 9u) << version;
    EXPECT_EQ(VersionKey(version).find('\0'), std::string::npos) << version;
  }
}

// Feeds the text straight to the reader, so neither an option file nor a server is needed. The log
// is silenced for the broken documents.
wxString VersionIn(const std::string& xml) {
  wxLogNull quiet;
  wxStringInputStream stream(wxString::FromUTF8(xml));
  return DomainOption("").ReadLatestVersion(stream);
}

// Attributes count by order, not by name: the version is the value right after the one that equals
// the product's name. An extra attribute between them is therefore taken as the version ("x"), and
// a version placed before the name is not found. The name must match in case, nested elements are
// ignored, and of several matching products the last one wins ("2.3.0").
TEST(FindProductVersion, Table) {
  const std::string name = "Brisko Clip Fetcher";
  const struct {
    std::string body;
    wxString version;
  } cases[] = {
      {"<p name=\"" + name + "\" version=\"2.2.0\"/>", "2.2.0"},
      {"<p name=\"" + name + "\" extra=\"x\" version=\"2.2.0\"/>", "x"},
      {"<p a=\"" + name + "\" v=\"2.2.0\"/><p a=\"" + name + "\" v=\"2.3.0\"/>",
       "2.3.0"},
      {"<p a=\"" + name + "\" v=\"2.2.0\"/><p a=\"Other\" v=\"9.0\"/>",
       "2.2.0"},
      {"<p a=\"brisko clip fetcher\" v=\"2.2.0\"/>", ""},
      {"<p v=\"2.2.0\" a=\"" + name + "\"/>", ""},
      {"<p a=\"" + name + "\" b=\"" + name + "\" v=\"3\"/>", name},
      {"<p><q a=\"" + name + "\" v=\"2.2.0\"/></p>", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        VersionIn("<?xml version=\"1.0\"?><products>" + c.body + "</products>"),
        c.version)
        << c.body;
  }
  EXPECT_EQ(VersionIn("<products><p a="), "");
}

TEST(UpdateMessages, ThreeOutcomes) {
  const UpdateMessage failed = BuildUpdateMessage("");
  EXPECT_EQ(failed.kind, UpdateMessage::Kind::kFailed);
  EXPECT_EQ(failed.text,
            "Update failed!Please check if the network is available.");
  const UpdateMessage newer = BuildUpdateMessage("2.2.0");
  EXPECT_EQ(newer.kind, UpdateMessage::Kind::kNewer);
  EXPECT_EQ(newer.text,
            "A new version of Brisko Clip Fetcher(2.2.0) is available. Click "
            "Yes to open download page.");
  // An equal version and older ones give the same message, so a server that lags behind offers no
  // downgrade.
  for (const wxString remote : {CLIP_VERSION, "2.0.9", "1.0"}) {
    const UpdateMessage latest = BuildUpdateMessage(remote);
    EXPECT_EQ(latest.kind, UpdateMessage::Kind::kLatest) << remote;
    EXPECT_EQ(latest.text, "This version of Brisko Clip Fetcher(" CLIP_VERSION
                           ") is the latest "
                           "version.");
  }
}

// Receives the update results that the check queues.
class ResultCatcher : public wxEvtHandler {
 public:
  // Handles the queued results in the order they arrive and keeps their strings, so a test can
  // tell no event at all from one with an empty version.
  ResultCatcher() { Bind(EVT_UPDATE_RESULT, &ResultCatcher::OnResult, this); }
  std::vector<wxString> results;

 private:
  void OnResult(wxCommandEvent& event) { results.push_back(event.GetString()); }
};

class UpdateCheckTest : public ::testing::Test {
 protected:
  // Runs the check with the given update base and returns what arrived.
  std::vector<wxString> Check(std::string base) {
    // The address becomes XML text, so each "&" must be escaped. The search goes on one character
    // after the match; starting at the match again would find the new "&amp;" and never end.
    for (size_t at = base.find('&'); at != std::string::npos;
         at = base.find('&', at + 1)) {
      base.replace(at, 1, "&amp;");
    }
    // The empty elements keep their places in the list, so the base lands where DomainOption looks
    // for the update address.
    testsupport::WriteFile(
        dir_ / "option.cfg",
        "<?xml version=\"1.0\"?><o><v><a>h</a><b/><c>s</c><d/><e>" + base +
            "</e><f>http://download.test/</f></v></o>");
    DomainOption option(wxString::FromUTF8((dir_ / "option.cfg").string()));
    option.Load();
    ResultCatcher catcher;
    // The catcher lives on this function's stack, so the check must have ended and its events must
    // be handled before the return.
    option.SetResultTarget([&catcher] { return &catcher; });
    {
      wxLogNull quiet;
      option.CheckForUpdate();
    }
    EXPECT_TRUE(testsupport::WaitFor("the check's end", [&option] {
      return !option.IsCheckingForUpdate();
    }));
    // Through the application, which turns only handlers with queued
    // events: a check that cannot start queues none.
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    return catcher.results;
  }

  std::string Serve(const std::string& stem, const std::string& body) {
    // The file is stored with "-update.xml" but the returned base lacks it, because the program
    // adds that ending itself.
    server_.AddFile("/" + stem + "-update.xml", body, "text/xml");
    return server_.BaseUrl() + "/" + stem;
  }

  // Another product with a higher version stands first, so taking the first entry or the highest
  // number would give "9.9.9".
  static std::string UpdateFile(const std::string& version) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<products>\n"
           "  <product name=\"Other Tool\" version=\"9.9.9\"/>\n"
           "  <product name=\"Brisko Clip Fetcher\" version=\"" +
           version + "\"/>\n</products>\n";
  }

  fixture::Server server_;
  testsupport::TempDir dir_;
};

TEST_F(UpdateCheckTest, ResultsFromTheUpdateServer) {
  using Results = std::vector<wxString>;
  EXPECT_EQ(Check(Serve("newer", UpdateFile("2.2.0"))), Results{"2.2.0"});
  EXPECT_EQ(Check(Serve("equal", UpdateFile(CLIP_VERSION))),
            Results{CLIP_VERSION});
  // An older version is delivered as it is; judging it is left to BuildUpdateMessage.
  EXPECT_EQ(Check(Serve("older", UpdateFile("2.0.1"))), Results{"2.0.1"});
  // From here on each check fails in another way: product not listed, broken XML, no such file,
  // and a port where nobody listens. Each has to bring exactly one empty result, so the user hears
  // of the failure.
  EXPECT_EQ(
      Check(Serve("missing", "<products><p name=\"X\" v=\"1\"/></products>")),
      Results{""});
  EXPECT_EQ(Check(Serve("broken", "<products><product name=")), Results{""});
  EXPECT_EQ(Check(server_.BaseUrl() + "/absent"), Results{""});
  const int closedPort = testsupport::FreeLoopbackPort();
  EXPECT_EQ(Check("http://127.0.0.1:" + std::to_string(closedPort) + "/x"),
            Results{""});
}

// With an address that cannot be used the check does not start and queues no event, unlike a
// failed one, which brings an empty string.
TEST_F(UpdateCheckTest, InvalidAddressShowsNothing) {
  EXPECT_TRUE(Check("").empty());
  EXPECT_TRUE(Check("not a url").empty());
  // The "#" turns the added "-update.xml" into a fragment, so the path would name an existing
  // file. It is the scheme that must be refused here.
  EXPECT_TRUE(Check("file:///etc/passwd#").empty());
  EXPECT_TRUE(Check("ftp://127.0.0.1/x").empty());
}

TEST_F(UpdateCheckTest, SilentServerTimesOut) {
  server_.AddFile("/stall", UpdateFile("2.2.0"), "text/xml");
  // The timeout outlasts this test, so it is set to 15 seconds again afterwards; otherwise later
  // checks would give up after half a second.
  SetUpdateTimeout(std::chrono::milliseconds(500));
  const auto start = std::chrono::steady_clock::now();
  // The added "-update.xml" ends up as the value of "stem", which leaves the path "/stall" intact.
  EXPECT_EQ(Check(server_.BaseUrl() + "/stall?stall=1&stem="),
            std::vector<wxString>{""});
  SetUpdateTimeout(std::chrono::seconds(15));
  // Ten seconds lie well above the 500 ms set and below the usual 15, so a check that ignored the
  // short timeout would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
