"""Finding, focusing and typing into windows of the X server with xdotool.

There is no window manager (but in the runs that start one, window_manager.py): a
window that should take keys is focused explicitly, and closing a modal dialog
leaves the focus on the root window.
"""

import os
import shutil
import subprocess
import time

from keymap import KeymapError, bind_spare_keys

# Qt adds the application's display name to window titles ("Caption — QOR Editor").
APPLICATION_NAME = "QOR Editor"
TITLE_SEPARATOR = " \u2014 "
# Characters the scenarios type that a US keymap lacks.
TYPED_EXTRA_CHARACTERS = "\u00a7"


# How long a step waits for what it expects. A sanitizer build started while ctest
# runs other programs on every core can take half a minute to show its first
# window; a step ends as soon as its condition holds, so the limit costs nothing
# when all is well.
STEP_TIMEOUT = 120.0


class Failure(Exception):
    """A scenario step did not see what it waited for."""


class Desktop:
    def __init__(self, display, step_timeout=STEP_TIMEOUT):
        self.display = display
        self.step_timeout = step_timeout
        self.xdotool = shutil.which("xdotool")
        if not self.xdotool:
            raise Failure("xdotool is missing (scripts/ensure-deps.sh installs it)")
        self._env = dict(os.environ, DISPLAY=display)
        try:
            bind_spare_keys(display, TYPED_EXTRA_CHARACTERS)
        except KeymapError as why:
            raise Failure("the keymap cannot be set up for typing: %s" % why)
        # The pointer rests on the empty root window, away from every widget, so
        # no hover effect or tooltip opens a window of its own during a run.
        self._xdotool("mousemove", "0", "0")
        self._root = set(self._xdotool("search", "--maxdepth", "0", "--name", "").split())
        # Asked while waiting: a text when waiting is pointless (the program ended).
        self.give_up_when = lambda: None

    # ---- Windows ----

    def visible_windows(self):
        """[(window id, title)] of the mapped windows, the root window left out."""
        ids = self._xdotool("search", "--onlyvisible", "--name", "", check=False).split()
        windows = []
        for wid in (wid for wid in ids if wid not in self._root):
            name = self._xdotool("getwindowname", wid, check=False).rstrip("\n")
            windows.append((wid, name))
        return windows

    def find_window(self, caption):
        for wid, name in self.visible_windows():
            if title_shows(name, caption):
                return wid
        return None

    def wait_window(self, caption, timeout=None):
        wid = self._poll(lambda: self.find_window(caption), timeout)
        if wid is None:
            raise Failure("waited for a window captioned %r; %s" % (caption, self.describe()))
        return wid

    def wait_window_gone(self, wid, caption, timeout=None):
        # The program may end with the window, so its ending is no reason to give up.
        gone = self._poll(lambda: wid not in dict(self.visible_windows()), timeout,
                          may_give_up=False)
        if not gone:
            raise Failure("waited for the window %r to close; %s" % (caption, self.describe()))

    def focus(self, wid):
        """Gives the window the keyboard focus and waits until the server reports it."""
        self._xdotool("windowfocus", "--sync", wid)

    def focus_window(self, caption, timeout=None):
        wid = self.wait_window(caption, timeout)
        self.focus(wid)
        return wid

    def describe(self):
        windows = self.visible_windows()
        if not windows:
            return "no window is visible"
        return "visible windows: " + ", ".join(repr(name) for _, name in windows)

    def poll(self, probe, timeout=None):
        """Asks `probe` until it gives a true value or the time is up; returns its last answer."""
        return self._poll(probe, timeout)

    # ---- Keys ----

    def key(self, *keys):
        """Presses key combinations ("ctrl+s", "Return") on the focused window."""
        self._xdotool("key", *keys)

    def type(self, text):
        self._xdotool("type", "--delay", "20", "--", text)

    def clipboard(self):
        """The text on the clipboard, as a program pasting it gets it; "" for none."""
        xclip = shutil.which("xclip")
        if not xclip:
            raise Failure("xclip is missing (scripts/ensure-deps.sh installs it)")
        done = subprocess.run([xclip, "-selection", "clipboard", "-o"], env=self._env,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=self.step_timeout)
        return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else ""

    # ---- Plumbing ----

    def _poll(self, probe, timeout, may_give_up=True):
        deadline = time.monotonic() + (timeout or self.step_timeout)
        while True:
            result = probe()
            if result or time.monotonic() >= deadline:
                return result
            reason = may_give_up and self.give_up_when()
            if reason:
                raise Failure(reason)
            time.sleep(0.1)

    def _xdotool(self, *args, check=True):
        try:
            done = subprocess.run([self.xdotool, *args], env=self._env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  timeout=self.step_timeout)
        except subprocess.TimeoutExpired:
            raise Failure("xdotool %s did not finish within %ss" % (" ".join(args),
                                                                  self.step_timeout))
        if check and done.returncode != 0:
            raise Failure("xdotool %s failed: %s" % (" ".join(args),
                                                    done.stderr.decode("utf-8", "replace")))
        return done.stdout.decode("utf-8", "replace")


def title_shows(window_name, caption):
    """Whether an X window name is the caption, with or without the application name.
    The main window may add the story's file name after a separator and "*" while
    the story is modified."""
    suffix = TITLE_SEPARATOR + APPLICATION_NAME
    if window_name.endswith(suffix):
        window_name = window_name[: -len(suffix)]
    return window_name == caption or window_name.startswith((caption + "*", caption + TITLE_SEPARATOR))
