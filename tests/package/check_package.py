#!/usr/bin/env python3
"""Checks a built qor-editor Debian package: its name, its file list, its Depends
line (from dpkg-shlibdeps), its man pages, and its programs run from the unpacked
package: qor-story --version, --check and --lsp (initialize, shutdown, exit).

Usage: check_package.py qor-editor_<version>_<arch>.deb
"""
import gzip
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "cli"))
from lsp_client import LspProcess  # noqa: E402

FIXTURES = os.path.join(HERE, "..", "fixtures", "cli")
FAILURES = []


def expect(name, holds, detail=""):
    if not holds:
        FAILURES.append(f"{name} {detail}".rstrip())


def field(deb, name):
    return subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True, text=True,
                          check=True).stdout.strip()


def main(deb):
    version, arch = field(deb, "Version"), field(deb, "Architecture")
    expect("file name", os.path.basename(deb) == f"qor-editor_{version}_{arch}.deb",
           os.path.basename(deb))
    expect("package name", field(deb, "Package") == "qor-editor")

    # Depends as dpkg-shlibdeps writes it: the libraries with their versions.
    depends = field(deb, "Depends")
    names = [part.split()[0] for part in depends.split(", ")]
    for library in ("libc6", "libstdc++6", "libqt6widgets6", "libhunspell", "libgvc6"):
        expect("Depends names " + library, any(name.startswith(library) for name in names),
               depends)
    expect("Depends with versions", "libc6 (>= " in depends, depends)
    expect("Depends without build-only packages", "gtest" not in depends and "-dev" not in depends,
           depends)

    listing = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True,
                             check=True).stdout
    files = {line.split()[-1].lstrip(".") for line in listing.splitlines()
             if not line.startswith("d")}
    wanted = {
        "/usr/bin/qor-editor", "/usr/bin/qor-story",
        "/usr/libexec/qor-editor/qor-map-layout",
        "/usr/share/applications/qor-editor.desktop",
        "/usr/share/icons/hicolor/scalable/apps/qor-editor.svg",
        "/usr/share/icons/hicolor/scalable/mimetypes/text-x-qor-story.svg",
        "/usr/share/mime/packages/qor-editor.xml",
        "/usr/share/doc/qor-editor/QOR-Editor-Manual.html",
        "/usr/share/doc/qor-editor/Licence.txt",
        "/usr/share/man/man1/qor-editor.1.gz", "/usr/share/man/man1/qor-story.1.gz",
    }
    expect("files present", wanted <= files, str(sorted(wanted - files)))
    # Nothing but /usr, and no caches that belong to the desktop's own packages.
    strays = [f for f in files if not f.startswith("/usr/") or f.startswith("/usr/local/")
              or f.startswith("/usr/include/") or f.endswith("mime.cache")
              or f.endswith("mimeinfo.cache")]
    expect("no stray files", not strays, str(strays))

    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        story = os.path.join(root, "usr", "bin", "qor-story")
        for program in ("qor-editor", "qor-story"):
            with gzip.open(os.path.join(root, "usr/share/man/man1", program + ".1.gz"), "rt") as f:
                page = f.read()
            expect(f"man page of {program}", f'.TH {program.upper()} "1"' in page, page[:200])
            expect(f"man page of {program}: its synopsis", f"\n.B {program}\n" in page
                   and "--check" in page.replace("\\-", "-"), page[:300])

        done = subprocess.run([story, "--version"], capture_output=True, text=True)
        expect("--version", done.returncode == 0 and version in done.stdout, done.stdout)
        done = subprocess.run([story, "--check", os.path.join(FIXTURES, "good.qor")],
                              capture_output=True, text=True)
        expect("--check of a good story", done.returncode == 0 and done.stdout == "",
               done.stdout + done.stderr)
        done = subprocess.run([story, "--check", os.path.join(FIXTURES, "broken-link.qor")],
                              capture_output=True, text=True)
        expect("--check of a broken link", done.returncode == 1 and "missing marker" in done.stdout,
               done.stdout + done.stderr)

        server = LspProcess([story, "--lsp"])
        answer = server.call("initialize", {"processId": None, "capabilities": {}})
        expect("--lsp initialize", answer.get("result", {}).get("serverInfo", {}).get("name")
               == "qor-story", str(answer))
        server.notify("initialized", {})
        expect("--lsp shutdown", "error" not in server.call("shutdown"))
        server.notify("exit")
        expect("--lsp exit status", server.finish() == 0)

    for failure in FAILURES:
        print("FAIL:", failure)
    print(f"{os.path.basename(deb)}: {'broken' if FAILURES else 'good'}")
    return 1 if FAILURES else 0


sys.exit(main(sys.argv[1]))
