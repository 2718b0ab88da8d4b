"""One run of the real editor binary in a working folder on the test X server."""

import os
import signal
import subprocess
import time

from desktop import STEP_TIMEOUT, Failure
from processes import own_group_dying_with_parent, stop_group


class EditorRun:
    def __init__(self, binary, folder, display, args=()):
        self.folder = folder
        self.stdout_path = os.path.join(folder, "editor.stdout")
        self.stderr_path = os.path.join(folder, "editor.stderr")
        env = dict(os.environ)
        # The test script runs every test offscreen; this program needs the real server.
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME"):
            env.pop(name, None)
        env["DISPLAY"] = display
        # In a sanitizer build: the X keyboard library (libxkbcommon-x11) copies
        # names that carry no closing NUL with strndup, which strict string checks
        # report at start-up. Only that one interceptor is left out.
        env["ASAN_OPTIONS"] = ":".join(
            part for part in (env.get("ASAN_OPTIONS", ""), "intercept_strndup=0") if part)
        # Qt keeps file-dialog history and runtime files there: inside the run's own
        # space, so no run sees another's and the user's home stays untouched.
        private = os.path.join(os.path.dirname(folder), "home-" + os.path.basename(folder))
        os.makedirs(os.path.join(private, "runtime"), mode=0o700, exist_ok=True)
        os.chmod(os.path.join(private, "runtime"), 0o700)
        env["HOME"] = private
        env["XDG_CONFIG_HOME"] = os.path.join(private, "config")
        env["XDG_CACHE_HOME"] = os.path.join(private, "cache")
        env["XDG_RUNTIME_DIR"] = os.path.join(private, "runtime")
        # No session bus: the program talks to no desktop service of the machine,
        # and Qt does not try to start a bus (whose failed start leaks in libdbus).
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(private, "no-bus")
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self._process = subprocess.Popen(
                [binary, *args], cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=out,
                stderr=err, preexec_fn=own_group_dying_with_parent)

    @property
    def pid(self):
        return self._process.pid

    def alive(self):
        return self._process.poll() is None

    def exit_status(self):
        """None while the program runs."""
        return self._process.poll()

    def wait_exit(self, timeout=STEP_TIMEOUT):
        """Waits for the program to end by itself; returns its exit status."""
        try:
            return self._process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("waited %ss for the editor to end; it is still running" % timeout)

    def stays_alive(self, seconds):
        """Watches the program for a while; true if it is still running at the end."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if not self.alive():
                return False
            time.sleep(0.1)
        return self.alive()

    def stop(self):
        stop_group(self._process, grace=5)

    def kill(self):
        """Ends the program at once, as a crash would: no handler of its own runs."""
        stop_group(self._process, first_signal=signal.SIGKILL, grace=5)

    def output(self, limit=4000):
        parts = []
        for label, path in (("stdout", self.stdout_path), ("stderr", self.stderr_path)):
            try:
                with open(path, "rb") as f:
                    data = f.read()
            except OSError:
                continue
            if data.strip():
                text = data[-limit:].decode("utf-8", "replace")
                parts.append("editor %s:\n%s" % (label, text))
        return "\n".join(parts)
