#!/usr/bin/env python3
"""Runs the editor binary in a private X server and drives it from the keyboard.

Usage: run_e2e.py EDITOR_BINARY [-k SCENARIO]... [--repeat N] [--keep]

Each scenario starts the editor in a folder of its own (the settings file lives in
the working directory), types into it with xdotool and checks the files it writes.
Exit status: 0 all passed, 1 a scenario failed, 77 the X server cannot start here.
"""

import argparse
import os
import shutil
import signal
import sys
import tempfile
import time
import traceback

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from desktop import Desktop, Failure
from scenarios import SCENARIOS
from scenario_run import ScenarioRun
from xserver import XServer, XServerUnavailable

SKIPPED = 77


def main():
    sys.stdout.reconfigure(line_buffering=True)  # lines reach the log even if we are killed
    options = parse_arguments()
    binary = os.path.abspath(options.binary)
    if not os.access(binary, os.X_OK):
        print("FAILED: no editor binary at %s" % binary)
        return 1
    chosen = [(name, run) for name, run in SCENARIOS if not options.k or name in options.k]
    unknown = set(options.k or []) - {name for name, _ in SCENARIOS}
    if unknown or not chosen:
        print("FAILED: unknown scenarios %s; known: %s" %
              (sorted(unknown), ", ".join(name for name, _ in SCENARIOS)))
        return 1

    # A terminated driver still runs its clean-up (Xvfb and the editor end with it).
    def interrupted(number, frame):
        print("Interrupted by signal %d: stopping the editor and the X server" % number)
        sys.exit(128 + number)

    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, interrupted)

    root = tempfile.mkdtemp(prefix="qor-e2e-")
    server = XServer(root)
    failed = []
    try:
        try:
            display = server.start()
        except XServerUnavailable as why:
            print("SKIPPED: the X server cannot start here: %s" % why)
            return SKIPPED
        print("X server on %s; working folders under %s" % (display, root))
        desktop = Desktop(display)
        for round_number in range(1, options.repeat + 1):
            for name, run in chosen:
                label = name if options.repeat == 1 else "%s#%d" % (name, round_number)
                if not run_scenario(label, run, root, binary, desktop, server):
                    failed.append(label)
    except Failure as why:
        print("FAILED: %s" % why)
        failed.append("setup")
    finally:
        server.stop()
        if failed or options.keep:
            print("Kept the working folders in %s" % root)
        else:
            shutil.rmtree(root, ignore_errors=True)

    if failed:
        print("FAILED: %s" % ", ".join(failed))
        return 1
    print("All %d scenario runs passed." % (len(chosen) * options.repeat))
    return 0


def run_scenario(label, run, root, binary, desktop, server):
    scenario = ScenarioRun(label, root, binary, desktop)
    started = time.monotonic()
    try:
        run(scenario)
    except Exception as why:  # every way a scenario can go wrong is reported alike
        print("FAIL %s (%.1fs)" % (label, time.monotonic() - started))
        if isinstance(why, Failure):
            print("  %s" % why)
        else:
            traceback.print_exc(file=sys.stdout)
        report_failure(scenario, desktop, server)
        return False
    finally:
        scenario.stop()
    print("PASS %s (%.1fs)" % (label, time.monotonic() - started))
    return True


def report_failure(scenario, desktop, server):
    try:
        print("  %s" % desktop.describe())
    except Failure as why:
        print("  windows unknown: %s" % why)
    picture = server.screenshot(os.path.join(scenario.folder, "screen-at-failure"))
    print("  screenshot: %s" % (picture or "none (no screen file)"))
    report = scenario.report()
    if report:
        print("  " + report.replace("\n", "\n  "))
    sys.stdout.flush()


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("binary", help="the qor-editor program")
    parser.add_argument("-k", action="append", metavar="SCENARIO",
                        help="run only this scenario (repeatable)")
    parser.add_argument("--repeat", type=int, default=1, help="run the scenarios N times")
    parser.add_argument("--keep", action="store_true", help="keep the working folders")
    return parser.parse_args()


if __name__ == "__main__":
    sys.exit(main())
