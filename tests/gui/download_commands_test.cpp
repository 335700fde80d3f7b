// The download list's commands with their checks, messages and
// confirmations, recorded through the message seam.
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/xml/xml.h>

#include <cstdlib>

#include "core/app_util.h"
#include "core/user_messages.h"
#include "core/window_ids.h"
#include "dialogs/title_window_button.h"
#include "download/select_window_download.h"
#include "fixture_server.h"
#include "gui_test_support.h"
#include "recorded_power.h"
#include "recorders.h"
#include "tasks/domain_config.h"
#include "tasks/task_columns.h"
#include "tasks/task_manager.h"
#include "temp_dir.h"
#include "window/base/image_util.h"
#include "window/base/zq_grid_cell_renderer.h"

namespace {

using testsupport::WaitFor;

// Each test gets its own server and list window, with the server's video added once the window is
// open. Every AddTask closes the list and the task manager and builds both again from the task
// file. So pointers got from list_ or tasks_ (a task, the grid, the filter bar) are taken after
// the last AddTask, and a status set by hand before one is lost.
class DownloadCommandsTest : public guitest::FrameTest {
 protected:
  void SetUp() override {
    // The base class goes first because frame_ is used right after it, as the top window and as
    // the list's parent.
    FrameTest::SetUp();
    wxTheApp->SetTopWindow(frame_);
    config_ = std::make_unique<DomainConfig>(AppUtil::GetTaskListPath());
    OpenStoredTasks();
    fixture::Video video;
    video.id = "v";
    // Stream 18 is what the tests' StreamUrl calls ask for. Its bytes come from MakeContent(1000,
    // 1), which NewTaskGetsAFreeFileName calls again to compare with the downloaded file.
    video.streams = {
        {18, "medium", "mp4",
         std::make_shared<const std::string>(fixture::MakeContent(1000, 1))}};
    server_.AddVideo(video);
  }
  void TearDown() override {
    // This runs while answers_ still holds what the test left there, so caption and style are
    // checked even in tests that never look at a message themselves.
    CheckAndForgetMessages();
    CloseList();
    FrameTest::TearDown();
    // config_ goes last because the task manager was built on it, and CloseList has ended that
    // manager by now.
    config_.reset();
  }

  // The list goes before the tasks it shows.
  void CloseList() {
    // wxWidgets deletes a child window within Destroy, so the tasks can be released right below.
    // The pointer is null on the first call from SetUp, hence the test.
    if (list_ != nullptr) list_->Destroy();
    // Cleared so that a later CloseList, from another AddTask or from TearDown, does not destroy
    // the same window twice.
    list_ = nullptr;
    tasks_.reset();
  }
  // The stored tasks as a start of the program shows them.
  void OpenStoredTasks() {
    CloseList();
    // The order matters: the file is read into config_, the manager restores its tasks from that,
    // and only then is the list built on the manager.
    config_->Load();
    tasks_ = std::make_unique<TaskManager>(*config_, proxy_);
    tasks_->Restore();
    list_ = new SelectWindowDOWNLOAD(*tasks_, new wxBitmap(480, 380), frame_,
                                     WindowId::kDownloadList, wxPoint(0, 0),
                                     wxSize(480, 380), wxBORDER_NONE);
    list_->AddColumns();
  }

  // A stored task whose stream never delivers, so that it stays running
  // once started; paused, or finished by its stored progress, after a
  // start of the program.
  // page: the watch page the stream came from, if it did.
  void AddTask(const wxString& name, const wxString& process = "",
               const wxString& page = "") {
    fixture::Faults silent;
    silent.stall = true;
    // The task's name makes each address different. It is appended without escaping, so a name
    // passed here must be fit for a web address.
    const wxString url =
        server_.StreamUrl("v", 18, silent) + "&signature=SIG0123&task=" + name;
    const wxString output = wxString::FromUTF8(home_.Path().string());
    // By position: name, address, type, extension and folder. The file name is made of name, type
    // and extension, so an empty type gives "B.mp4" for a task B.
    TaskInfo task{name, url, "", ".mp4", output, ""};
    task.page = page;
    config_->AddTasks({task});
    // A new task's progress is stored by its download.
    config_->SetProcess(task.id, process);
    OpenStoredTasks();
  }
  std::vector<wxString> NamesInFile() const {
    std::vector<wxString> names;
    // The file is parsed anew on each call, so this checks what was really stored and not what
    // config_ holds in memory.
    wxXmlDocument document(AppUtil::GetTaskListPath());
    // The root's first child is passed over, as the tasks begin after it. That child must exist
    // even when no task is stored; the result is then empty.
    for (const wxXmlNode* node = document.GetRoot()->GetChildren()->GetNext();
         node != nullptr; node = node->GetNext()) {
      names.push_back(node->GetAttribute("Name"));
    }
    return names;
  }
  std::vector<wxString> NamesInList() const {
    std::vector<wxString> names;
    for (int row = 0; row < list_->GetRowCount(); ++row) {
      names.push_back(list_->GetRowName(row));
      // Checks on the way that each task knows its own row, which a delete or a move must keep
      // true. It suits a list shown in full and in queue order; ShownNames reads filtered and
      // sorted ones without this check.
      EXPECT_EQ(list_->GetTask(row)->row, row);
    }
    return names;
  }
  void Select(std::initializer_list<int> rows) {
    // SelectRow is told to add to the selection, so without clearing first the rows of an earlier
    // Select would stay selected.
    list_->GetGrid()->ClearSelection();
    for (int row : rows) list_->GetGrid()->SelectRow(row, true);
  }

  // Every message and question of the list is the product's, in its
  // style.
  void CheckAndForgetMessages() {
    for (const testsupport::Shown& told : answers_.told) {
      EXPECT_EQ(told.caption, "Brisko Clip Fetcher") << told.text;
      EXPECT_EQ(told.style, wxOK | wxICON_INFORMATION) << told.text;
    }
    for (const testsupport::Shown& asked : answers_.asked) {
      EXPECT_EQ(asked.style, wxOK | wxCANCEL | wxICON_INFORMATION)
          << asked.text;
    }
    // Forgetting both lists lets a test compare the next messages exactly, without those of its
    // earlier steps.
    answers_.told.clear();
    answers_.asked.clear();
  }

  // Members are destroyed in reverse order, so being declared first makes the temporary home
  // outlast the server, the settings and the tasks.
  testsupport::TempHome home_;
  fixture::Server server_;
  // Collects messages in told and questions in asked, and replies to a question with answer, which
  // a test sets before the command that asks.
  testsupport::RecordedMessages answers_;
  SessionProxy proxy_;
  std::unique_ptr<DomainConfig> config_;
  std::unique_ptr<TaskManager> tasks_;
  // Not a smart pointer, because a wxWidgets window is deleted through Destroy; CloseList does
  // that and sets this to null.
  SelectWindowDOWNLOAD* list_ = nullptr;
};

using Names = std::vector<wxString>;

TEST_F(DownloadCommandsTest, MessagesFromTheirConditions) {
  // The list is still empty here, and none of these commands may show a message for that; moving
  // is the one that does, as checked next.
  for (int id :
       {ListCommand::kDownload, ListCommand::kPause, ListCommand::kDelete,
        ListCommand::kClearAll, ListCommand::kSelectAll, ListCommand::kStartAll,
        ListCommand::kPauseAll, ListCommand::kOpenFolder}) {
    list_->RunCommand(id);
  }
  EXPECT_TRUE(answers_.told.empty());
  list_->RunCommand(ListCommand::kMoveUp);
  EXPECT_EQ(testsupport::TextsOf(answers_.told),
            Names{"Move failed! No file!"});

  AddTask("A");
  AddTask("B");
  // Drops the "No file!" message, which outlived the two AddTask calls because answers_ is not
  // rebuilt with the list.
  CheckAndForgetMessages();
  list_->GetGrid()->ClearSelection();
  for (int id : {ListCommand::kDownload, ListCommand::kPause,
                 ListCommand::kDelete, ListCommand::kMoveUp}) {
    list_->RunCommand(id);
  }
  EXPECT_EQ(testsupport::TextsOf(answers_.told),
            (Names{"Download failed! No selected file!",
                   "Paused failed! No selected file!",
                   "Delete failed! No selected file!",
                   "Move failed! No selected file!"}));
  // Two rows are one too many for a move, which gives a third wording after those for no task and
  // for no selection.
  Select({0, 1});
  CheckAndForgetMessages();
  list_->RunCommand(ListCommand::kMoveUp);
  list_->RunCommand(ListCommand::kMoveDown);
  EXPECT_EQ(testsupport::TextsOf(answers_.told),
            (Names{"Move up failed! Please select one file!",
                   "Move down failed! Please select one file!"}));
}

TEST_F(DownloadCommandsTest, DownloadStartsOnlyPausedTasks) {
  AddTask("paused", "45:1.0MB / 2.0MB");
  AddTask("finished", "100:Finished");
  AddTask("running");
  // Only the status is set, with no download behind it. It comes after the last AddTask, since
  // reopening would restore the task as paused.
  list_->GetTask(2)->SetStatus(TaskStatus::kDownloading);
  Select({0, 1, 2});
  list_->RunCommand(ListCommand::kDownload);
  EXPECT_EQ(list_->GetTask(0)->Status(), TaskStatus::kDownloading);
  EXPECT_EQ(list_->GetTask(1)->Status(), TaskStatus::kFinished);
  // The status changes within RunCommand, but the download itself gets going later, so the
  // manager's being busy has to be waited for.
  EXPECT_TRUE(
      WaitFor("!tasks_->IsIdle()", [this] { return !tasks_->IsIdle(); }));

  // The three rows are still selected, so Pause meets a finished task among them and must leave it
  // finished.
  list_->RunCommand(ListCommand::kPause);
  EXPECT_EQ(list_->GetTask(0)->Status(), TaskStatus::kPause);
  EXPECT_EQ(list_->GetTask(1)->Status(), TaskStatus::kFinished);
  EXPECT_EQ(list_->GetTask(2)->Status(), TaskStatus::kPause);

  list_->RunCommand(ListCommand::kStartAll);
  EXPECT_EQ(list_->GetTask(0)->Status(), TaskStatus::kDownloading);
  EXPECT_EQ(list_->GetTask(1)->Status(), TaskStatus::kFinished);
  list_->RunCommand(ListCommand::kPauseAll);
  EXPECT_EQ(list_->GetTask(0)->Status(), TaskStatus::kPause);
  EXPECT_EQ(list_->GetTask(2)->Status(), TaskStatus::kPause);

  // Toggle on a finished task does nothing; on the paused one it starts, and on the same one again
  // it pauses.
  list_->Toggle(1);
  EXPECT_EQ(list_->GetTask(1)->Status(), TaskStatus::kFinished);
  list_->Toggle(0);
  EXPECT_EQ(list_->GetTask(0)->Status(), TaskStatus::kDownloading);
  list_->Toggle(0);
  EXPECT_EQ(list_->GetTask(0)->Status(), TaskStatus::kPause);
}

TEST_F(DownloadCommandsTest, DeleteAsksAndRenumbers) {
  for (const char* name : {"A", "B", "C", "D"}) AddTask(name);
  Select({0, 2});
  // The question is answered with Cancel first, to show that no row goes without consent; the same
  // selection is then deleted with OK.
  answers_.answer = wxID_CANCEL;
  list_->RunCommand(ListCommand::kDelete);
  EXPECT_EQ(list_->GetRowCount(), 4);
  answers_.answer = wxID_OK;
  // Taken before the delete, while row 2 is still C. Holding the control keeps it readable after
  // its task has gone.
  const std::shared_ptr<TaskControl> deleted = list_->GetTask(2)->control;
  list_->RunCommand(ListCommand::kDelete);
  EXPECT_EQ(answers_.asked.back().text,
            "Are you sure you want to remove the selected items from the "
            "list?");
  // Rows 0 and 2 went, so B moves from row 1 to 0 and D from 3 to 1; NamesInList also checks that
  // both tasks know their new rows.
  EXPECT_EQ(NamesInList(), (Names{"B", "D"}));
  EXPECT_EQ(NamesInFile(), (Names{"B", "D"}));
  EXPECT_TRUE(deleted->removed);
  EXPECT_EQ(deleted->status, TaskStatus::kPause);
  // The test's own pointer is the last one left, so neither the list nor the manager still holds
  // the deleted task's control.
  EXPECT_EQ(deleted.use_count(), 1);

  // The answer is still OK from the delete above, so the remaining two rows go.
  list_->RunCommand(ListCommand::kClearAll);
  EXPECT_EQ(answers_.asked.back().text,
            "Are you sure you want to clear all the items from the list?");
  EXPECT_EQ(list_->GetRowCount(), 0);
  EXPECT_TRUE(NamesInFile().empty());
}

TEST_F(DownloadCommandsTest, MovesSwapRowsAndTheFile) {
  AddTask("A", "100:Finished");
  AddTask("B", "45:1.0MB / 2.0MB");
  AddTask("C");
  Select({0});
  // The top row has nowhere to go. That changes nothing and, unlike a missing selection, brings no
  // message.
  list_->RunCommand(ListCommand::kMoveUp);
  EXPECT_EQ(NamesInList(), (Names{"A", "B", "C"}));
  EXPECT_TRUE(answers_.told.empty());

  list_->RunCommand(ListCommand::kMoveDown);
  EXPECT_EQ(NamesInList(), (Names{"B", "A", "C"}));
  EXPECT_EQ(NamesInFile(), (Names{"B", "A", "C"}));
  // The progress cells must move with their tasks: A's "Finished" is now in row 1 and B's 45
  // percent in row 0.
  EXPECT_EQ(list_->ProcessRenderer(1)->GetStatusText(), "Finished");
  EXPECT_EQ(list_->ProcessRenderer(0)->percent, 45);
  wxArrayInt selected;
  // The selection follows the moved task from row 0 to row 1, so pressing Move Down again would
  // move A further.
  ASSERT_EQ(list_->GetSelectedRows(selected), 1);
  EXPECT_EQ(selected[0], 1);
  const wxImage finish =
      ImageUtil::LoadBitmap("image/grid/finish.png", wxBITMAP_TYPE_PNG)
          .ConvertToImage();
  const wxImage shown = list_->StatusIcon(1)->ConvertToImage();
  // wxImage holds three bytes a pixel and keeps transparency apart, so this compares the icons'
  // colours only.
  EXPECT_EQ(memcmp(finish.GetData(), shown.GetData(),
                   finish.GetWidth() * finish.GetHeight() * 3),
            0);

  // The same at the other end: the last row cannot move down, and the order stays as it was.
  Select({2});
  list_->RunCommand(ListCommand::kMoveDown);
  EXPECT_EQ(NamesInList(), (Names{"B", "A", "C"}));
}

TEST_F(DownloadCommandsTest, PopupOffersOpenFolderForOneRowOnly) {
  AddTask("A");
  AddTask("B");
  Select({0});
  // NewPopupMenu hands over a menu that the caller must delete, hence the smart pointer here and
  // in the other tests.
  std::unique_ptr<wxMenu> one(list_->NewPopupMenu());
  EXPECT_NE(one->FindItem(ListCommand::kOpenFolder), nullptr);
  Select({0, 1});
  std::unique_ptr<wxMenu> two(list_->NewPopupMenu());
  EXPECT_EQ(two->FindItem(ListCommand::kOpenFolder), nullptr);
  EXPECT_EQ(two->GetMenuItemCount(), 10u);  // separators included
}

// Refresh Address is offered for one paused task whose stream came from a
// page, and starts it with a fresh analysis of that page.
TEST_F(DownloadCommandsTest, RefreshAddressAsksThePageAgain) {
  // Each of the three tasks tests one condition: A is paused and has a page, B is paused without a
  // page, and C has a page but is finished.
  const wxString page = wxString::FromUTF8(server_.WatchUrl("v"));
  AddTask("A", "", page);
  AddTask("B");
  AddTask("C", "100:Finished", page);
  const auto offered = [this](int row) {
    Select({row});
    std::unique_ptr<wxMenu> menu(list_->NewPopupMenu());
    return menu->FindItem(ListCommand::kRefreshAddress) != nullptr;
  };
  EXPECT_FALSE(offered(1));
  EXPECT_FALSE(offered(2));
  // A is asked about last because offered leaves its row selected, and the command below acts on
  // the selection.
  ASSERT_TRUE(offered(0));
  list_->RunCommand(ListCommand::kRefreshAddress);
  // The status may already have moved on from its first value, so the test asks only that the task
  // is no longer paused.
  EXPECT_NE(tasks_->At(0)->Status(), TaskStatus::kPause);
  const auto asked = [this] {
    // A request for /watch proves that the page itself was fetched again and not just the stored
    // stream address.
    for (const auto& request : server_.Requests()) {
      if (request.path == "/watch") return true;
    }
    return false;
  };
  EXPECT_TRUE(WaitFor("asked", asked));
  // The test asks for a pause so as not to end with the started task still at work.
  tasks_->Pause({0});
}

// Open File is offered for one finished task and opens its file through
// the desktop.
TEST_F(DownloadCommandsTest, OpenFileOpensAFinishedTasksFile) {
  testsupport::RecordedBrowser desktop;
  AddTask("A");
  AddTask("B", "100:Finished");
  Select({0});
  std::unique_ptr<wxMenu> paused(list_->NewPopupMenu());
  EXPECT_EQ(paused->FindItem(ListCommand::kOpenFile), nullptr);
  Select({1});
  std::unique_ptr<wxMenu> finished(list_->NewPopupMenu());
  ASSERT_NE(finished->FindItem(ListCommand::kOpenFile), nullptr);
  EXPECT_EQ(finished->FindItem(ListCommand::kOpenFile)->GetItemLabelText(),
            "Open File");
  // wxGrid keeps its cursor apart from the selection. Both are put on B here, so the command finds
  // B by either.
  list_->GetGrid()->SetGridCursor(1, 0);
  list_->RunCommand(ListCommand::kOpenFile);
  // No such file was written in this test, so what is checked is the path handed to the desktop:
  // folder, name and extension.
  EXPECT_EQ(desktop.openedFiles, std::vector<wxString>{wxString::FromUTF8(
                                     (home_.Path() / "B.mp4").string())});
  // One of the two is finished, but with more than one row selected the item is not offered.
  Select({0, 1});
  std::unique_ptr<wxMenu> two(list_->NewPopupMenu());
  EXPECT_EQ(two->FindItem(ListCommand::kOpenFile), nullptr);
}

// The command runs the opener the frame gave; the task New Task confirms
// gets a name that no existing file has.
TEST_F(DownloadCommandsTest, NewTaskGetsAFreeFileName) {
  int opened = 0;
  list_->SetNewTaskOpener([&opened] { ++opened; });
  list_->RunCommand(ListCommand::kNewTask);
  EXPECT_EQ(opened, 1);
  // The command only calls the opener; adding a task is left to what the opener brings up.
  EXPECT_EQ(list_->GetRowCount(), 0);

  // This is the very name the task would get, "Clip" with "640x360 mp4" and ".mp4", so the task
  // has to take "(1)" to keep from overwriting it.
  testsupport::WriteFile(home_ / "Clip640x360 mp4.mp4", "old");
  // Unlike AddTask's, this address has no stall, so the download can finish. The open list gains
  // the row without being rebuilt.
  tasks_->AddNewTasks({TaskInfo{
      "Clip", server_.StreamUrl("v", 18) + "&signature=SIG0123", "640x360 mp4",
      ".mp4", wxString::FromUTF8(home_.Path().string()), ""}});
  ASSERT_EQ(list_->GetRowCount(), 1);
  EXPECT_EQ(list_->GetRowName(0), "Clip640x360 mp4(1)");
  EXPECT_EQ(NamesInFile(), Names{"Clip"});
  // Both conditions are needed: the status tells that the task is done, and an idle manager that
  // no download is still at work when the file is read below.
  ASSERT_TRUE(WaitFor(
      "list_->GetTask(0)->Status() == TaskStatus::kFinished && "
      "tasks_->IsIdle()",
      [this] {
        return list_->GetTask(0)->Status() == TaskStatus::kFinished &&
               tasks_->IsIdle();
      },
      std::chrono::milliseconds(8000)));
  EXPECT_EQ(testsupport::ReadFile(home_ / "Clip640x360 mp4(1).mp4"),
            fixture::MakeContent(1000, 1));
  EXPECT_EQ(testsupport::ReadFile(home_ / "Clip640x360 mp4.mp4"), "old");
}

// New tasks added together (a playlist's) are named apart, stored, and
// started up to the limit; the others wait, queued.
TEST_F(DownloadCommandsTest, NewTasksAreNamedApartAndQueuedBeyondTheLimit) {
  // The first number is how many tasks may run at once: with one place, the first of the three
  // starts and two are queued.
  tasks_->SetLimits({1, 0});
  fixture::Faults silent;
  silent.stall = true;
  const wxString url =
      server_.StreamUrl("v", 18, silent) + "&signature=SIG0123";
  std::vector<TaskInfo> tasks;
  for (int i = 0; i < 3; ++i) {
    tasks.push_back(TaskInfo{"Clip", url, "", ".mp4",
                             wxString::FromUTF8(home_.Path().string()), ""});
  }
  tasks_->AddNewTasks(tasks);
  // The addresses never deliver, so no finished file stands in the way; the counter comes from the
  // names the other tasks of the batch have taken.
  EXPECT_EQ(NamesInList(), (Names{"Clip", "Clip(1)", "Clip(2)"}));
  // The counter goes with the type; the stored name stays the title.
  EXPECT_EQ(NamesInFile(), (Names(3, "Clip")));
  EXPECT_EQ(list_->GetTask(0)->Status(), TaskStatus::kDownloading);
  EXPECT_EQ(list_->GetTask(1)->Status(), TaskStatus::kQueued);
  EXPECT_EQ(list_->GetTask(2)->Status(), TaskStatus::kQueued);
}

// Without a limit of the user's, a long playlist still does not start all
// its downloads at once.
TEST_F(DownloadCommandsTest, WithoutALimitAtMostTheCapRuns) {
  fixture::Faults silent;
  silent.stall = true;
  const wxString url =
      server_.StreamUrl("v", 18, silent) + "&signature=SIG0123";
  // Three more than the cap, so that exactly three must be left waiting whatever the cap's value
  // is.
  std::vector<TaskInfo> tasks(
      kMostRunningWithoutLimit + 3,
      TaskInfo{"Clip", url, "", ".mp4",
               wxString::FromUTF8(home_.Path().string()), ""});
  tasks_->AddNewTasks(tasks);
  int running = 0, queued = 0;
  for (int row = 0; row < list_->GetRowCount(); ++row) {
    // Each comparison counts as 0 or 1, so the sums are the numbers of running and queued rows.
    running += list_->GetTask(row)->Status() == TaskStatus::kDownloading;
    queued += list_->GetTask(row)->Status() == TaskStatus::kQueued;
  }
  EXPECT_EQ(running, kMostRunningWithoutLimit);
  EXPECT_EQ(queued, 3);
  // A place freed starts the first queued task.
  list_->Toggle(0);
  // The rows from 0 to one below the cap are running, so the row numbered by the cap is the first
  // queued one. It starts some time after row 0 is paused, hence the wait.
  EXPECT_TRUE(WaitFor(
      "the first queued task runs",
      [this] {
        return list_->GetTask(kMostRunningWithoutLimit)->Status() ==
               TaskStatus::kDownloading;
      },
      std::chrono::milliseconds(8000)));
}

TEST_F(DownloadCommandsTest, KeysAndClicksReachTheCommands) {
  AddTask("A");
  AddTask("B", "100:Finished");
  // Taken after both AddTask calls, since each of them destroys the list together with its grid.
  XyGrid* grid = list_->GetGrid();
  guitest::Mouse mouse;
  wxUIActionSimulator keys;
  const auto cellCentre = [grid](int row, int col) {
    // CellToRect counts from the top of the whole grid, while a click needs a place in the visible
    // window; CalcScrolledPosition converts between them.
    const wxRect cell = grid->CellToRect(row, col);
    return grid->CalcScrolledPosition(cell.GetPosition()) +
           wxPoint(cell.width / 2, cell.height / 2);
  };
  // A click on the status icon toggles the task; a finished one stays.
  mouse.Click(grid->GetGridWindow(), cellCentre(0, 0));
  EXPECT_EQ(list_->GetTask(0)->Status(), TaskStatus::kDownloading);
  mouse.Click(grid->GetGridWindow(), cellCentre(1, 0));
  EXPECT_EQ(list_->GetTask(1)->Status(), TaskStatus::kFinished);
  mouse.Click(grid->GetGridWindow(), cellCentre(0, 0));
  EXPECT_EQ(list_->GetTask(0)->Status(), TaskStatus::kPause);

  // Simulated keys go to the window that has the focus, so without this they would not reach the
  // grid.
  grid->GetGridWindow()->SetFocus();
  keys.Char('a', wxMOD_CONTROL);
  guitest::Settle();
  wxArrayInt rows;
  EXPECT_EQ(list_->GetSelectedRows(rows), 2);
  // Cancel lets the test see that the Delete key asked its question while both rows stay.
  answers_.answer = wxID_CANCEL;
  keys.Char(WXK_DELETE);
  guitest::Settle();
  ASSERT_FALSE(answers_.asked.empty());
  EXPECT_EQ(list_->GetRowCount(), 2);
}

// The list by keyboard alone: Up, Down, Home and End move the current
// row, Space pauses or continues it, Return opens a finished task's file.
TEST_F(DownloadCommandsTest, TheKeysMoveRunAndOpen) {
  testsupport::RecordedBrowser desktop;
  AddTask("A");
  AddTask("B", "100:Finished");
  AddTask("C");
  XyGrid* grid = list_->GetGrid();
  grid->SetGridCursor(0, 0);
  grid->GetGridWindow()->SetFocus();
  guitest::Settle();
  wxUIActionSimulator keys;
  const struct {
    int key;
    int row;
  } moves[] = {{WXK_DOWN, 1}, {WXK_END, 2}, {WXK_UP, 1}, {WXK_HOME, 0}};
  for (const auto& move : moves) {
    // In wxGrid plain Home and End move along the row; with Control they go to the first and last
    // cell, which changes the row. Expected from row 0: 1, 2, 1, 0.
    keys.Char(move.key, move.key == WXK_END || move.key == WXK_HOME
                            ? wxMOD_CONTROL
                            : wxMOD_NONE);
    guitest::Settle(50);
    EXPECT_EQ(grid->GetGridCursorRow(), move.row) << move.key;
    // The selection has to move along with the cursor.
    EXPECT_TRUE(grid->IsInSelection(move.row, 0)) << move.key;
  }
  keys.Char(WXK_SPACE);
  guitest::Settle(50);
  EXPECT_EQ(list_->GetTask(0)->Status(), TaskStatus::kDownloading);
  keys.Char(WXK_SPACE);
  guitest::Settle(50);
  EXPECT_EQ(list_->GetTask(0)->Status(), TaskStatus::kPause);
  // Row 0 is paused and has no finished file, so Return must open nothing.
  keys.Char(WXK_RETURN);
  guitest::Settle(50);
  EXPECT_TRUE(desktop.openedFiles.empty());
  keys.Char(WXK_DOWN);
  keys.Char(WXK_RETURN);
  guitest::Settle(50);
  EXPECT_EQ(desktop.openedFiles, std::vector<wxString>{wxString::FromUTF8(
                                     (home_.Path() / "B.mp4").string())});
  // Return would by default move wxGrid's cursor one row down, and C's row is there to take it.
  // Staying on row 1 shows that the list handles the key itself.
  EXPECT_EQ(grid->GetGridCursorRow(), 1);
}

// Every item of the list's menu and of the Help menu, with what runs
// unattended in both, has a mnemonic, none used twice in its menu.
void ExpectMnemonicsOfTheirOwn(const wxMenu& menu) {
  // A new set for each call, so a submenu may use a letter that its parent menu uses too.
  std::set<wxUniChar> keys;
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    if (item->IsSeparator()) continue;
    const wxString label = item->GetItemLabel();
    const size_t at = label.find('&');
    ASSERT_NE(at, wxString::npos) << label;
    // An ampersand at the end of the label marks no letter. A failed ASSERT leaves only this
    // function, so the caller's other menus are still checked.
    ASSERT_LT(at + 1, label.size()) << label;
    // Letters are compared in upper case, so "&Open" and "&other" would clash; insert then reports
    // false.
    EXPECT_TRUE(keys.insert(wxToupper(label[at + 1])).second) << label;
    if (item->IsSubMenu()) ExpectMnemonicsOfTheirOwn(*item->GetSubMenu());
  }
}

TEST_F(DownloadCommandsTest, EveryMenuItemHasAMnemonicOfItsOwn) {
  AddTask("A", "100:Finished");
  Select({0});
  ProgramSettings settings;
  testsupport::RecordedPower power;
  Unattended unattended(*tasks_, settings, power, [] {});
  // Without this the list's menu would not have the unattended items that are looked up below.
  list_->UseUnattended(unattended);
  const std::unique_ptr<wxMenu> menus[] = {
      std::unique_ptr<wxMenu>(list_->NewPopupMenu()),
      std::unique_ptr<wxMenu>(TitleWindowButton::NewHelpMenu(&unattended))};
  for (const auto& menu : menus) {
    // Makes sure that the unattended items are in both menus, so that their mnemonics are part of
    // the check.
    EXPECT_NE(menu->FindItem(UnattendedItem::kSlowMode), nullptr);
    EXPECT_NE(menu->FindItem(UnattendedItem::kWatchClipboard), nullptr);
    ExpectMnemonicsOfTheirOwn(*menu);
  }
}

// Offer Copied Links, chosen in the list's menu, switches clipboard
// watching on for this run and the next; both menus show it checked.
TEST_F(DownloadCommandsTest, OfferCopiedLinksSwitchesClipboardWatching) {
  ProgramSettings settings;
  testsupport::RecordedPower power;
  Unattended unattended(*tasks_, settings, power, [] {});
  list_->UseUnattended(unattended);
  std::unique_ptr<wxMenu> before(list_->NewPopupMenu());
  wxMenuItem* item = before->FindItem(UnattendedItem::kWatchClipboard);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsCheckable());
  EXPECT_FALSE(item->IsChecked());

  wxCommandEvent choose(wxEVT_MENU, UnattendedItem::kWatchClipboard);
  // wxWidgets carries the new check state of a menu item in the event's integer; 1 means that the
  // item was just checked.
  choose.SetInt(1);
  list_->ProcessWindowEvent(choose);
  // A newly made ProgramSettings has only what was stored, so this proves that the choice outlives
  // the settings object used above.
  EXPECT_TRUE(ProgramSettings().Unattended().watchClipboard);
  // The menus are built again because the one in before was made while watching was off.
  const std::unique_ptr<wxMenu> menus[] = {
      std::unique_ptr<wxMenu>(list_->NewPopupMenu()),
      std::unique_ptr<wxMenu>(TitleWindowButton::NewHelpMenu(&unattended))};
  for (const auto& menu : menus) {
    EXPECT_TRUE(menu->FindItem(UnattendedItem::kWatchClipboard)->IsChecked());
  }
}

}  // namespace

namespace {

// The names the list shows, in its order.
Names ShownNames(const SelectWindowDOWNLOAD& list) {
  Names names;
  for (int row = 0; row < list.GetRowCount(); ++row) {
    names.push_back(list.GetRowName(row));
  }
  return names;
}

TaskStatus StatusOfTask(const TaskManager& tasks, const wxString& name) {
  for (int row = 0; row < tasks.Count(); ++row) {
    // Searches by name among all tasks, because under a filter a row of the list is not the task's
    // place in the manager.
    if (tasks.At(row)->info.name == name) return tasks.At(row)->Status();
  }
  // For a name that is not there. The tests expect kDownloading or kPause, so a missing task fails
  // them.
  return TaskStatus::kFinished;
}

}  // namespace

// A state and words leave some tasks; Select All, Download, Pause All and
// Clear All act on those alone; the filter's counts follow; a filter that
// leaves none, and a list without tasks, say so.
TEST_F(DownloadCommandsTest, CommandsOnAFilteredListTouchOnlyTheShownTasks) {
  AddTask("Harbour-1", "100:Finished");
  AddTask("Harbour-2");
  AddTask("Quay");
  AddTask("Harbour-3");
  TaskFilterBar& filter = *list_->FilterBar();
  EXPECT_EQ(filter.ButtonOf(TaskShown::kPaused)->GetLabel(), "Paused (3)");
  filter.Choose(TaskShown::kPaused);
  EXPECT_EQ(ShownNames(*list_), (Names{"Harbour-2", "Quay", "Harbour-3"}));
  // The words narrow the chosen state further and ignore case: of the three paused tasks,
  // "harbour" leaves two.
  list_->ShowWords("harbour");
  EXPECT_EQ(ShownNames(*list_), (Names{"Harbour-2", "Harbour-3"}));
  list_->RunCommand(ListCommand::kSelectAll);
  wxArrayInt selected;
  EXPECT_EQ(list_->GetSelectedRows(selected), 2);
  list_->RunCommand(ListCommand::kDownload);
  EXPECT_EQ(StatusOfTask(*tasks_, "Harbour-2"), TaskStatus::kDownloading);
  EXPECT_EQ(StatusOfTask(*tasks_, "Harbour-3"), TaskStatus::kDownloading);
  // Quay is paused too but hidden by the words, so Select All with Download must not have reached
  // it.
  EXPECT_EQ(StatusOfTask(*tasks_, "Quay"), TaskStatus::kPause);
  // Started, they leave the paused ones a turn later.
  ASSERT_TRUE(WaitFor("the started ones gone from Paused",
                      [this] { return list_->GetRowCount() == 0; }));
  EXPECT_EQ(filter.ButtonOf(TaskShown::kActive)->GetLabel(), "Active (2)");
  EXPECT_TRUE(list_->EmptyNote()->IsShown());
  EXPECT_EQ(list_->EmptyNote()->GetLabel(), "No task matches");

  filter.Choose(TaskShown::kActive);
  list_->ShowWords("");
  // The number is the task's place in the manager, not a row of the list: Quay was added third, so
  // it is 2.
  tasks_->Start({2});
  list_->ShowWords("quay");
  EXPECT_EQ(ShownNames(*list_), (Names{"Quay"}));
  EXPECT_FALSE(list_->EmptyNote()->IsShown());
  list_->RunCommand(ListCommand::kPauseAll);
  EXPECT_EQ(StatusOfTask(*tasks_, "Quay"), TaskStatus::kPause);
  // Harbour-2 is running as well, but the words hide it, so Pause All leaves it alone.
  EXPECT_EQ(StatusOfTask(*tasks_, "Harbour-2"), TaskStatus::kDownloading);

  // With every state shown, "harbour" leaves three tasks, one finished and two running; Clear All
  // removes these and keeps the hidden Quay.
  filter.Choose(TaskShown::kAll);
  list_->ShowWords("harbour");
  answers_.answer = wxID_OK;
  list_->RunCommand(ListCommand::kClearAll);
  EXPECT_EQ(NamesInFile(), (Names{"Quay"}));
  list_->ShowWords("");
  EXPECT_EQ(ShownNames(*list_), (Names{"Quay"}));
  EXPECT_EQ(filter.ButtonOf(TaskShown::kAll)->GetLabel(), "All (1)");
  list_->RunCommand(ListCommand::kSelectAll);
  // The answer is still OK, so Quay goes as well. The note then speaks of an empty list and no
  // longer of a filter without matches.
  list_->RunCommand(ListCommand::kDelete);
  EXPECT_EQ(list_->EmptyNote()->GetLabel(),
            "Paste a video address with Ctrl+V, or press New Task");
  EXPECT_TRUE(list_->EmptyNote()->IsShown());
}

// A header's click sorts by its column, a second the other way, a third
// goes back to the queue; Move Up moves a task in the queue, whatever the
// sort, and the moved task stays selected.
TEST_F(DownloadCommandsTest, HeadersSortAndMovesKeepToTheQueue) {
  // Added in an order that is neither the names' order nor its reverse, so queue order, ascending
  // and descending all look different.
  AddTask("b-second", "100:Finished");
  AddTask("c-third");
  AddTask("a-first", "100:Finished");
  const int name = static_cast<int>(TaskColumn::kName);
  list_->ClickHeader(name);
  EXPECT_EQ(ShownNames(*list_), (Names{"a-first", "b-second", "c-third"}));
  EXPECT_TRUE(list_->GetGrid()->IsSortingBy(name));
  EXPECT_TRUE(list_->GetGrid()->IsSortOrderAscending());
  EXPECT_EQ(list_->AccessibleDescription(), "Sorted by Name, ascending");
  list_->ClickHeader(name);
  EXPECT_EQ(ShownNames(*list_), (Names{"c-third", "b-second", "a-first"}));
  list_->ClickHeader(static_cast<int>(TaskColumn::kStatus));
  // The paused c-third comes before the two finished tasks, which stand in the order of the queue.
  EXPECT_EQ(ShownNames(*list_), (Names{"c-third", "b-second", "a-first"}));
  // Shown first and third, a-first moves up the queue, past c-third.
  Select({2});
  list_->RunCommand(ListCommand::kMoveUp);
  // The queue was b, c, a; moving a up by one gives b, a, c, although the list showed b-second
  // right above it.
  EXPECT_EQ(NamesInFile(), (Names{"b-second", "a-first", "c-third"}));
  wxArrayInt selected;
  ASSERT_EQ(list_->GetSelectedRows(selected), 1);
  // Looked up by name, because under a sort the moved task's row need not match its place in the
  // queue.
  EXPECT_EQ(list_->GetRowName(selected[0]), "a-first");
  // With the click above these make three on Status, so the sort ends and the queue's new order
  // shows.
  list_->ClickHeader(static_cast<int>(TaskColumn::kStatus));
  list_->ClickHeader(static_cast<int>(TaskColumn::kStatus));
  EXPECT_FALSE(list_->GetGrid()->IsSortingBy(name));
  EXPECT_EQ(ShownNames(*list_), (Names{"b-second", "a-first", "c-third"}));

  // The header's menu shows and hides the columns after the first four;
  // a separator and Compact rows follow them.
  std::unique_ptr<wxMenu> menu(list_->NewHeaderMenu());
  // With ten columns, for example, this would be 10 - 4 + 2 = 8 entries.
  EXPECT_EQ(menu->GetMenuItemCount(), TaskColumnList().size() - 4 + 2);
  const int folder = static_cast<int>(TaskColumn::kFolder);
  EXPECT_FALSE(list_->GetGrid()->IsColShown(folder));
  list_->ShowColumn(TaskColumn::kFolder, true);
  EXPECT_TRUE(list_->GetGrid()->IsColShown(folder));
  EXPECT_TRUE(list_->ColumnsNow()[folder].shown);
  // The name column is not one that can be hidden, so the request has no effect and the column
  // stays shown.
  list_->ShowColumn(TaskColumn::kName, false);
  EXPECT_TRUE(list_->GetGrid()->IsColShown(name));
}
