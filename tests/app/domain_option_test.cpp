/*
 * Checks which texts of a configuration file become the four addresses the program uses. They are
 * taken by their place in the value list, so the sample files shift, shorten or break that list
 * and each row compares all four getters. A file that is malformed or missing has to give four
 * empty strings.
 */
#include "core/domain_option.h"

#include <wx/log.h>

#include "home_test.h"

namespace {

struct OptionValues {
  wxString help, support, update, download;
};

// Uses a new DomainOption for each file, so no value carries over from the row before. The log is
// silenced because some rows load broken or missing files on purpose.
OptionValues LoadOptions(const std::string& file) {
  wxLogNull quiet;
  DomainOption option(wxString::FromUTF8(testsupport::DataFile(file)));
  option.Load();
  return {option.GetHelpPageUrl(), option.GetSupportPageUrl(),
          option.GetUpdateUrl(), option.GetDownloadPageUrl()};
}

TEST(DomainOption, PositionsOfTheValueList) {
  // The update address is the listed text with "-update.xml" added: the "y" that the comment moves
  // into its place becomes "y-update.xml".
  const struct {
    std::string file;
    OptionValues values;
  } cases[] = {
      {"option_four.cfg",
       {"http://help.test/", "http://support.test/", "", ""}},
      {"option_full.cfg",
       {"http://help.test/", "http://support.test/",
        "http://updates.test/clip/brisko-update.xml", "http://download.test/"}},
      // The comment takes position 3; everything after moves down one.
      {"option_comment.cfg",
       {"http://help.test/", "", "y-update.xml", "http://updates.test/u"}},
      // The parser drops the first line feed of a text, nothing else.
      {"option_newlines.cfg",
       {"      http://help.test/\n    ", "http://support.test/", "-update.xml",
        ""}},
      {"option_malformed.cfg", {"", "", "", ""}},
      {"option_text_first.cfg", {"", "", "", ""}},
      {"no_such_file.cfg", {"", "", "", ""}},
  };
  for (const auto& c : cases) {
    const OptionValues values = LoadOptions(c.file);
    EXPECT_EQ(values.help, c.values.help) << c.file;
    EXPECT_EQ(values.support, c.values.support) << c.file;
    EXPECT_EQ(values.update, c.values.update) << c.file;
    EXPECT_EQ(values.download, c.values.download) << c.file;
  }
}

}  // namespace
