"""The main window under a window manager, as a person uses it.

Starts a display of its own (Xvfb, 1920 x 1080) with Openbox, and the
program (argv[1]) with a home of its own holding thirty stored tasks; then
drags the window's corner and edges, maximizes it by a double click on the
title bar and by the title bar's button, restores it, closes it and starts
it again where it was left, maximized as it was.
"""
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = sys.argv.pop(1)
SCREEN = (1920, 1080)
SMALLEST = (660, 520)
TASK = ('  <Task Url="http://127.0.0.1:9/{n}" Name="Clip {n}" Type=" [640x360]"'
        ' Process="100:Finished" Output="{out}" Suffix=".mp4" Id="{n}"/>\n')


def wait_for(what, find, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    raise AssertionError("not found in time: " + what)


class WindowManagerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.home = tempfile.TemporaryDirectory()
        cls.data = os.path.join(cls.home.name, "Documents", "Brisko files",
                                "Brisko Clip Fetcher")
        os.makedirs(cls.data)
        with open(os.path.join(cls.data, "ZEZOZADIRARAZ_BRSK.cfg"), "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<video-info>\n'
                    '  <Output last-output-dir="%s"/>\n' % cls.home.name)
            for n in range(30):
                f.write(TASK.format(n=n, out=cls.home.name))
            f.write("</video-info>\n")
        read, write = os.pipe()
        cls.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0",
             "%dx%dx24" % SCREEN, "-nolisten", "tcp"], pass_fds=[write])
        os.close(write)
        with os.fdopen(read) as displays:
            cls.display = ":" + displays.readline().strip()
        cls.env = dict(os.environ, HOME=cls.home.name, DISPLAY=cls.display,
                       CLIP_RELEASES_BASE="http://127.0.0.1:9")
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "WAYLAND_DISPLAY"):
            cls.env.pop(name, None)
        cls.openbox = subprocess.Popen(["openbox", "--sm-disable"],
                                       env=cls.env, stderr=subprocess.DEVNULL)
        wait_for("the window manager", lambda: cls.xdotool(
            "search", "--class", "openbox", check=False) is not None or True)
        time.sleep(1)

    @classmethod
    def tearDownClass(cls):
        cls.openbox.terminate()
        cls.openbox.wait(30)
        cls.xvfb.terminate()
        cls.xvfb.wait(30)
        cls.home.cleanup()

    @classmethod
    def xdotool(cls, *args, check=True):
        done = subprocess.run(["xdotool", *args], env=cls.env,
                              capture_output=True, text=True)
        if check and done.returncode != 0:
            raise AssertionError("xdotool %s: %s" % (args, done.stderr))
        return done.stdout.strip() or None

    def start(self):
        self.program = subprocess.Popen([PROGRAM], env=self.env)
        self.window = wait_for("the main window", lambda: self.xdotool(
            "search", "--onlyvisible", "--pid", str(self.program.pid),
            "--name", "^Brisko Clip Fetcher$", check=False))
        self.window = self.window.split()[0]
        time.sleep(1)

    def close(self):
        x, y, width, _ = self.geometry()
        # The title bar's close button, at its right end.
        self.click(x + width - 230 + 190 + 10, y + 22)
        self.assertEqual(self.program.wait(30), 0)

    def geometry(self):
        shell = self.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in shell.splitlines())
        return (int(values["X"]), int(values["Y"]), int(values["WIDTH"]),
                int(values["HEIGHT"]))

    def click(self, x, y, repeat=1):
        self.xdotool("mousemove", str(x), str(y), "sleep", "0.3", "click",
                     "--repeat", str(repeat), "--delay", "80", "1")
        time.sleep(0.8)

    def drag(self, start, by):
        self.xdotool("mousemove", str(start[0]), str(start[1]), "sleep",
                     "0.3", "mousedown", "1", "sleep", "0.2")
        for step in range(1, 11):
            self.xdotool("mousemove", str(start[0] + by[0] * step // 10),
                         str(start[1] + by[1] * step // 10), "sleep", "0.05")
        self.xdotool("mouseup", "1")
        time.sleep(0.8)

    def size_is(self, width, height):
        return lambda: self.geometry()[2:] == (width, height)

    def layout(self):
        with open(os.path.join(self.data, "window.json")) as f:
            return json.load(f)

    def test_resized_maximized_restored_and_kept(self):
        self.start()
        x, y, width, height = self.geometry()
        self.assertEqual((width, height), SMALLEST)
        # The bottom right corner, 300 right and 200 down.
        self.drag((x + width - 3, y + height - 3), (300, 200))
        wait_for("grown by its corner", self.size_is(960, 720))
        # The left edge, 100 further left: the right edge stays.
        self.xdotool("windowmove", self.window, "400", "100")
        wait_for("moved", lambda: self.geometry()[:2] == (400, 100))
        x, y, width, height = self.geometry()
        self.drag((x + 3, y + height // 2), (-100, 0))
        wait_for("grown by its left edge", self.size_is(1060, 720))
        self.assertEqual(self.geometry()[0] + 1060, x + width)
        # Never below the smallest size.
        x, y, width, height = self.geometry()
        self.drag((x + width - 3, y + height - 3), (-900, -700))
        wait_for("back at its smallest", self.size_is(*SMALLEST))
        self.drag((x + SMALLEST[0] - 3, y + SMALLEST[1] - 3), (300, 200))
        wait_for("grown again", self.size_is(960, 720))
        before = self.geometry()

        # A double click on the title bar maximizes, another restores.
        self.click(before[0] + 250, before[1] + 20, repeat=2)
        wait_for("maximized", lambda: self.geometry()[2:] == SCREEN)
        self.click(250, 20, repeat=2)
        wait_for("restored", lambda: self.geometry() == before)
        # The title bar's button does the same, at the window's right end.
        maximize = (before[0] + 960 - 230 + 154 + 13, before[1] + 25)
        self.click(*maximize)
        wait_for("maximized by its button",
                 lambda: self.geometry()[2:] == SCREEN)
        self.close()
        kept = self.layout()["window"]
        self.assertTrue(kept["maximized"])
        self.assertEqual((kept["width"], kept["height"]), (960, 720))

        self.start()
        wait_for("maximized again", lambda: self.geometry()[2:] == SCREEN)
        # Restore, in the maximize button's place.
        self.click(SCREEN[0] - 230 + 154 + 13, 25)
        wait_for("restored to the size kept", self.size_is(960, 720))
        self.close()
        self.assertFalse(self.layout()["window"]["maximized"])


if __name__ == "__main__":
    unittest.main()
