#!/usr/bin/env python3
"""Neovim (headless, its built-in client) on a Windows-1252 story with
qor-story --lsp: it must see the broken link, jump from a link to its marker,
rename a marker with its links and write the file, whose bytes are compared.

Usage: run_nvim_lsp_test.py QOR_STORY_BINARY FIXTURES_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

BINARY = os.path.abspath(sys.argv[1])
FIXTURES = os.path.abspath(sys.argv[2])
HERE = os.path.dirname(os.path.abspath(__file__))
NEW_NAME = "Grötte"

if shutil.which("nvim") is None:
    print("nvim is not installed")
    sys.exit(77)

with tempfile.TemporaryDirectory() as folder:
    story = os.path.join(folder, "map.qor")
    shutil.copyfile(os.path.join(FIXTURES, "map.qor"), story)
    with open(story, "rb") as f:
        original = f.read()
    report_path = os.path.join(folder, "report.json")
    args = json.dumps([BINARY, story, report_path, NEW_NAME])
    done = subprocess.run(
        ["nvim", "--headless", "--clean", "-i", "NONE",
         "--cmd", f"let g:qor_test_args = json_decode('{args}')",
         "-c", "luafile " + os.path.join(HERE, "nvim_lsp_session.lua")],
        cwd=folder, capture_output=True, timeout=600,
        env={**os.environ, "HOME": folder, "XDG_STATE_HOME": folder, "XDG_DATA_HOME": folder,
             "XDG_CACHE_HOME": folder})
    failures = []
    try:
        with open(report_path, encoding="utf-8") as f:
            report = json.load(f)
    except OSError:
        report = {"failure": "no report; nvim said: " + done.stderr.decode(errors="replace")}
    if report.get("failure"):
        failures.append(report["failure"])
    else:
        if report["fileencoding"] != "cp1252":
            failures.append(f"read as {report['fileencoding']!r}, not cp1252")
        messages = [d["message"] for d in report["diagnostics"]]
        if "link to missing marker 'Cliffs'" not in messages:
            failures.append(f"diagnostics: {messages!r}")
        if report["definition_line"] != "$$Forest":
            failures.append(f"definition went to {report['definition_line']!r}")
        with open(story, "rb") as f:
            written = f.read()
        # The marker and its one link change; the title "The Höhle & Co" does not.
        new = NEW_NAME.encode("cp1252")
        expected = original.replace(b"$$H\xf6hle", b"$$" + new).replace(
            b"?= H\xf6hle #E", b"?= " + new + b" #E")
        if expected == original or written != expected:
            failures.append(f"written bytes differ:\n{written!r}\nexpected\n{expected!r}")
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)
