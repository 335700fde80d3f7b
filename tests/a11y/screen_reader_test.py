"""What a screen reader learns of the program, read through AT-SPI.

Starts the program (argv[1]) with a home of its own holding two stored
tasks and a paused subscription, on the accessibility bus of a private session bus (run under
dbus-run-session), and the fixture video service (argv[2]) on loopback;
checks the main window's and New Task's objects: names, roles, actions,
states, the list's row lines, the Subscriptions page, and a download
added and followed to its end through them alone.
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest

import pyatspi

PROGRAM = sys.argv.pop(1)
FIXTURE = sys.argv.pop(1)
TASKS = """<?xml version="1.0" encoding="UTF-8"?>
<video-info>
  <Output last-output-dir="{out}"/>
  <Task Url="http://127.0.0.1:9/one" Name="Clip One" Type=" [640x360]"
        Process="100:Finished" Output="{out}" Suffix=".mp4" Id="1"/>
  <Task Url="http://127.0.0.1:9/two" Name="Clip Two" Type=" [640x360]"
        Process="45:12.3MB / 27.5MB" Output="{out}" Suffix=".mp4" Id="2"/>
</video-info>
"""
SUBSCRIPTIONS = """<?xml version="1.0" encoding="UTF-8"?>
<subscriptions version="1" check-every-hours="6">
  <subscription id="s1" address="http://127.0.0.1:9/feed.xml"
      title="Harbour Podcast" quality="audio" paused="1"
      last-check="1800000000" listed="1" result="3 new"/>
</subscriptions>
"""


def wait_for(what, find, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    raise AssertionError("not found in time: " + what)


def descendants(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def with_role(node, role):
    return [o for o in descendants(node) if o.getRole() == role]


def named(node, role, name):
    found = [o for o in with_role(node, role) if o.name == name]
    return found[0] if found else None


def has_state(node, state):
    return node.getState().contains(state)


def focused_in(node):
    found = [o for o in descendants(node)
             if has_state(o, pyatspi.STATE_FOCUSED)]
    return found[-1] if found else None


# GTK's search entry.
SEARCH_ROLE_ID = pyatspi.ROLE_TEXT
SEARCH_ROLE = "text"


def tab_walk(node, steps):
    """What a reader hears of the focus under node, Tab after Tab."""
    heard = []
    for _ in range(steps):
        now = focused_in(node)
        heard.append((now.getRoleName(), now.name) if now else None)
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        time.sleep(0.3)
    return heard


class ScreenReaderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.home = tempfile.TemporaryDirectory()
        data = os.path.join(cls.home.name, "Documents", "Brisko files",
                            "Brisko Clip Fetcher")
        os.makedirs(data)
        with open(os.path.join(data, "ZEZOZADIRARAZ_BRSK.cfg"), "w") as f:
            f.write(TASKS.format(out=cls.home.name))
        with open(os.path.join(data, "subscriptions.xml"), "w") as f:
            f.write(SUBSCRIPTIONS)
        env = dict(os.environ, HOME=cls.home.name,
                   CLIP_RELEASES_BASE="http://127.0.0.1:9")
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME"):
            env.pop(name, None)
        content = os.path.join(cls.home.name, "content", "videos", "lake1")
        os.makedirs(content)
        with open(os.path.join(content, "title.txt"), "w") as f:
            f.write("Mountain lake")
        with open(os.path.join(content, "18.mp4"), "wb") as f:
            f.write(os.urandom(300000))
        cls.port = 20000 + os.getpid() % 20000
        cls.fixture = subprocess.Popen(
            [FIXTURE, "--port", str(cls.port), "--content",
             os.path.join(cls.home.name, "content")],
            stdout=subprocess.DEVNULL)
        cls.program = subprocess.Popen([PROGRAM], env=env)
        cls.app = wait_for("the program on the accessibility bus", lambda: [
            a for a in pyatspi.Registry.getDesktop(0)
            if a is not None and a.name == "clipdesk"])[0]
        cls.frame = wait_for("the main window", lambda: [
            f for f in cls.app if f is not None and
            f.getRole() == pyatspi.ROLE_FRAME])[0]

    @classmethod
    def tearDownClass(cls):
        cls.program.terminate()
        cls.program.wait(30)
        cls.fixture.terminate()
        cls.fixture.wait(30)
        cls.home.cleanup()

    def test_every_button_of_the_main_window_is_named_and_pressable(self):
        # Those of the page shown; the Subscriptions page's wait hidden.
        buttons = wait_for("the buttons", lambda: [
            b for b in with_role(self.frame, pyatspi.ROLE_PUSH_BUTTON)
            if has_state(b, pyatspi.STATE_SHOWING)])
        self.assertEqual(sorted(b.name for b in buttons), sorted([
            "Settings", "Help", "Minimize", "Maximize", "Close", "New Task",
            "Download", "Pause", "Delete", "Clear All"]))
        for button in buttons:
            action = button.queryAction()
            self.assertEqual(action.nActions, 1, button.name)
            self.assertEqual(action.getName(0), "click", button.name)
            self.assertTrue(has_state(button, pyatspi.STATE_ENABLED),
                            button.name)

    def test_slow_mode_is_a_toggle_button_that_says_when_it_is_on(self):
        slow = named(self.frame, pyatspi.ROLE_TOGGLE_BUTTON, "Slow Mode")
        self.assertIsNotNone(slow)
        self.assertFalse(has_state(slow, pyatspi.STATE_CHECKED))
        self.assertTrue(slow.queryAction().doAction(0))
        wait_for("slow mode on",
                 lambda: has_state(slow, pyatspi.STATE_CHECKED))
        self.assertTrue(slow.queryAction().doAction(0))
        wait_for("slow mode off",
                 lambda: not has_state(slow, pyatspi.STATE_CHECKED))

    def test_the_radio_bar_is_a_selected_page_tab(self):
        tab = named(self.frame, pyatspi.ROLE_PAGE_TAB, "Downloading")
        self.assertIsNotNone(tab)
        self.assertTrue(has_state(tab, pyatspi.STATE_SELECTED))

    def test_each_row_of_the_list_reads_as_one_line(self):
        downloads = named(self.frame, pyatspi.ROLE_LIST, "Downloads")
        self.assertIsNotNone(downloads)
        # The stored ones (a test may have added a task after them).
        rows = [downloads.getChildAtIndex(i)
                for i in range(downloads.childCount)][:2]
        self.assertEqual(
            [row.name for row in rows],
            ["Clip One [640x360], finished, 100 %, Source 127.0.0.1",
             "Clip Two [640x360], paused, 45 %, 12.3MB / 27.5MB, "
             "Source 127.0.0.1"])
        self.assertEqual(downloads.description, "In the order they download")
        self.assertEqual(rows[1].getRole(), pyatspi.ROLE_LIST_ITEM)
        self.assertEqual(rows[1].getIndexInParent(), 1)

    def focused(self):
        return focused_in(self.frame)

    def shown_rows(self):
        downloads = named(self.frame, pyatspi.ROLE_LIST, "Downloads")
        return [downloads.getChildAtIndex(i).name.split(",")[0]
                for i in range(downloads.childCount)]

    def test_the_filter_and_the_search_field_narrow_the_list(self):
        toggles = {t.name.split(" (")[0]: t for t in
                   with_role(self.frame, pyatspi.ROLE_TOGGLE_BUTTON)}
        self.assertEqual(sorted(toggles), sorted(
            ["All", "Active", "Paused", "Finished", "Failed", "Slow Mode"]))
        self.assertTrue(has_state(toggles["All"], pyatspi.STATE_CHECKED))
        self.assertTrue(toggles["Finished"].name.startswith("Finished ("))
        self.assertTrue(toggles["Finished"].queryAction().doAction(0))
        # The paused one goes; another test's download may have finished.
        wait_for("the finished ones alone",
                 lambda: "Clip Two [640x360]" not in self.shown_rows() and
                 self.shown_rows()[0] == "Clip One [640x360]")
        self.assertTrue(has_state(named(
            self.frame, pyatspi.ROLE_TOGGLE_BUTTON, toggles["Finished"].name),
            pyatspi.STATE_CHECKED))
        self.assertTrue(toggles["All"].queryAction().doAction(0))
        wait_for("every task again",
                 lambda: self.shown_rows()[:2] ==
                 ["Clip One [640x360]", "Clip Two [640x360]"])

        search = named(self.frame, SEARCH_ROLE_ID, "Search downloads")
        self.assertIsNotNone(search)
        search.queryComponent().grabFocus()
        wait_for("the search field focused",
                 lambda: self.focused() is not None and
                 self.focused().name == "Search downloads")
        subprocess.run(["xdotool", "type", "--delay", "50", "clip tw"],
                       check=True)
        wait_for("the matching task alone",
                 lambda: self.shown_rows() == ["Clip Two [640x360]"])
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        wait_for("every task after Escape",
                 lambda: self.shown_rows()[:2] ==
                 ["Clip One [640x360]", "Clip Two [640x360]"])

    def test_tab_reads_every_control_in_order_once(self):
        window = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid",
             str(self.program.pid), "--name",
             "Brisko Clip Fetcher"], capture_output=True, text=True,
            check=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window],
                       check=True)
        named(self.frame, pyatspi.ROLE_PUSH_BUTTON, "Settings").queryComponent(
        ).grabFocus()
        wait_for("Settings focused", lambda: self.focused() is not None and
                 self.focused().name == "Settings")
        heard = tab_walk(self.frame, 20)
        # The filter's buttons say their counts, which other tests change.
        self.assertEqual(
            [(role, name.split(" (")[0] if role == "toggle button" else name)
             for role, name in heard], [
                ("push button", "Settings"), ("push button", "Help"),
                ("push button", "Minimize"), ("push button", "Maximize"),
                ("push button", "Close"),
                ("push button", "New Task"), ("push button", "Download"),
                ("push button", "Pause"), ("push button", "Delete"),
                ("push button", "Clear All"), ("toggle button", "Slow Mode"),
                ("page tab", "Downloading"),
                ("page tab", "Subscriptions"), ("toggle button", "All"),
                ("toggle button", "Active"), ("toggle button", "Paused"),
                ("toggle button", "Finished"), ("toggle button", "Failed"),
                (SEARCH_ROLE, "Search downloads"), ("list", "Downloads")])
        # Tab has come round to the first control again; back on the list,
        # Home selects the first row, Down the second and End the last,
        # each heard selected.
        subprocess.run(["xdotool", "key", "shift+Tab"], check=True)
        wait_for("the list focused", lambda: self.focused() is not None and
                 self.focused().name == "Downloads")
        downloads = self.focused()

        def selected():
            return [i for i in range(downloads.childCount)
                    if has_state(downloads.getChildAtIndex(i),
                                 pyatspi.STATE_SELECTED)]
        subprocess.run(["xdotool", "key", "Home"], check=True)
        wait_for("the first row selected", lambda: selected() == [0])
        subprocess.run(["xdotool", "key", "Down"], check=True)
        wait_for("the second row selected", lambda: selected() == [1])
        subprocess.run(["xdotool", "key", "End"], check=True)
        wait_for("the last row selected",
                 lambda: selected() == [downloads.childCount - 1])

    def test_new_task_pressed_by_its_action_shows_the_address_field(self):
        new_task = named(self.frame, pyatspi.ROLE_PUSH_BUTTON, "New Task")
        self.assertTrue(new_task.queryAction().doAction(0))
        dialog = wait_for("New Task", lambda: [
            d for d in self.app if d is not None and d.name == "New Task"])[0]
        field = wait_for("the address field", lambda: named(
            dialog, pyatspi.ROLE_TEXT, "Video address"))
        self.assertTrue(has_state(field, pyatspi.STATE_EDITABLE))
        names = {b.name for b in with_role(dialog, pyatspi.ROLE_PUSH_BUTTON)}
        self.assertTrue({"GetVideo", "Download", "Cancel", "Options",
                         "Choose Folder", "Close"} <= names, names)
        self.assertNotIn("", names)
        for field_name in ("Video Name", "Output Folder"):
            self.assertIsNotNone(named(dialog, pyatspi.ROLE_TEXT, field_name),
                                 field_name)
        # The dialog opens in the address field; Tab goes round its
        # controls in reading order, once each (the quality list waits,
        # disabled, for an analysis), the title bar's Close last.
        wait_for("the address focused", lambda: has_state(
            field, pyatspi.STATE_FOCUSED))
        self.assertEqual(tab_walk(dialog, 10), [
            ("text", "Video address"), ("push button", "GetVideo"),
            ("text", "Video Name"), ("text", "Output Folder"),
            ("push button", "Choose Folder"), ("push button", "Options"),
            ("push button", "Download"), ("push button", "Cancel"),
            ("push button", "Close"), ("text", "Video address")])
        named(dialog, pyatspi.ROLE_PUSH_BUTTON, "Cancel").queryAction(
        ).doAction(0)
        wait_for("New Task to close", lambda: not [
            d for d in self.app if d is not None and d.name == "New Task"])

    def test_a_download_a_reader_adds_is_heard_to_its_end(self):
        downloads = named(self.frame, pyatspi.ROLE_LIST, "Downloads")
        rows = downloads.childCount
        named(self.frame, pyatspi.ROLE_PUSH_BUTTON, "New Task").queryAction(
        ).doAction(0)
        dialog = wait_for("New Task", lambda: [
            d for d in self.app if d is not None and d.name == "New Task"])[0]
        field = wait_for("the address field", lambda: named(
            dialog, pyatspi.ROLE_TEXT, "Video address"))
        field.queryEditableText().setTextContents(
            "http://127.0.0.1:%d/watch?v=lake1" % self.port)
        named(dialog, pyatspi.ROLE_PUSH_BUTTON, "GetVideo").queryAction(
        ).doAction(0)
        name = named(dialog, pyatspi.ROLE_TEXT, "Video Name")
        wait_for("the analysed title", lambda: name.queryText().getText(
            0, -1) == "Mountain lake")
        named(dialog, pyatspi.ROLE_PUSH_BUTTON, "Download").queryAction(
        ).doAction(0)
        wait_for("New Task to close", lambda: not [
            d for d in self.app if d is not None and d.name == "New Task"])
        line = wait_for("the new task finished", lambda: [
            downloads.getChildAtIndex(i).name
            for i in range(downloads.childCount)
            if downloads.getChildAtIndex(i).name.startswith("Mountain lake")
            and ", finished, 100 %" in downloads.getChildAtIndex(i).name],
            timeout=60)
        self.assertEqual(downloads.childCount, rows + 1)
        self.assertTrue(line[0].startswith("Mountain lake"), line)

    def test_the_subscriptions_page_reads_each_source_and_its_state(self):
        tab = named(self.frame, pyatspi.ROLE_PAGE_TAB, "Subscriptions")
        self.assertTrue(tab.queryAction().doAction(0))
        table = wait_for("the subscriptions shown", lambda: [
            t for t in descendants(self.frame)
            if t.name == "Subscriptions" and
            t.getRole() in (pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE) and
            has_state(t, pyatspi.STATE_SHOWING)])[0]
        self.assertTrue(has_state(tab, pyatspi.STATE_SELECTED))
        cells = [c.name for c in descendants(table)
                 if c.getRole() == pyatspi.ROLE_TABLE_CELL]
        for text in ("Harbour Podcast", "paused: 3 new", "Audio only"):
            self.assertIn(text, cells)
        columns = table.queryTable()
        self.assertEqual(
            [columns.getColumnHeader(i).name for i in range(3)],
            ["Title", "Result", "Downloaded"])
        shown = {b.name for b in with_role(self.frame,
                                           pyatspi.ROLE_PUSH_BUTTON)
                 if has_state(b, pyatspi.STATE_SHOWING)}
        self.assertTrue({"Follow...", "Check now", "Resume", "Edit...",
                         "Remove"} <= shown, shown)
        self.assertIsNotNone(named(self.frame, pyatspi.ROLE_SPIN_BUTTON,
                                   "Check every, in hours"))
        named(self.frame, pyatspi.ROLE_PAGE_TAB, "Downloading").queryAction(
        ).doAction(0)
        wait_for("the list back", lambda: has_state(
            named(self.frame, pyatspi.ROLE_LIST, "Downloads"),
            pyatspi.STATE_SHOWING))


if __name__ == "__main__":
    unittest.main()
