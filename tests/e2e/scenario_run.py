"""What every scenario does with the editor: start it in its own folder, get past
the splash, focus windows, answer dialogs and look at the files it writes."""

import os
import shutil
import time

from desktop import STEP_TIMEOUT, Failure
from editor import EditorRun

MAIN_WINDOW = "QOR Editor V1.0"
SPLASH = "About QOR Editor V1.0"
SETTINGS_FILE = "QOREditor.ini"
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")


class ScenarioRun:
    def __init__(self, name, root, binary, desktop):
        self.name = name
        self.folder = os.path.join(root, name)
        os.makedirs(self.folder)
        self.binary = binary
        self.desktop = desktop
        self.editor = None

    # ---- Files ----

    def path(self, name):
        return os.path.join(self.folder, name)

    def copy_fixture(self, fixture, name=None):
        target = self.path(name or fixture)
        shutil.copyfile(os.path.join(FIXTURES, fixture), target)
        return target

    @staticmethod
    def fixture_bytes(fixture):
        with open(os.path.join(FIXTURES, fixture), "rb") as f:
            return f.read()

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def wait_file(self, name, timeout=STEP_TIMEOUT, changed_from=None):
        """Waits until the file exists, differs from `changed_from` when that is given,
        and its bytes have settled; returns them."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            if os.path.exists(self.path(name)):
                data = self.read(name)
                if data == last and data != changed_from:
                    return data
                last = data
            time.sleep(0.2)
        raise Failure("waited %ss for the file %s to be written" % (timeout, name))

    def expect_golden(self, name, golden, changed_from=None):
        """The file's bytes equal the golden file; otherwise <golden>.actual is written."""
        actual = self.wait_file(name, changed_from=changed_from)
        expected = self.fixture_bytes(golden)
        if actual == expected:
            return
        actual_path = os.path.join(FIXTURES, golden + ".actual")
        with open(actual_path, "wb") as f:
            f.write(actual)
        raise Failure("%s differs from %s (%s); written as %s" %
                      (name, golden, first_difference(expected, actual), actual_path))

    # ---- The editor ----

    def start(self, *args):
        self.editor = EditorRun(self.binary, self.folder, self.desktop.display, args)
        self.desktop.give_up_when = self._editor_ended
        return self.editor

    def _editor_ended(self):
        status = self.editor.exit_status()
        if status is None:
            return None
        return "the editor ended with status %s while windows were awaited; %s" % (
            status, self.desktop.describe())

    def close_splash(self):
        splash = self.desktop.focus_window(SPLASH)
        self.desktop.key("Escape")
        self.desktop.wait_window_gone(splash, SPLASH)

    def focus_main(self):
        return self.desktop.focus_window(MAIN_WINDOW)

    def answer(self, caption, *keys):
        """Focuses the dialog with this caption, presses the keys and waits until it closes."""
        dialog = self.desktop.focus_window(caption)
        self.desktop.key(*keys)
        self.desktop.wait_window_gone(dialog, caption)

    def choose_file(self, caption, path):
        """Types a full path into the file-name field of a file dialog and accepts it."""
        dialog = self.desktop.focus_window(caption)
        self.desktop.key("ctrl+a")
        self.desktop.type(path)
        self.desktop.key("Return")
        self.desktop.wait_window_gone(dialog, caption)

    def caret_to_start_of_last_line(self):
        """The story ends with "<END>" and a line break; the caret goes before "<END>"."""
        self.desktop.key("ctrl+End", "Up", "Home")

    def quit_and_expect_exit(self, *answer):
        """Quits; `answer`, when given, are the keys that answer the quit question."""
        self.focus_main()
        self.desktop.key("ctrl+alt+x")
        if answer:
            self.answer("Quit Editor", *answer)
        status = self.editor.wait_exit()
        if status != 0:
            raise Failure("the editor ended with status %s" % status)

    def stop(self):
        self.desktop.give_up_when = lambda: None
        if self.editor is not None:
            self.editor.stop()

    # ---- Reporting ----

    def report(self, limit=3000):
        """Texts for a failure report: the files of the folder and the editor's output."""
        parts = []
        for name in sorted(os.listdir(self.folder)):
            path = self.path(name)
            if not name.endswith((".qor", ".ini")):
                continue
            with open(path, "rb") as f:
                data = f.read(limit)
            shown = "\n".join("    " + repr(line) for line in data.split(b"\n"))
            parts.append("%s (first %d bytes, one line per LF):\n%s" % (name, len(data), shown))
        if self.editor is not None:
            parts.append(self.editor.output())
        return "\n".join(part for part in parts if part)


def first_difference(expected, actual):
    expected_lines = expected.split(b"\n")
    actual_lines = actual.split(b"\n")
    for number, (want, got) in enumerate(zip(expected_lines, actual_lines)):
        if want != got:
            return "line %d: expected %r, got %r" % (number, want, got)
    return "expected %d lines, got %d" % (len(expected_lines), len(actual_lines))
