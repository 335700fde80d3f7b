// The New Task dialog's checks, in the order the user meets them.
#include "tasks/new_task_check.h"

#include <gtest/gtest.h>

namespace {

TEST(NewTaskCheck, Table) {
  const wxString address = "Please enter YouTobe video URL!";
  const wxString analyse =
      "Please make sure the URL is available and click GetVideo button!";
  const wxString folder = "Please choose a output folder!";
  // A row's form is address, name, folder, selection and number of choices. The first problem
  // wins: the first row lacks everything and is told of its address. A selection of -1 means none,
  // and it has to lie below the number of choices, so 2 of 2 fails while 1 of 2 passes.
  const struct {
    NewTaskForm form;
    wxString problem;
  } cases[] = {
      {{"", "", "", -1, 0}, address},
      {{"", "Clip", "/out", 0, 2}, address},
      {{"http://h.test/w", "", "", -1, 0}, analyse},
      {{"http://h.test/w", "", "/out", 0, 2}, analyse},
      {{"http://h.test/w", "Clip", "/out", -1, 2}, analyse},
      {{"http://h.test/w", "Clip", "/out", 2, 2}, analyse},
      {{"http://h.test/w", "Clip", "/out", 0, 0}, analyse},
      {{"http://h.test/w", "Clip", "", 1, 2}, folder},
      {{"http://h.test/w", "Clip", "/out", 1, 2}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NewTaskProblem(c.form), c.problem)
        << "address \"" << c.form.address << "\" name \"" << c.form.name
        << "\" folder \"" << c.form.folder << "\" selection "
        << c.form.selection << " of " << c.form.choices;
  }
}

TEST(WebAddressIn, Table) {
  const struct {
    wxString text;
    wxString address;
  } cases[] = {
      {"https://v.test/watch?v=1", "https://v.test/watch?v=1"},
      {"  HTTP://v.test/a \n", "HTTP://v.test/a"},
      {"# from a browser\r\nhttps://v.test/b\r\nhttps://v.test/c",
       "https://v.test/b"},
      {"\nhttps://v.test/d", "https://v.test/d"},
      {"https://", ""},
      {"ftp://v.test/e", ""},
      {"see https://v.test/f", ""},
      {"https://v.test/g and more", ""},
      {"/home/user/clip.mp4", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WebAddressIn(c.text), c.address) << c.text;
  }
}

}  // namespace
