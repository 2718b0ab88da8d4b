"""A private Xvfb server for the end-to-end runs, and screenshots of it."""

import os
import shutil
import signal
import struct
import subprocess
import time
import zlib

from processes import own_group_dying_with_parent, stop_group


class XServerUnavailable(Exception):
    """The X server could not be started here: the runs are skipped."""


class XServer:
    """Xvfb on the first free display from :90 upward, without TCP.

    The screen is also kept as an XWD file (Xvfb's -fbdir), so a failing run can
    save a picture of it without a screenshot program.
    """

    def __init__(self, folder, first_display=90, last_display=199):
        self.folder = folder
        self.first_display = first_display
        self.last_display = last_display
        self.display = None
        self._process = None
        self._fbdir = os.path.join(folder, "framebuffer")

    def start(self, timeout=30):
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            raise XServerUnavailable("Xvfb is not installed (scripts/ensure-deps.sh installs it)")
        if not shutil.which("xdpyinfo"):
            raise XServerUnavailable("xdpyinfo is missing, so the server cannot be checked")
        os.makedirs(self._fbdir, exist_ok=True)
        tried = []
        for number in range(self.first_display, self.last_display + 1):
            if self._display_taken(number):
                continue
            tried.append(number)
            log_path = os.path.join(self.folder, "xvfb-%d.log" % number)
            with open(log_path, "wb") as log:
                process = subprocess.Popen(
                    # -noreset: the keymap set up for typing outlives every client.
                    [xvfb, ":%d" % number, "-nolisten", "tcp", "-noreset",
                     "-screen", "0", "1280x1024x24", "-fbdir", self._fbdir],
                    stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                    preexec_fn=own_group_dying_with_parent)
            if self._wait_answering(process, ":%d" % number, timeout):
                self._process = process
                self.display = ":%d" % number
                return self.display
            stop_group(process)  # lost a race for the display, or no server at all
            if len(tried) >= 5:
                break
        logs = "".join(_tail(os.path.join(self.folder, "xvfb-%d.log" % n)) for n in tried)
        raise XServerUnavailable("Xvfb did not start on displays %s\n%s" % (tried, logs))

    def stop(self):
        if self._process is not None:
            stop_group(self._process, first_signal=signal.SIGTERM)
            self._process = None

    def screenshot(self, path_without_extension):
        """Saves the screen as PNG (or as the raw XWD file); returns the path or None."""
        source = os.path.join(self._fbdir, "Xvfb_screen0")
        if not os.path.exists(source):
            return None
        with open(source, "rb") as f:
            xwd = f.read()
        png = xwd_to_png(xwd)
        if png is None:
            path = path_without_extension + ".xwd"
            data = xwd
        else:
            path = path_without_extension + ".png"
            data = png
        with open(path, "wb") as f:
            f.write(data)
        return path

    @staticmethod
    def _display_taken(number):
        """A display whose lock names a running server; Xvfb replaces a stale lock."""
        try:
            with open("/tmp/.X%d-lock" % number, "rb") as f:
                pid = int(f.read().strip() or b"0")
        except (OSError, ValueError):
            return os.path.exists("/tmp/.X%d-lock" % number)
        if pid <= 0:
            return True
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            return False
        except PermissionError:
            pass
        return True

    @staticmethod
    def _wait_answering(process, display, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if process.poll() is not None:
                return False
            probe = subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, timeout=timeout)
            if probe.returncode == 0:
                return True
            time.sleep(0.1)
        return False


def _tail(path, size=2000):
    try:
        with open(path, "rb") as f:
            return f.read()[-size:].decode("utf-8", "replace")
    except OSError:
        return ""


def xwd_to_png(xwd):
    """Converts Xvfb's 32-bit true-colour XWD screen to PNG; None for other layouts."""
    if len(xwd) < 100:
        return None
    fields = struct.unpack(">25I", xwd[:100])
    header_size, depth, width, height = fields[0], fields[3], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, ncolors = fields[14:17], fields[19]
    if depth != 24 or bits_per_pixel != 32 or masks != (0xFF0000, 0xFF00, 0xFF):
        return None
    offset = header_size + 12 * ncolors
    if len(xwd) < offset + bytes_per_line * height:
        return None
    # Byte order 0 (LSB first) stores each pixel as blue, green, red, unused.
    red, green, blue = (2, 1, 0) if byte_order == 0 else (1, 2, 3)
    raw = bytearray()
    for y in range(height):
        row = xwd[offset + y * bytes_per_line:offset + y * bytes_per_line + 4 * width]
        rgb = bytearray(3 * width)
        rgb[0::3] = row[red::4]
        rgb[1::3] = row[green::4]
        rgb[2::3] = row[blue::4]
        raw += b"\x00" + rgb

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))
