// The adds taken and not yet made tasks of: kept across starts until each
// is done, never said stored when the file could not be written.
#include "intake/pending_adds.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "home_test.h"

namespace {

using testsupport::TempHomeTest;

TEST_F(TempHomeTest, PendingAddsLastUntilTheyAreDone) {
  const wxString path = Home() + "/pending-adds.json";
  wxString second;
  {
    // The inner scope ends this object before the file is opened again, so what the next one holds
    // can come from the file alone.
    PendingAdds pending(path);
    ASSERT_TRUE(pending.Add({"https://v.test/1", "/out", Quality::k720p}));
    // The address has a non-ASCII letter, to show that the text survives the way through the file
    // and back.
    const std::optional<wxString> id =
        pending.Add({wxString::FromUTF8("https://v.test/caf\xC3\xA9"), "",
                     Quality::kAudio});
    ASSERT_TRUE(id);
    // The id is copied out because the optional ends with the scope, and the removal further down
    // needs it.
    second = *id;
  }
  PendingAdds reread(path);
  ASSERT_EQ(reread.Entries().size(), 2u);
  EXPECT_EQ(reread.Entries()[0].request.address, "https://v.test/1");
  EXPECT_EQ(reread.Entries()[0].request.folder, "/out");
  EXPECT_EQ(reread.Entries()[0].request.quality, Quality::k720p);
  EXPECT_EQ(reread.Entries()[1].request.address,
            wxString::FromUTF8("https://v.test/caf\xC3\xA9"));
  EXPECT_EQ(reread.Entries()[1].request.quality, Quality::kAudio);
  // Removal goes by id, so two entries sharing one could not be told apart.
  EXPECT_NE(reread.Entries()[0].id, second);

  reread.Remove(second);
  // An unknown id is passed over and leaves the remaining entry alone. The third object then reads
  // the file anew, which shows that Remove wrote its change and did not just drop the entry in
  // memory.
  reread.Remove("no such id");
  const PendingAdds after(path);
  ASSERT_EQ(after.Entries().size(), 1u);
  EXPECT_EQ(after.Entries()[0].request.address, "https://v.test/1");
}

TEST_F(TempHomeTest, AnAddThatCannotBeStoredIsNotTaken) {
  // The folder does not exist, so the write fails. Add then returns an empty optional and the
  // entry is not held in memory either; otherwise it would be lost at the next start although it
  // had seemed taken.
  PendingAdds pending(Home() + "/no/such/folder/pending-adds.json");
  EXPECT_FALSE(pending.Add({"https://v.test/1", "/out", Quality::kBest}));
  EXPECT_TRUE(pending.Entries().empty());
}

TEST_F(TempHomeTest, ADamagedPendingFileIsKeptAside) {
  const wxString path = Home() + "/pending-adds.json";
  // The JSON ends inside its array, so it cannot be parsed.
  testsupport::WriteFile(path.utf8_string(), "{\"adds\": [");
  const PendingAdds pending(path);
  EXPECT_TRUE(pending.Entries().empty());
  EXPECT_FALSE(wxFileExists(path));
  EXPECT_NE(wxFindFirstFile(path + ".damaged-*"), "");
}

// Entries that are no add (a member of another type, an address that is
// not one) are left out; the others are taken.
TEST_F(TempHomeTest, PendingEntriesThatAreNoAddAreLeftOut) {
  const wxString path = Home() + "/pending-adds.json";
  // What rules them out: a has a number as address, b a number as quality, c a file address, the
  // fourth a number as id, and "e" is a bare string instead of an object.
  testsupport::WriteFile(path.utf8_string(),
                         R"({"adds": [
        {"id": "a", "address": 5, "quality": "best"},
        {"id": "b", "address": "https://v.test/b", "quality": 720},
        {"id": "c", "address": "file:///etc/passwd", "quality": "best"},
        {"id": 4, "address": "https://v.test/d", "quality": "best"},
        "e",
        {"id": "f", "address": "https://v.test/f", "folder": "/out",
         "quality": "audio"}]})");
  const PendingAdds pending(path);
  ASSERT_EQ(pending.Entries().size(), 1u);
  EXPECT_EQ(pending.Entries()[0].id, "f");
  EXPECT_EQ(pending.Entries()[0].request.address, "https://v.test/f");
  EXPECT_EQ(pending.Entries()[0].request.folder, "/out");
  EXPECT_EQ(pending.Entries()[0].request.quality, Quality::kAudio);
}

}  // namespace
