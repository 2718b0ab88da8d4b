#!/usr/bin/env python3
"""Installs the build into a scratch prefix with `cmake --install` and checks what a
desktop needs to open a story from a file manager: the program, its menu entry, its
icon and the file type of "*.qor".

Usage: check_desktop_install.py BUILD_DIR
"""
import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

BUILD_DIR = sys.argv[1]
FAILURES = []
MIME_NS = "{http://www.freedesktop.org/standards/shared-mime-info}"


def check(what, ok):
    if not ok:
        FAILURES.append(what)


with tempfile.TemporaryDirectory() as prefix:
    subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", prefix], check=True,
                   capture_output=True)
    share = os.path.join(prefix, "share")

    program = os.path.join(prefix, "bin", "qor-editor")
    check("the program is installed and runs",
          os.access(program, os.X_OK) and
          subprocess.run([program, "--version"], capture_output=True).stdout == b"qor-editor 1.0\n")

    # The map's layout runs in a program of its own, found beside the installed one.
    layout = os.path.join(prefix, "libexec", "qor-editor", "qor-map-layout")
    check("the map layout program is installed", os.access(layout, os.X_OK))
    story = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "cli",
                         "map.qor")
    drawn = subprocess.run([program, "--map", story, "-o", os.path.join(prefix, "map.svg")],
                           capture_output=True)
    check(f"the installed program draws a map: {drawn.stderr!r}",
          drawn.returncode == 0 and os.path.exists(os.path.join(prefix, "map.svg")))

    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(os.path.join(share, "applications", "qor-editor.desktop"), encoding="utf-8")
    desktop = entry["Desktop Entry"] if entry.has_section("Desktop Entry") else {}
    check("the menu entry is an application", desktop.get("Type") == "Application")
    check("the menu entry opens one file with the program",
          desktop.get("Exec", "").split() == ["qor-editor", "%f"])
    check("the menu entry offers stories", "text/x-qor-story" in desktop.get("MimeType", "").split(";"))
    check("the menu entry names the icon", desktop.get("Icon") == "qor-editor")

    for icon in ("apps/qor-editor.svg", "mimetypes/text-x-qor-story.svg"):
        path = os.path.join(share, "icons", "hicolor", "scalable", icon)
        try:
            root = ET.parse(path).getroot()
            check(f"{icon} is an SVG picture", root.tag == "{http://www.w3.org/2000/svg}svg")
        except (OSError, ET.ParseError) as error:
            FAILURES.append(f"{icon}: {error}")

    try:
        info = ET.parse(os.path.join(share, "mime", "packages", "qor-editor.xml")).getroot()
        types = {t.get("type"): t for t in info.findall(MIME_NS + "mime-type")}
        story = types.get("text/x-qor-story")
        check("the file type is declared", story is not None)
        if story is not None:
            check("the file type covers *.qor",
                  [g.get("pattern") for g in story.findall(MIME_NS + "glob")] == ["*.qor"])
    except (OSError, ET.ParseError) as error:
        FAILURES.append(f"file type: {error}")

    # A direct install registers the type in the prefix's database, where the tool exists.
    if shutil.which("update-mime-database"):
        globs = os.path.join(share, "mime", "globs2")
        check("the file type database knows *.qor",
              os.path.exists(globs) and "text/x-qor-story:*.qor" in open(globs).read())

if FAILURES:
    print("\n".join(FAILURES))
    sys.exit(1)
print("desktop integration installed as expected")
