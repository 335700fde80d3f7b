// Rows of the download list built and read by field name, and the status
// a stored task comes back with.
#include "task_row.h"

#include <gtest/gtest.h>

#include "restored_cases.h"

namespace {

// The status is reached in two ways, through a whole row and from the stored progress text alone,
// and both must agree for each case.
TEST(TaskRow, StoredTasksComeBackPausedUnlessFinished) {
  for (const auto& c : testsupport::kRestoredCases) {
    TaskInfo task;
    task.process = c.process;
    EXPECT_EQ(TaskRow::Restored(task).status, c.status) << c.process;
    EXPECT_EQ(RestoredStatus(c.process), c.status) << c.process;
  }
}

TEST(TaskRow, FieldsRoundTripInTheListsOrder) {
  // The initializer follows TaskInfo's order (name, url, type, suffix, output, process), which
  // differs from the row's order below, where the url comes first and the type fifth.
  TaskInfo task{"Night", "http://h.test/s", "720p", ".mp4", "/out", "5:x"};
  task.thumbnail = "pic";
  task.page = "http://h.test/watch";
  task.format = "22/best";
  task.id = "00000000000000ab";
  const wxArrayString fields = TaskRow{task, "Downloading"}.ToFields();
  // Stops the test if the count is off, before the loop indexes the expected values.
  ASSERT_EQ(fields.size(), static_cast<size_t>(TaskRow::kFieldCount));
  const wxString expected[] = {"http://h.test/s",
                               "Night",
                               "5:x",
                               "/out",
                               "720p",
                               ".mp4",
                               "Downloading",
                               "pic",
                               "http://h.test/watch",
                               "22/best",
                               "00000000000000ab"};
  for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i], expected[i]);
  const TaskRow back = TaskRow::FromFields(fields);
  EXPECT_EQ(back.task, task);
  // The id is compared by itself because equality of two tasks does not take it into account.
  EXPECT_EQ(back.task.id, task.id);
  EXPECT_EQ(back.status, "Downloading");
}

// The seven fields end with the status, so thumbnail, page, format and id are missing. With no
// format the task is not one for yt-dlp.
TEST(TaskRow, AShortRowReadsTheMissingFieldsAsEmpty) {
  const wxString seven[] = {"u", "n", "p", "o", "t", ".s", "Pause"};
  const TaskRow row = TaskRow::FromFields(wxArrayString(7, seven));
  EXPECT_EQ(row.task.url, "u");
  EXPECT_EQ(row.status, "Pause");
  EXPECT_TRUE(row.task.thumbnail.empty());
  EXPECT_FALSE(row.task.IsYtdlpTask());
  // A row without an id is a task of its own.
  EXPECT_EQ(row.task.id.length(), 16u);
  // Even a row with no fields gives a default task instead of reading past the end.
  EXPECT_EQ(TaskRow::FromFields(wxArrayString()).task, TaskInfo());
}

}  // namespace
