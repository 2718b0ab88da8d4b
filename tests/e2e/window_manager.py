"""Openbox on the test X server, for the runs that need a window manager: one that
frames the windows with a title bar, as a desktop does."""

import os
import re
import shutil
import subprocess
import time

from desktop import Failure
from processes import own_group_dying_with_parent, stop_group


class WindowManager:
    """Runs openbox while the `with` block runs; the runs without it stay unframed."""

    def __init__(self, display, folder, timeout=30):
        self.display = display
        self.folder = folder
        self.timeout = timeout
        self._process = None

    def __enter__(self):
        openbox = shutil.which("openbox")
        if not openbox:
            raise Failure("openbox is missing (scripts/ensure-deps.sh installs it)")
        env = dict(os.environ, DISPLAY=self.display, HOME=self.folder,
                   XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
                   XDG_CACHE_HOME=os.path.join(self.folder, "cache"))
        self._log = open(os.path.join(self.folder, "openbox.log"), "wb")
        self._process = subprocess.Popen(
            [openbox, "--sm-disable"], env=env, stdin=subprocess.DEVNULL, stdout=self._log,
            stderr=subprocess.STDOUT, preexec_fn=own_group_dying_with_parent)
        deadline = time.monotonic() + self.timeout
        while not self._running():
            if self._process.poll() is not None or time.monotonic() > deadline:
                self.__exit__(None, None, None)
                raise Failure("openbox did not take over the display %s" % self.display)
            time.sleep(0.1)
        return self

    def __exit__(self, *unused):
        if self._process is not None:
            stop_group(self._process)
            self._process = None
        self._log.close()
        return False

    def _running(self):
        """A window manager announces itself on the root window."""
        probe = subprocess.run(["xprop", "-display", self.display, "-root",
                                "_NET_SUPPORTING_WM_CHECK"], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, timeout=self.timeout)
        return probe.returncode == 0 and b"window id" in probe.stdout


def inside_geometry(display, wid):
    """(left, top, width, height) of a window's inside on the screen, its frame left out."""
    info = subprocess.run(["xwininfo", "-display", display, "-id", wid],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
    if info.returncode != 0:
        raise Failure("xwininfo failed: %s" % info.stderr.decode("utf-8", "replace"))
    text = info.stdout.decode("utf-8", "replace")
    values = []
    for label in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
        match = re.search(r"^\s*%s:\s*(-?\d+)" % re.escape(label), text, re.MULTILINE)
        if not match:
            raise Failure("xwininfo gave no %s: %s" % (label, text))
        values.append(int(match.group(1)))
    return tuple(values)
