#include "tasks/domain_config.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "core/app_util.h"
#include "core/file_util.h"
#include "file_naming.h"
#include "home_test.h"
#include "tasks/progress_format.h"

namespace {

using testsupport::TempHomeTest;

// The tasks of the file as a plain XML reader sees them: one text per task
// element, "Name|Process|Type".
std::vector<wxString> TasksInStream(wxInputStream& stream) {
  // Parse errors are expected here and would otherwise be logged. A file that cannot be parsed
  // yields the single entry "unparsable", so a caller can tell it from a list without tasks.
  wxLogNull quiet;
  wxXmlDocument document;
  std::vector<wxString> tasks;
  if (!document.Load(stream, "UTF-8", 0) || document.GetRoot() == nullptr) {
    tasks.push_back("unparsable");
    return tasks;
  }
  const wxXmlNode* node = document.GetRoot()->GetChildren();
  // The first child is the Output element, so the walk starts at the second. A root without
  // children gives an empty list.
  for (node = node ? node->GetNext() : nullptr; node != nullptr;
       node = node->GetNext()) {
    if (node->GetType() != wxXML_ELEMENT_NODE) continue;
    tasks.push_back(node->GetAttribute("Name") + "|" +
                    node->GetAttribute("Process") + "|" +
                    node->GetAttribute("Type"));
  }
  return tasks;
}

std::vector<wxString> TasksInFile(const wxString& path) {
  wxFileInputStream stream(path);
  return TasksInStream(stream);
}

// The tasks of the file when it can be opened. Windows refuses to open a
// file for the moment it is being replaced; a reader then tries again.
std::optional<std::vector<wxString>> TasksIfOpened(const wxString& path) {
  wxLogNull quiet;
  wxFileInputStream stream(path);
  // No value means the file could not be opened, which a concurrent reader may skip; a file that
  // opens but does not parse still comes back as "unparsable".
  if (!stream.IsOk()) return std::nullopt;
  return TasksInStream(stream);
}

// The last field is the progress text. Adding a task must not store it, so tests that add one of
// these expect an empty Process: "A||640x360 mp4". The id is not given here, yet each test can use
// it at once to address the task.
TaskInfo Task(const wxString& name) {
  return {name,   "http://v.test/" + name,  "640x360 mp4", ".mp4",
          "/out", "55:should not be stored"};
}

class DomainConfigTest : public TempHomeTest {
 protected:
  wxString ListPath() const {
    return AppUtil::GetDataDir() + "/ZEZOZADIRARAZ_BRSK.cfg";
  }
  void CopyFixture(const std::string& name) {
    AppUtil::GetDataDir();
    testsupport::WriteFile(ListPath().utf8_string(),
                           testsupport::ReadFile(testsupport::DataFile(name)));
  }
  std::vector<wxString> DamagedCopies() const {
    wxArrayString files;
    // Without wxDIR_DIRS the search stays in the data folder itself and does not enter subfolders.
    wxDir::GetAllFiles(AppUtil::GetDataDir(), &files, "*.damaged-*",
                       wxDIR_FILES);
    return std::vector<wxString>(files.begin(), files.end());
  }
};

TEST_F(DomainConfigTest, FirstRunWritesTheTemplate) {
  DomainConfig config(ListPath());
  const std::deque<TaskInfo> loaded = config.TakeLoadedTasks();
  EXPECT_EQ(testsupport::ReadFile(ListPath().utf8_string()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<video-info>\r\n"
            "<Output last-output-dir=\"\"/>\r\n</video-info>\r\n");
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(config.GetLastOutputDir(), AppUtil::GetDefaultOutputDir());
  EXPECT_TRUE(config.IsUsable());
}

TEST_F(DomainConfigTest, DamagedFilesAreKeptAside) {
  for (const std::string fixture :
       {"tasks_truncated.cfg", "tasks_childless.cfg"}) {
    CopyFixture(fixture);
    const std::string original =
        testsupport::ReadFile(testsupport::DataFile(fixture));
    DomainConfig config(ListPath());
    const std::deque<TaskInfo> loaded = config.TakeLoadedTasks();
    EXPECT_TRUE(loaded.empty()) << fixture;
    EXPECT_TRUE(config.IsUsable()) << fixture;
    const auto copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u) << fixture;
    EXPECT_EQ(testsupport::ReadFile(copies[0].utf8_string()), original);
    const std::string log =
        testsupport::ReadFile(FileUtil::GetLogPath().utf8_string());
    EXPECT_NE(log.find(AppUtil::WithSlashes(copies[0]).utf8_string()),
              std::string::npos)
        << log;
    wxRemoveFile(copies[0]);
  }
}

// A list cut or damaged part-way gives back every task before the damage,
// becomes them, and keeps the damaged file aside.
TEST_F(DomainConfigTest, ADamagedListKeepsTheTasksBeforeTheDamage) {
  {
    DomainConfig config(ListPath());
    config.AddTasks({Task("A"), Task("B"), Task("C"), Task("D")});
  }
  const std::string whole = testsupport::ReadFile(ListPath().utf8_string());
  const auto endOf = [&whole](const std::string& name) {
    return whole.find("/>", whole.find("Name=\"" + name + "\"")) + 2;
  };
  const struct {
    const char* name;
    std::string text;
    std::vector<wxString> names;
  } cases[] = {
      {"cut inside C", whole.substr(0, endOf("C") - 10), {"A", "B"}},
      {"cut after D", whole.substr(0, endOf("D")), {"A", "B", "C", "D"}},
      {"cut after A's tag", whole.substr(0, endOf("A") + 1), {"A"}},
      {"bytes that are no XML after B",
       whole.substr(0, endOf("B")) + "\n<Task \x01\x02" +
           whole.substr(endOf("B")),
       {"A", "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFile(ListPath().utf8_string(), c.text);
    DomainConfig config(ListPath());
    std::vector<wxString> names;
    for (const TaskInfo& task : config.TakeLoadedTasks()) {
      names.push_back(task.name);
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(config.RecoveredTasks(), c.names.size());
    EXPECT_EQ(config.GetLastOutputDir(), AppUtil::GetDefaultOutputDir());
    ASSERT_EQ(DamagedCopies().size(), 1u);
    EXPECT_EQ(config.DamagedFileKeptAs(),
              AppUtil::WithSlashes(DamagedCopies()[0]));
    EXPECT_TRUE(testsupport::ReadFile(DamagedCopies()[0].utf8_string()) ==
                c.text);
    wxRemoveFile(DamagedCopies()[0]);
    EXPECT_EQ(TasksInFile(ListPath()).size(), c.names.size());
    EXPECT_FALSE(DomainConfig(ListPath()).RecoveredTasks());
  }
}

TEST_F(DomainConfigTest, LoadsTasksWithMissingAttributes) {
  CopyFixture("tasks_missing_attributes.cfg");
  DomainConfig config(ListPath());
  const auto tasks = config.TakeLoadedTasks();
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_EQ(tasks[0], (TaskInfo{"A", "http://a.test/1", "640x360 mp4", ".mp4",
                                "/out", "100:Finished"}));
  EXPECT_EQ(tasks[1].type, "");
  EXPECT_EQ(tasks[1].process, "45:12.3MB / 27.5MB");
  EXPECT_EQ(tasks[2], (TaskInfo{"C", "", "", "", "", ""}));
  EXPECT_TRUE(IsStoredCompletion(tasks[0].process));
  EXPECT_FALSE(IsStoredCompletion(tasks[1].process));
  EXPECT_FALSE(IsStoredCompletion(tasks[2].process));
  // The stored folder does not exist any more.
  EXPECT_EQ(config.GetLastOutputDir(), AppUtil::GetDefaultOutputDir());
  EXPECT_TRUE(DamagedCopies().empty());
}

// The attribute names of each task element, in the file's order.
std::vector<std::vector<wxString>> AttributeNames(const wxString& path) {
  wxXmlDocument document(path);
  std::vector<std::vector<wxString>> tasks;
  for (wxXmlNode* node = document.GetRoot()->GetChildren(); node != nullptr;
       node = node->GetNext()) {
    // The Output element is a sibling of the tasks and has to be passed over.
    if (node->GetName() != "Task") continue;
    std::vector<wxString>& names = tasks.emplace_back();
    for (wxXmlAttribute* at = node->GetAttributes(); at != nullptr;
         at = at->GetNext()) {
      names.push_back(at->GetName());
    }
  }
  return tasks;
}

// A list stored before tasks had ids gets them as it loads; they are saved
// after the attributes the tasks had, and come back the same.
TEST_F(DomainConfigTest, OlderListsGetIdsThatLast) {
  using Names = std::vector<wxString>;
  CopyFixture("tasks_missing_attributes.cfg");
  std::vector<wxString> ids;
  {
    DomainConfig config(ListPath());
    const std::deque<TaskInfo> loaded = config.TakeLoadedTasks();
    for (const TaskInfo& task : loaded) ids.push_back(task.id);
  }
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(std::set<wxString>(ids.begin(), ids.end()).size(), 3u);
  for (const wxString& id : ids) EXPECT_EQ(id.length(), 16u) << id;
  EXPECT_EQ(AttributeNames(ListPath()),
            (std::vector<Names>{
                {"Url", "Name", "Process", "Output", "Type", "Suffix", "Id"},
                {"Url", "Name", "Process", "Output", "Suffix", "Id"},
                {"Name", "Id"}}));
  EXPECT_EQ(TasksInFile(ListPath()),
            (std::vector<wxString>{"A|100:Finished|640x360 mp4",
                                   "B|45:12.3MB / 27.5MB|", "C||"}));

  DomainConfig again(ListPath());
  const std::deque<TaskInfo> loadedAgain = again.TakeLoadedTasks();
  std::vector<wxString> reloaded;
  for (const TaskInfo& task : loadedAgain) reloaded.push_back(task.id);
  EXPECT_EQ(reloaded, ids);
}

// Two tasks of a list edited by hand that share an id get ids of their
// own: one id never stands for two tasks.
TEST_F(DomainConfigTest, RepeatedIdsAreReplaced) {
  AppUtil::GetDataDir();
  testsupport::WriteFile(
      ListPath().utf8_string(),
      "<?xml version=\"1.0\"?><video-info><Output last-output-dir=\"\"/>"
      "<Task Name=\"A\" Id=\"0000000000000001\"/>"
      "<Task Name=\"B\" Id=\"0000000000000001\"/></video-info>");
  DomainConfig config(ListPath());
  const std::deque<TaskInfo> loaded = config.TakeLoadedTasks();
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].id, "0000000000000001");
  const wxString second = loaded[1].id;
  EXPECT_NE(second, "0000000000000001");
  config.SetProcess(second, "1:B");
  EXPECT_EQ(TasksInFile(ListPath()), (std::vector<wxString>{"A||", "B|1:B|"}));
}

// Ids follow their tasks through a move and a restart.
TEST_F(DomainConfigTest, IdsSurviveReorderAndRestart) {
  const TaskInfo a = Task("A"), b = Task("B");
  {
    DomainConfig config(ListPath());
    config.AddTasks({a, b});
    config.MoveTaskDown(a.id);
  }
  DomainConfig reloaded(ListPath());
  const std::deque<TaskInfo> reloadedTasks = reloaded.TakeLoadedTasks();
  ASSERT_EQ(reloadedTasks.size(), 2u);
  EXPECT_EQ(reloadedTasks[0].name, "B");
  EXPECT_EQ(reloadedTasks[0].id, b.id);
  EXPECT_EQ(reloadedTasks[1].id, a.id);
}

TEST_F(DomainConfigTest, ChangesAreWrittenAndReadBack) {
  using Tasks = std::vector<wxString>;
  {
    DomainConfig config(ListPath());
    const TaskInfo a = Task("A"), b = Task("B"), c = Task("C");
    for (const TaskInfo& task : {a, b, c}) config.AddTasks({task});
    EXPECT_EQ(TasksInFile(ListPath()),
              (Tasks{"A||640x360 mp4", "B||640x360 mp4", "C||640x360 mp4"}));
    config.MoveTaskDown(a.id);
    EXPECT_EQ(TasksInFile(ListPath()),
              (Tasks{"B||640x360 mp4", "A||640x360 mp4", "C||640x360 mp4"}));
    config.SetProcess(c.id, "45:12.3MB / 27.5MB");
    config.SetProcess(b.id, kStoredCompletion);
    EXPECT_EQ(TasksInFile(ListPath()),
              (Tasks{"B|100:Finished|640x360 mp4", "A||640x360 mp4",
                     "C|45:12.3MB / 27.5MB|640x360 mp4"}));
    config.RemoveTask(a.id);
    EXPECT_EQ(TasksInFile(ListPath()),
              (Tasks{"B|100:Finished|640x360 mp4",
                     "C|45:12.3MB / 27.5MB|640x360 mp4"}));
    config.SetLastOutputDir(Home());
  }
  DomainConfig reloaded(ListPath());
  EXPECT_EQ(reloaded.GetLastOutputDir(), Home());
  const auto tasks = reloaded.TakeLoadedTasks();
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[1], (TaskInfo{"C", "http://v.test/C", "640x360 mp4", ".mp4",
                                "/out", "45:12.3MB / 27.5MB"}));
}

TEST_F(DomainConfigTest, ThePictureNameTravelsWithTheTask) {
  {
    DomainConfig config(ListPath());
    TaskInfo withPicture = Task("A");
    withPicture.thumbnail = "vid42";
    config.AddTasks({withPicture});
    config.AddTasks({Task("B")});
  }
  DomainConfig reloaded(ListPath());
  const std::deque<TaskInfo> reloadedTasks = reloaded.TakeLoadedTasks();
  ASSERT_EQ(reloadedTasks.size(), 2u);
  EXPECT_EQ(reloadedTasks[0].thumbnail, "vid42");
  EXPECT_EQ(reloadedTasks[1].thumbnail, "");
  // The six attributes keep their order; the picture's name comes last.
  const std::string text = testsupport::ReadFile(ListPath().utf8_string());
  EXPECT_NE(text.find("Url=\"http://v.test/A\" Name=\"A\" Process=\"\" "
                      "Output=\"/out\" Type=\"640x360 mp4\" Suffix=\".mp4\" "
                      "Thumbnail=\"vid42\""),
            std::string::npos)
      << text;
}

TEST_F(DomainConfigTest, AYtdlpTaskKeepsItsOptions) {
  TaskInfo withOptions = Task("A");
  withOptions.page = withOptions.url;
  withOptions.format = "bv*+ba/b";
  withOptions.options.subtitles = "en,de";
  withOptions.options.embedThumbnail = true;
  withOptions.options.cookiesBrowser = "firefox";
  withOptions.options.fragments = 2;
  TaskInfo plain = withOptions;
  plain.name = "B";
  plain.options = DownloadOptions();
  // The engine does not read options: its tasks store none.
  TaskInfo engine = Task("C");
  engine.options.subtitles = "en";
  {
    DomainConfig config(ListPath());
    config.AddTasks({withOptions, plain, engine});
  }
  DomainConfig reloaded(ListPath());
  const std::deque<TaskInfo> reloadedTasks = reloaded.TakeLoadedTasks();
  ASSERT_EQ(reloadedTasks.size(), 3u);
  EXPECT_EQ(reloadedTasks[0].options, withOptions.options);
  EXPECT_EQ(reloadedTasks[1].options, DownloadOptions());
  EXPECT_EQ(reloadedTasks[2].options, DownloadOptions());
  const std::string text = testsupport::ReadFile(ListPath().utf8_string());
  EXPECT_NE(
      text.find("Format=\"bv*+ba/b\" Id=\"" + withOptions.id.utf8_string() +
                "\" Subtitles=\"en,de\" EmbedThumbnail=\"1\" "
                "CookiesFrom=\"firefox\" Fragments=\"2\""),
      std::string::npos)
      << text;
  EXPECT_EQ(text.find("Subtitles=\"en\""), std::string::npos) << text;
}

TEST_F(DomainConfigTest, UniqueFileNames) {
  const wxString out = Home();
  // A file's name is the task's name, type and suffix in a row: "clip" + "640x360 mp4" + ".mp4".
  // With this file and the one numbered (1) on disk, the first free type is "640x360 mp4(2)".
  testsupport::WriteFile((out + "/clip640x360 mp4.mp4").utf8_string(), "x");
  testsupport::WriteFile((out + "/clip640x360 mp4(1).mp4").utf8_string(), "x");
  const std::set<wxString> none;
  auto UniqueType = [](const wxString& output, const wxString& name,
                       const wxString& type, const wxString& suffix,
                       const std::set<wxString>& taken) {
    return UniqueFileName(output, name, type, suffix, taken,
                          FileNameLimits::ForThisSystem())
        .type;
  };
  EXPECT_EQ(UniqueType(out, "other", "640x360 mp4", ".mp4", none),
            "640x360 mp4");
  EXPECT_EQ(UniqueType(out, "clip", "640x360 mp4", ".mp4", none),
            "640x360 mp4(2)");
  // Paths of tasks already in the list count as taken too, written as the
  // list writes them.
  const std::set<wxString> listed{
      TaskFilePath(out, "clip", "640x360 mp4(2)", ".mp4"),
      TaskFilePath(out, "new", "640x360 mp4", ".mp4")};
  // Numbers (none) and (1) are taken on disk and (2) by the listed path, which leaves (3). For
  // "new" only the plain path is listed, so it gets (1).
  EXPECT_EQ(UniqueType(out, "clip", "640x360 mp4", ".mp4", listed),
            "640x360 mp4(3)");
  EXPECT_EQ(UniqueType(out, "new", "640x360 mp4", ".mp4", listed),
            "640x360 mp4(1)");
  // A label from a page cannot add folders to the path.
  EXPECT_EQ(UniqueType(out, "x", "hd (../../etc)", ".mp4", none),
            "hd (.._.._etc)");
}

TEST_F(DomainConfigTest, IdsTheListDoesNotHoldChangeNothing) {
  DomainConfig config(ListPath());
  const TaskInfo last = Task("B");
  config.AddTasks({Task("A")});
  config.AddTasks({last});
  const std::string before = testsupport::ReadFile(ListPath().utf8_string());
  config.SetProcess("0123456789abcdef", "1:x");
  config.SetProcess("", "1:x");
  config.SetSuffix("gone", ".webm");
  config.RemoveTask("gone");
  config.MoveTaskDown(last.id);
  config.MoveTaskDown("");
  EXPECT_EQ(testsupport::ReadFile(ListPath().utf8_string()), before);
}

TEST_F(DomainConfigTest, ManyTasksChangeInOneSave) {
  DomainConfig config(ListPath());
  const std::vector<TaskInfo> tasks = {Task("A"), Task("B"), Task("C"),
                                       Task("D"), Task("E")};
  config.AddTasks(tasks);
  EXPECT_EQ(TasksInFile(ListPath()),
            (std::vector<wxString>{"A||640x360 mp4", "B||640x360 mp4",
                                   "C||640x360 mp4", "D||640x360 mp4",
                                   "E||640x360 mp4"}));
  // Out of order, repeated, or gone: each named task is removed once.
  config.RemoveTasks({tasks[3].id, tasks[0].id, tasks[3].id, "gone", ""});
  EXPECT_EQ(TasksInFile(ListPath()),
            (std::vector<wxString>{"B||640x360 mp4", "C||640x360 mp4",
                                   "E||640x360 mp4"}));
  // Empty lists and unknown ids must leave the file's text exactly as it was.
  const std::string before = testsupport::ReadFile(ListPath().utf8_string());
  config.RemoveTasks({});
  config.RemoveTasks({"gone"});
  config.AddTasks({});
  EXPECT_EQ(testsupport::ReadFile(ListPath().utf8_string()), before);
  config.RemoveTasks({tasks[1].id, tasks[2].id, tasks[4].id});
  EXPECT_TRUE(TasksInFile(ListPath()).empty());
}

// Eight download threads write progress while the GUI thread adds, moves
// and removes tasks: no change is lost and the file always parses.
TEST_F(DomainConfigTest, ConcurrentChangesLoseNothing) {
  DomainConfig config(ListPath());
  constexpr int kWriters = 8;
  constexpr int kRounds = 40;
  std::vector<TaskInfo> writerTasks;
  for (int i = 0; i < kWriters; ++i) {
    writerTasks.push_back(Task(wxString::Format("w%d", i)));
  }
  config.AddTasks(writerTasks);

  std::atomic<bool> done{false};
  std::atomic<int> unparsable{0};
  std::thread reader([&] {
    while (!done) {
      const auto tasks = TasksIfOpened(ListPath());
      if (tasks && !tasks->empty() && (*tasks)[0] == "unparsable") {
        ++unparsable;
      }
    }
  });
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&config, &writerTasks, i] {
      for (int round = 1; round <= kRounds; ++round) {
        config.SetProcess(writerTasks[i].id,
                          wxString::Format("%d:w%d", round, i));
      }
    });
  }
  // The extra tasks below the writers' ones, in the file's order.
  std::deque<TaskInfo> extras;
  for (int round = 0; round < kRounds; ++round) {
    extras.push_back(Task(wxString::Format("x%d", round)));
    config.AddTasks({extras.back()});
    if (extras.size() >= 2) {
      config.MoveTaskDown(extras[0].id);
      std::swap(extras[0], extras[1]);
    }
    if (round % 3 == 2) {
      config.RemoveTask(extras[0].id);
      extras.pop_front();
    }
  }
  for (auto& writer : writers) writer.join();
  done = true;
  reader.join();

  EXPECT_EQ(unparsable.load(), 0);
  const auto tasks = TasksInFile(ListPath());
  ASSERT_EQ(tasks.size(), kWriters + extras.size());
  for (int i = 0; i < kWriters; ++i) {
    EXPECT_EQ(tasks[i],
              wxString::Format("w%d|%d:w%d|640x360 mp4", i, kRounds, i));
  }
}

// A store whose first save of a text takes a second, and which notes the
// thread of each save.
class SlowFirstSave : public DomainConfig {
 public:
  using DomainConfig::DomainConfig;
  // Called once the list is set up, so the saves of the constructor and of AddTasks are neither
  // slowed nor noted.
  void Watch() { watching_ = true; }
  std::vector<std::thread::id> Savers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return savers_;
  }

 protected:
  bool SaveDocument(const wxXmlDocument& document) const override {
    if (watching_) {
      // The lock is held through the sleep, so Savers waits for a slow save to be noted. The list
      // is empty only for the first watched save, so later ones are not delayed.
      std::lock_guard<std::mutex> lock(mutex_);
      if (savers_.empty()) std::this_thread::sleep_for(std::chrono::seconds(1));
      savers_.push_back(std::this_thread::get_id());
    }
    return DomainConfig::SaveDocument(document);
  }

 private:
  std::atomic<bool> watching_{false};
  mutable std::mutex mutex_;
  mutable std::vector<std::thread::id> savers_;
};

// Thirty-two threads store a text at once while a save is under way: they
// are saved together, and each call returns with its text in the file.
TEST_F(DomainConfigTest, TextsStoredAtOnceAreSavedTogether) {
  SlowFirstSave config(ListPath());
  constexpr int kThreads = 32;
  std::vector<TaskInfo> tasks;
  for (int i = 0; i < kThreads; ++i) {
    tasks.push_back(Task(wxString::Format("t%d", i)));
  }
  config.AddTasks(tasks);
  config.Watch();

  std::atomic<int> missing{0};
  const auto store = [&](int index) {
    const wxString text = wxString::Format("%d:t%d", index + 1, index);
    config.SetProcess(tasks[index].id, text);
    // The file is read as soon as SetProcess returns, with no further wait. A call that returned
    // before its text was saved would be counted as missing.
    const auto stored = TasksInFile(ListPath());
    if (stored.at(index) != wxString::Format("t%d|%s|640x360 mp4", index, text))
      ++missing;
  };
  std::vector<std::thread> threads;
  threads.emplace_back(store, 0);
  // The head start lets the first thread enter its one-second save, so that the others arrive
  // while it is under way.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (int i = 1; i < kThreads; ++i) threads.emplace_back(store, i);
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(missing.load(), 0);
  // The first save alone, then the thirty-one that queued behind it; a
  // loaded machine may split them once more.
  const size_t saves = config.Savers().size();
  // One save cannot be enough, as the first began before the other texts were stored. A save for
  // each text would give 32.
  EXPECT_GE(saves, 2u);
  EXPECT_LE(saves, 3u);
}

// A download thread stores its task's text while the GUI thread removes
// rows above it: the text lands on its own task, never on a neighbour.
TEST_F(DomainConfigTest, TextsFollowTheirTaskWhenRowsAboveGo) {
  DomainConfig config(ListPath());
  constexpr int kAbove = 60;
  std::vector<TaskInfo> tasks;
  for (int i = 0; i < kAbove; ++i) {
    tasks.push_back(Task(wxString::Format("x%d", i)));
  }
  // The writer's task stands below all the others, so each removal above shifts its row. A text
  // stored by a remembered row would land elsewhere.
  tasks.push_back(Task("mine"));
  config.AddTasks(tasks);

  std::atomic<bool> done{false};
  int stored = 0;
  std::thread writer([&] {
    while (!done) {
      // A plain int is enough: only the writer touches it while it runs, and the test reads it
      // after the join.
      ++stored;
      config.SetProcess(tasks.back().id, wxString::Format("%d:mine", stored));
    }
  });
  // Every other task above goes, one command at a time.
  for (int removed = 0; removed < kAbove / 2; ++removed) {
    // Takes x0, x2 and so on to x58. The vector itself never shrinks, so the index stays valid.
    config.RemoveTasks({tasks[2 * removed].id});
  }
  done = true;
  writer.join();

  const auto inFile = TasksInFile(ListPath());
  // The 30 tasks with odd numbers and "mine" remain, 31 rows.
  ASSERT_EQ(inFile.size(), static_cast<size_t>(kAbove / 2 + 1));
  for (int i = 0; i < kAbove / 2; ++i) {
    // Cutting off the type leaves the name and the text: row 0 must read "x1|", with nothing after
    // the bar. A stray text would show there.
    EXPECT_EQ(inFile[i].BeforeLast('|'), wxString::Format("x%d|", 2 * i + 1))
        << "a text landed on a neighbour";
  }
  EXPECT_EQ(inFile.back(),
            wxString::Format("mine|%d:mine|640x360 mp4", stored));
}

// A disk that refuses every write while it is full, as a full one does.
class FullDiskConfig : public DomainConfig {
 public:
  using DomainConfig::DomainConfig;
  std::atomic<bool> full{false};
  mutable std::atomic<int> attempts{0};

 protected:
  bool SaveDocument(const wxXmlDocument& document) const override {
    ++attempts;
    if (full) {
      errno = ENOSPC;
      return false;
    }
    return DomainConfig::SaveDocument(document);
  }
};

// While the list cannot be saved every change is kept, the user is told
// once, and changes do not each try the disk; the first save that works
// writes them all, and says so.
TEST_F(DomainConfigTest, ChangesMadeWhileTheDiskIsFullAreSavedLater) {
  using Tasks = std::vector<wxString>;
  std::vector<wxString> told;
  FullDiskConfig config(ListPath());
  config.TellSaveProblemsTo(
      [&told](const wxString& problem) { told.push_back(problem); });
  const TaskInfo a = Task("A"), b = Task("B"), c = Task("C");
  config.AddTasks({a, b});
  config.full = true;
  config.AddTasks({c});
  config.SetProcess(c.id, kStoredCompletion);
  config.RemoveTask(a.id);
  config.MoveTaskDown(b.id);
  EXPECT_EQ(config.attempts, 2);
  EXPECT_TRUE(config.HasUnsavedChanges());
  EXPECT_FALSE(config.SaveUnsaved());
  EXPECT_EQ(TasksInFile(ListPath()),
            (Tasks{"A||640x360 mp4", "B||640x360 mp4"}));
  EXPECT_EQ(told, (std::vector<wxString>{
                      "The task list cannot be saved: the disk is full. "
                      "Changes are kept and saved as soon as there is room."}));

  config.full = false;
  EXPECT_TRUE(config.SaveUnsaved());
  EXPECT_FALSE(config.HasUnsavedChanges());
  EXPECT_EQ(TasksInFile(ListPath()),
            (Tasks{"C|100:Finished|640x360 mp4", "B||640x360 mp4"}));
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1], "");
  config.SetProcess(b.id, "45:12.3MB / 27.5MB");
  EXPECT_EQ(TasksInFile(ListPath()),
            (Tasks{"C|100:Finished|640x360 mp4",
                   "B|45:12.3MB / 27.5MB|640x360 mp4"}));
  EXPECT_EQ(told.size(), 2u);
}

}  // namespace
