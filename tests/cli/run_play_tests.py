#!/usr/bin/env python3
"""Plays the stories in tests/cli/play along the paths that its cases.txt lists, with
--play, and compares each whole transcript with its golden file: standard output,
then each line of standard error as "stderr: LINE", then "[exit N]". A transcript
that differs is written beside its golden file as NAME.actual for review.

Usage: run_play_tests.py BINARY PLAY_DIR [--update]
  --update  write the golden files anew from the program as it is now
"""
import os
import subprocess
import sys

BINARY = os.path.abspath(sys.argv[1])
PLAY_DIR = os.path.abspath(sys.argv[2])
UPDATE = "--update" in sys.argv[3:]

# No display of any kind: --play must not reach for a window.
ENV = {k: v for k, v in os.environ.items()
       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def transcript(story, path):
    args = [BINARY, "--play", story] + (["--path", path] if path else [])
    done = subprocess.run(args, cwd=PLAY_DIR, env=ENV, capture_output=True, timeout=60)
    text = done.stdout.decode("utf-8")
    for line in done.stderr.decode("utf-8").splitlines():
        text += "stderr: " + line + "\n"
    return text + "[exit %d]\n" % done.returncode


def cases():
    with open(os.path.join(PLAY_DIR, "cases.txt"), encoding="utf-8") as listing:
        for line in listing:
            fields = line.split()
            if fields and not fields[0].startswith("#"):
                yield fields[0], fields[1], fields[2] if len(fields) > 2 else ""


failures = []
for name, story, path in cases():
    golden = os.path.join(PLAY_DIR, name)
    actual = transcript(story, path)
    if UPDATE:
        with open(golden, "w", encoding="utf-8", newline="\n") as out:
            out.write(actual)
        continue
    try:
        with open(golden, encoding="utf-8", newline="") as expected_file:
            expected = expected_file.read()
    except FileNotFoundError:
        expected = None
    if actual != expected:
        with open(golden + ".actual", "w", encoding="utf-8", newline="\n") as out:
            out.write(actual)
        failures.append(f"{name} ({story} --path '{path}'): differs, see {golden}.actual")
    elif os.path.exists(golden + ".actual"):
        os.remove(golden + ".actual")

for failure in failures:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
print("play transcripts:", "written" if UPDATE else "all match")
