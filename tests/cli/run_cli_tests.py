#!/usr/bin/env python3
"""Runs qor-editor's command-line modes on the stories in tests/fixtures/cli and
compares whole outputs and exit statuses. The program runs without any display, as
it must for these modes.

Usage: run_cli_tests.py QOR_EDITOR_BINARY FIXTURES_DIR
"""
import html.parser
import json
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

BINARY = os.path.abspath(sys.argv[1])
FIXTURES = os.path.abspath(sys.argv[2])
FAILURES = []

# No display of any kind: a mode that reached for a window would fail here.
ENV = {k: v for k, v in os.environ.items()
       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def run(args, cwd=FIXTURES):
    done = subprocess.run([BINARY] + args, cwd=cwd, env=ENV, capture_output=True, timeout=60)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def expect(name, actual, expected):
    if actual != expected:
        FAILURES.append(f"{name}:\n  expected {expected!r}\n  actual   {actual!r}")


TRY_HELP = "Try 'qor-editor --help' for more information.\n"

# (name, arguments, exit status, standard output, standard error or None for "any")
MISSPELT_EN_US = ("misspelt.qor:21: warning: no way out: section 'Forrest' loops forever "
                  "(at the start)\n"
                  "misspelt.qor:22: warning: unknown word 'Teh'\n"
                  "misspelt.qor:22: warning: unknown word 'evrywhere'\n"
                  "misspelt.qor:23: warning: unknown word 'Wher'\n"
                  "misspelt.qor:23: warning: unknown word 'Nobdy'\n"
                  "misspelt.qor:27: warning: unknown word 'voyce'\n"
                  "misspelt.qor:27: warning: unknown word 'caf\u00e9'\n")

CASES = [
    ("check good story", ["--check", "good.qor"], 0, "", ""),
    ("check broken links", ["--check", "broken-link.qor"], 1,
     "broken-link.qor:23: error: link to missing marker 'Cave'\n"
     "broken-link.qor:25: error: link to missing marker 'Cliffs'\n", ""),
    ("check duplicate marker", ["--check", "duplicate-marker.qor"], 0,
     "duplicate-marker.qor:21: warning: no way out: section 'Forest' loops forever "
     "(at the start)\n"
     "duplicate-marker.qor:23: warning: marker 'Forest' defined twice, first at line 21\n", ""),
    ("check unclosed select", ["--check", "unclosed-select.qor"], 0,
     "unclosed-select.qor:21: warning: no way out: section 'Start' loops forever "
     "(at the start)\n"
     "unclosed-select.qor:22: warning: \u00a7SELECT without a closing \u00a7& line\n"
     "unclosed-select.qor:27: warning: \u00a7SELECT without a closing \u00a7& line\n", ""),
    ("check bad header", ["--check", "bad-header.qor"], 1,
     "bad-header.qor:4: error: Fields in Data-Header invalid!\n"
     "bad-header.qor:23: error: link to missing marker 'Nowhere'\n", ""),
    ("check no story", ["--check", "not-a-story.qor"], 1,
     "not-a-story.qor:1: error: Invalid File Type!\n", ""),
    ("check several files", ["--check", "good.qor", "duplicate-marker.qor", "not-a-story.qor"], 1,
     "duplicate-marker.qor:21: warning: no way out: section 'Forest' loops forever "
     "(at the start)\n"
     "duplicate-marker.qor:23: warning: marker 'Forest' defined twice, first at line 21\n"
     "not-a-story.qor:1: error: Invalid File Type!\n", ""),
    ("check unreadable file wins", ["--check", "missing.qor", "broken-link.qor"], 2,
     "broken-link.qor:23: error: link to missing marker 'Cave'\n"
     "broken-link.qor:25: error: link to missing marker 'Cliffs'\n", None),
    ("check after end of options", ["--check", "--", "good.qor"], 0, "", ""),
    ("check story saved as UTF-8", ["--check", "utf8-story.qor"], 1,
     "utf8-story.qor:1: warning: file looks like UTF-8, but stories are Windows-1252 text, "
     "which cannot store '\u2192', '\u2713'\n"
     "utf8-story.qor:36: error: link to missing marker 'Stra\u00dfe'\n", ""),
    ("check no body line", ["--check", "no-body.qor"], 1,
     "no-body.qor:1: error: The text has no \"<BODY>\" line, so its header cannot be rewritten "
     "without deleting the story. Put the line \"<BODY>\" between the header and the story.\n", ""),
    ("check key taken twice", ["--check", "duplicate-key.qor"], 1,
     "duplicate-key.qor:28: error: key 'L' used twice in one choice, first at line 26\n", ""),
    # Devices are refused before they are read: /dev/zero never ends.
    ("check a device", ["--check", "/dev/zero", "good.qor"], 2, "",
     "qor-editor: Cannot open file \"/dev/zero\". It is a character device, not a regular file\n"),
    ("sections of a device", ["--sections", "/dev/zero"], 2, "",
     "qor-editor: Cannot open file \"/dev/zero\". It is a character device, not a regular file\n"),
    ("sections of an empty device", ["--sections", "/dev/null"], 2, "",
     "qor-editor: Cannot open file \"/dev/null\". It is a character device, not a regular file\n"),
    ("sections", ["--sections", "good.qor"], 0, "21: Forest\n31: H\u00f6hle\n", ""),
    ("sections of a story with a bad header", ["--sections", "bad-header.qor"], 0,
     "21: Start\n", ""),
    ("sections of a missing file", ["--sections", "missing.qor"], 2, "", None),
    ("version", ["--version"], 0, "qor-editor 1.0\n", ""),
    ("help wins over what follows", ["--help", "--frobnicate"], 0, None, ""),
    ("unknown option", ["--frobnicate", "good.qor"], 2, "",
     "qor-editor: unrecognized option '--frobnicate'\n" + TRY_HELP),
    ("unknown short option", ["-x"], 2, "", "qor-editor: unrecognized option '-x'\n" + TRY_HELP),
    ("check without files", ["--check"], 2, "",
     "qor-editor: option '--check' needs a FILE\n" + TRY_HELP),
    ("sections of two files", ["--sections", "good.qor", "bad-header.qor"], 2, "",
     "qor-editor: option '--sections' takes one FILE, not 2\n" + TRY_HELP),
    ("two modes", ["--check", "good.qor", "--sections"], 2, "",
     "qor-editor: options '--check' and '--sections' cannot be used together\n" + TRY_HELP),
    ("output without export", ["--check", "good.qor", "-o", "x.html"], 2, "",
     "qor-editor: option '-o' needs '--export-html' or '--map'\n" + TRY_HELP),
    ("output without a name", ["--export-html", "good.qor", "-o"], 2, "",
     "qor-editor: option '-o' requires an argument\n" + TRY_HELP),
    ("toolkit option in a mode", ["--check", "good.qor", "-platform", "offscreen"], 2, "",
     "qor-editor: unrecognized option '-platform'\n" + TRY_HELP),
    ("export of no story", ["--export-html", "not-a-story.qor"], 1, "",
     "not-a-story.qor:1: error: Invalid File Type!\n"),
    ("map to a picture format", ["--map", "good.qor", "-o", "map.png"], 2, "",
     "qor-editor: option '--map' writes a .svg or .dot file, not 'map.png'\n" + TRY_HELP),
    ("map without output", ["--map", "good.qor"], 2, "",
     "qor-editor: option '--map' needs '-o FILE.svg' or '-o FILE.dot'\n" + TRY_HELP),
    ("map of a missing file", ["--map", "missing.qor", "-o", "map.dot"], 2, "", None),
    ("header lines without export", ["--check", "good.qor", "--with-header"], 2, "",
     "qor-editor: option '--with-header' needs '--export-html'\n" + TRY_HELP),
    ("header lines of a map", ["--with-header", "--map", "good.qor", "-o", "m.svg"], 2, "",
     "qor-editor: option '--with-header' needs '--export-html'\n" + TRY_HELP),
    ("header lines without a mode", ["--with-header", "good.qor"], 2, "",
     "qor-editor: option '--with-header' needs '--export-html'\n" + TRY_HELP),
    # The story's flow: each finding with the shortest path that shows it; the
    # files a story names are sought beside it (door.bmp is there, gone.bmp not).
    ("check flow", ["--check", "flow.qor"], 1,
     "flow.qor:26: warning: %%OPEN of missing file 'sign.qor' (path 2)\n"
     "flow.qor:28: warning: option duplicated, first at line 27 (at the start)\n"
     "flow.qor:32: warning: \u00a7IMAGE of missing picture 'gone.bmp' (path 3)\n"
     "flow.qor:33: error: choice with no options (path 3)\n"
     "flow.qor:35: warning: no way out: sections 'Maze', 'Hall' loop forever (path 1)\n"
     "flow.qor:46: warning: section 'Garden' is unreachable\n", ""),
    ("stats", ["--stats", "flow.qor"], 0,
     "sections                    5\n"
     "choice blocks               5\n"
     "options                     8\n"
     "links                       4\n"
     "reader words                21\n"
     "unreachable sections        1\n"
     "sections with no way out    2\n"
     "\n"
     "endings (shortest path, its choices and reader words):\n"
     "  OPEN <sign.qor>        line 26     path 2            choices 1    words 8\n"
     "\n"
     "sections (line, reader words, fewest choices; - unreachable, ! no way out):\n"
     "      21       8     0  Gate\n"
     "      30       4     1  Road\n"
     "      35       2   1 !  Maze\n"
     "      41       4   2 !  Hall\n"
     "      46       3     -  Garden\n", ""),
    ("stats of every ending kind", ["--stats", "good.qor"], 0,
     "sections                    2\n"
     "choice blocks               2\n"
     "options                     7\n"
     "links                       2\n"
     "reader words                17\n"
     "unreachable sections        0\n"
     "sections with no way out    0\n"
     "\n"
     "endings (shortest path, its choices and reader words):\n"
     "  OPEN <letter.qor>      line 26     path 2            choices 1    words 6\n"
     "  CLOSE                  line 27     path 3            choices 1    words 6\n"
     "  END                    line 28     path 4            choices 1    words 6\n"
     "  runs out of text       line 37     path 1/2          choices 2    words 17\n"
     "\n"
     "sections (line, reader words, fewest choices; - unreachable, ! no way out):\n"
     "      21       6     0  Forest\n"
     "      31      11     1  H\u00f6hle\n", ""),
    ("stats of a missing file", ["--stats", "missing.qor"], 2, "", None),
    ("stats without a file", ["--stats"], 2, "",
     "qor-editor: option '--stats' needs a FILE\n" + TRY_HELP),
    ("json without stats", ["--check", "--json", "good.qor"], 2, "",
     "qor-editor: option '--json' needs '--stats'\n" + TRY_HELP),
    # Spelling: only the story's text, not its header, statements or markers, in en_US
    # when nothing else is chosen.
    ("spelling", ["--check", "--spelling", "misspelt.qor"], 0, MISSPELT_EN_US, ""),
    ("spelling of a good story", ["--check", "good.qor", "--spelling"], 0, "", ""),
    ("spelling with a dictionary by path",
     ["--check", "--spelling", "--dictionary", "../spelling/test_XX", "misspelt.qor"], 0, None, ""),
    ("spelling with a missing dictionary",
     ["--check", "--spelling", "--dictionary=xx_NONE", "good.qor"], 2, "",
     "qor-editor: No spelling dictionary 'xx_NONE' (looked in /usr/share/hunspell)\n"),
    ("spelling without check", ["--spelling", "good.qor"], 2, "",
     "qor-editor: option '--spelling' needs '--check'\n" + TRY_HELP),
    ("dictionary without spelling", ["--check", "--dictionary=en_US", "good.qor"], 2, "",
     "qor-editor: option '--dictionary' needs '--spelling'\n" + TRY_HELP),
]


def run_cases():
    for name, args, status, out, err in CASES:
        code, stdout, stderr = run(args)
        expect(name + ": exit status", code, status)
        if out is not None:
            expect(name + ": standard output", stdout, out)
        if err is not None:
            expect(name + ": standard error", stderr, err)
        elif "missing.qor" not in stderr or not stderr.startswith("qor-editor: "):
            FAILURES.append(f"{name}: standard error should name the file: {stderr!r}")

    code, stdout, _ = run(["--help"])
    expect("help: exit status", code, 0)
    for option in ("--check FILE...", "--sections FILE", "--export-html FILE", "--with-header",
                   "--map FILE", "--timeout=SECONDS", "--lsp", "-o", "--version",
                   "--play FILE", "--path=N/N/...",
                   "      --  "):
        if option not in stdout:
            FAILURES.append(f"help: {option!r} missing from {stdout!r}")
    # Each program's help goes by its own name; qor-story has no window to start.
    if os.path.basename(BINARY) == "qor-story":
        expect("help: first line", stdout.splitlines()[0],
               "Usage: qor-story --check [--spelling [--dictionary=NAME]] FILE...")
        if "qor-editor" in stdout:
            FAILURES.append(f"help of qor-story names qor-editor: {stdout!r}")
    else:
        expect("help: first line", stdout.splitlines()[0], "Usage: qor-editor [STORY]")


# --- The HTML export, read back the way a browser reads it ---

class PageReader(html.parser.HTMLParser):
    """Collects the title, the heading, the style sheet and each character of the
    <pre> with the class of the span it stands in ("pre" outside any span)."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.title, self.heading, self.style, self.chars = "", "", "", []
        self.stack, self.inside = [], None

    def handle_starttag(self, tag, attrs):
        if tag in ("title", "style", "h1"):
            self.inside = tag
        elif tag == "pre":
            self.stack = ["pre"]
        elif tag == "span":
            self.stack.append("." + dict(attrs)["class"])
        else:
            self.inside = None

    def handle_endtag(self, tag):
        if tag == "span":
            self.stack.pop()
        elif tag == "pre":
            self.stack = []
        self.inside = None

    def handle_data(self, data):
        if self.inside == "title":
            self.title += data
        elif self.inside == "h1":
            self.heading += data
        elif self.inside == "style":
            self.style += data
        elif self.stack:
            self.chars += [(c, self.stack[-1]) for c in data]


RULE = re.compile(r'([a-z0-9.]+)\{((?:"(?:[^"\\]|\\.)*"|[^}"])*)\}')
DECLARATION = re.compile(r'([a-z-]+):((?:"(?:[^"\\]|\\.)*"|[^;])*)')


GENERIC_FAMILIES = ("serif", "sans-serif", "monospace")


def font_of(declarations):
    d = dict(DECLARATION.findall(declarations))
    decoration = d["text-decoration"]
    face, generic = d["font-family"].rsplit(",", 1)
    if generic not in GENERIC_FAMILIES:
        FAILURES.append(f"font {face} falls back to {generic!r}, no generic family")
    return (face.strip('"'), d["font-size"], d["font-weight"] == "bold",
            d["font-style"] == "italic", "underline" in decoration, "line-through" in decoration,
            d["color"])


def read_page(page, name):
    reader = PageReader()
    reader.feed(page)
    rules = dict(RULE.findall(reader.style))
    chars = reader.chars
    # HTML drops the line break right after <pre>; this parser keeps it.
    if not chars or chars[0][0] != "\n":
        FAILURES.append(f"{name}: no line break after <pre>")
    text = "".join(c for c, _ in chars[1:])
    fonts = [font_of(rules[selector]) for _, selector in chars[1:]]
    return reader.title, reader.heading, rules, text, fonts


def font_at(name, text, fonts, needle, expected, nth=0):
    at = -1
    for _ in range(nth + 1):
        at = text.find(needle, at + 1)
    if at < 0:
        FAILURES.append(f"{name}: {needle!r} not in the page")
        return
    for i in range(at, at + len(needle)):
        if fonts[i] != expected:
            FAILURES.append(f"{name}: {text[i]!r} of {needle!r} shows {fonts[i]}, not {expected}")
            return


def story_text(story):
    with open(os.path.join(FIXTURES, story), "rb") as f:
        return f.read().decode("cp1252").replace("\r\n", "\n")


def story_body(story):
    """The lines after "<BODY>" up to "<END>"."""
    text = story_text(story)
    start = text.index("\n<BODY>\n") + len("\n<BODY>\n")
    return text[start:text.index("<END>\n", start)]


def check_export(name, folder, looks, background):
    code, page, err = run(["--export-html", "--with-header", os.path.join(FIXTURES, "good.qor")],
                          cwd=folder)
    expect(name + ": exit status", code, 0)
    expect(name + ": standard error", err, "")
    title, heading, rules, text, fonts = read_page(page, name)
    expect(name + ": title", title, "The H\u00f6hle & Co")
    expect(name + ": heading", heading, title)
    expect(name + ": text", text, story_text("good.qor"))
    expect(name + ": background", "background:" + background in rules["body"], True)
    speech = ("MS Sans Serif", "10pt", False, False, False, False, "#ffff00")
    comment = ("MS Sans Serif", "10pt", False, True, False, False, "#0000ff")
    user_font = ("Times New Roman", "14pt", True, False, False, False, "#ff00ff")
    for needle, font, nth in [
            ("QOR 4,0", looks["plain"], 0), ("<DATA>", looks["keyword"], 0),
            ("Fixture Author", looks["plain"], 0), ("$$Forest", looks["marker"], 0),
            ("// Trees everywhere.", looks["remark"], 0), ('"Where now?"', speech, 0),
            (" you ask. ", looks["plain"], 0), ("(Nobody answers.)", comment, 0),
            ("\u00a7SELECT", looks["keyword"], 0), (" What will you do?", looks["plain"], 0),
            ("?=", looks["keyword"], 0), ("$$H\u00f6hle", looks["marker"], 0),
            ("1the voice", user_font, 0), ("\u00a7%", looks["keyword"], 0),
            ("of the cave.", looks["plain"], 0), ("<END>", looks["keyword"], 0)]:
        font_at(name, text, fonts, needle, font, nth)

    # Without --with-header: the title and the body alone, in the same fonts.
    code, body_page, err = run(["--export-html", os.path.join(FIXTURES, "good.qor")], cwd=folder)
    expect(name + ", body only: exit status", code, 0)
    expect(name + ", body only: standard error", err, "")
    title, heading, _, text, fonts = read_page(body_page, name + ", body only")
    expect(name + ", body only: title", title, "The H\u00f6hle & Co")
    expect(name + ", body only: heading", heading, title)
    expect(name + ", body only: text", text, story_body("good.qor"))
    for needle, font in [("$$Forest", looks["marker"]), ('"Where now?"', speech),
                         ("(Nobody answers.)", comment), ("1the voice", user_font)]:
        font_at(name + ", body only", text, fonts, needle, font)
    return body_page


def run_export_cases():
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(os.path.join(FIXTURES, "settings", "QOREditor.ini"), folder)
        looks = {
            "plain": ("Georgia", "13pt", False, False, False, False, "#d0e0f0"),
            "keyword": ("Verdana", "11pt", True, False, True, False, "#0080ff"),
            "remark": ("Times", "9pt", False, True, False, False, "#808080"),
            "marker": ("Impact", "14pt", True, False, False, False, "#ff0000"),
        }
        page = check_export("export with settings", folder, looks, "#102040")

        code, _, err = run(["--export-html", os.path.join(FIXTURES, "good.qor"), "-o", "out.html"],
                           cwd=folder)
        expect("export to a file: exit status", code, 0)
        expect("export to a file: standard error", err, "")
        with open(os.path.join(folder, "out.html"), encoding="utf-8") as f:
            expect("export to a file: same page as on standard output", f.read(), page)

        code, _, err = run(["--export-html", os.path.join(FIXTURES, "good.qor"),
                            "--output=" + os.path.join(folder, "no", "such", "dir.html")],
                           cwd=folder)
        expect("export to an unwritable place: exit status", code, 2)
        expect("export to an unwritable place: complaint", err.startswith("qor-editor: "), True)

        with open(os.path.join(folder, "QOREditor.ini"), "w") as f:
            f.write("[Keyword Font]\r\nSize=big\r\n")
        code, out, err = run(["--export-html", os.path.join(FIXTURES, "good.qor")], cwd=folder)
        expect("export with a bad setting: exit status", code, 2)
        expect("export with a bad setting: nothing written", out, "")
        expect("export with a bad setting: names the file",
               err.startswith("qor-editor: QOREditor.ini: ") and "big" in err, True)

    # Without a settings file: what the editor writes and reads on its first start.
    with tempfile.TemporaryDirectory() as folder:
        looks = {
            "plain": ("Arial", "12pt", False, False, False, False, "#00ff00"),
            "keyword": ("Arial", "12pt", True, False, False, False, "#0000ff"),
            "remark": ("Arial", "12pt", False, True, False, False, "#c0c0c0"),
            "marker": ("Arial", "12pt", False, False, False, False, "#ff0000"),
        }
        check_export("export without settings", folder, looks, "#000000")
        expect("export without settings: no settings file made", os.listdir(folder), [])


def run_dash_name_cases():
    """A story whose name starts with "-" is reached after "--"."""
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(os.path.join(FIXTURES, "broken-link.qor"), os.path.join(folder, "-notes.qor"))
        shutil.copy(os.path.join(FIXTURES, "good.qor"), os.path.join(folder, "--check"))
        # The story the good one opens, beside it.
        shutil.copy(os.path.join(FIXTURES, "letter.qor"), folder)
        for name, args, status, out, err in [
            ("check a dash name", ["--check", "--", "-notes.qor", "--check"], 1,
             "-notes.qor:23: error: link to missing marker 'Cave'\n"
             "-notes.qor:25: error: link to missing marker 'Cliffs'\n", ""),
            ("sections of an option name", ["--sections", "--", "--check"], 0,
             "21: Forest\n31: H\u00f6hle\n", ""),
            ("dash name without the end of options", ["--check", "-notes.qor"], 2, "",
             "qor-editor: unrecognized option '-notes.qor'\n" + TRY_HELP),
        ]:
            code, stdout, stderr = run(args, cwd=folder)
            expect(name + ": exit status", code, status)
            expect(name + ": standard output", stdout, out)
            expect(name + ": standard error", stderr, err)


def run_special_file_cases():
    """Named pipes: reading one would wait for a writer for ever, and one given as
    the output (with a reader waiting, so that it could be opened) must not be
    replaced by a file."""
    with tempfile.TemporaryDirectory() as folder:
        os.mkfifo(os.path.join(folder, "pipe.qor"))
        refused = "\". It is a named pipe, not a regular file\n"
        for name, args in [("check a named pipe", ["--check", "pipe.qor"]),
                           ("sections of a named pipe", ["--sections", "pipe.qor"])]:
            code, stdout, stderr = run(args, cwd=folder)
            expect(name, (code, stdout, stderr),
                   (2, "", "qor-editor: Cannot open file \"pipe.qor" + refused))

        good = os.path.join(FIXTURES, "good.qor")
        for name, args, output in [
                ("export into a named pipe", ["--export-html", good, "-o", "pipe.html"], "pipe.html"),
                ("map into a named pipe", ["--map", good, "-o", "pipe.dot"], "pipe.dot")]:
            pipe = os.path.join(folder, output)
            os.mkfifo(pipe)
            reader = os.open(pipe, os.O_RDONLY | os.O_NONBLOCK)
            try:
                code, stdout, stderr = run(args, cwd=folder)
                expect(name, (code, stdout, stderr),
                       (2, "", "qor-editor: Cannot create file \"" + output + refused))
                expect(name + ": nothing reached the pipe", os.read(reader, 100), b"")
            finally:
                os.close(reader)
            expect(name + ": still a pipe", stat.S_ISFIFO(os.lstat(pipe).st_mode), True)
        expect("special files: nothing else made", sorted(os.listdir(folder)),
               ["pipe.dot", "pipe.html", "pipe.qor"])


def run_same_file_cases():
    """An output that is an input, by any name, is refused and stays as it was."""
    with tempfile.TemporaryDirectory() as folder:
        def path(name):
            return os.path.join(folder, name)
        with open(os.path.join(FIXTURES, "good.qor"), "rb") as f:
            story = f.read()
        with open(os.path.join(FIXTURES, "settings", "QOREditor.ini"), "rb") as f:
            settings = f.read()
        for name, data in [("story.qor", story), ("s.dot", story), ("QOREditor.ini", settings)]:
            with open(path(name), "wb") as f:
                f.write(data)
        os.link(path("story.qor"), path("hard.html"))
        os.link(path("story.qor"), path("hard.svg"))
        os.symlink("story.qor", path("soft.html"))
        for mode, story_name, output, input_name in [
                ("--export-html", "story.qor", "story.qor", "story.qor"),
                ("--export-html", "story.qor", "hard.html", "story.qor"),
                ("--export-html", "story.qor", path("soft.html"), "story.qor"),
                ("--export-html", "story.qor", "QOREditor.ini", "QOREditor.ini"),
                ("--map", "s.dot", "s.dot", "s.dot"),
                ("--map", "story.qor", "hard.svg", "story.qor")]:
            name = f"{mode} {story_name} -o {os.path.basename(output)}"
            code, stdout, stderr = run([mode, story_name, "-o", output], cwd=folder)
            expect(name, (code, stdout, stderr),
                   (2, "", f"qor-editor: output '{output}' is the input file '{input_name}'; "
                           "choose another output file\n"))
        for name, data in [("story.qor", story), ("s.dot", story), ("QOREditor.ini", settings)]:
            with open(path(name), "rb") as f:
                expect("same file: " + name + " unchanged", f.read() == data, True)


def run_control_byte_cases():
    """Bytes below 0x20 (but tab) from a story reach the terminal as \\xNN."""
    with open(os.path.join(FIXTURES, "good.qor"), "rb") as f:
        story = f.read()
    story = story.replace(b"$$Forest\r\n", b"$$For\x1b[2Jest\r\n")
    story = story.replace(b"?= Forest #Y", b"?= Fo\x07r\test\x01 #Y")
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "escape.qor"), "wb") as f:
            f.write(story)
        shutil.copy(os.path.join(FIXTURES, "letter.qor"), folder)
        expect("sections with control bytes", run(["--sections", "escape.qor"], cwd=folder),
               (0, "21: For\\x1b[2Jest\n31: H\u00f6hle\n", ""))
        expect("check with control bytes", run(["--check", "escape.qor"], cwd=folder),
               (1, "escape.qor:34: error: link to missing marker 'Fo\\x07r\test\\x01'\n", ""))


# --- The story map ---

def run_spelling_settings_cases():
    """The editor's choice in the settings file and its personal word list count."""
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(os.path.join(FIXTURES, "misspelt.qor"), folder)
        dictionary = os.path.join(FIXTURES, "..", "spelling", "test_XX")
        with open(os.path.join(folder, "QOREditor.ini"), "wb") as f:
            f.write(b"[Plain Font]\r\nName=Arial\r\n[Spelling]\r\nDictionary=" +
                    dictionary.encode() + b"\r\n")
        with open(os.path.join(folder, "QOREditor.dic"), "wb") as f:
            f.write(b"Teh\r\nWher\r\nvoyce\r\n")
        code, out, err = run(["--check", "--spelling", "misspelt.qor"], cwd=folder)
        expect("spelling from the settings: exit status", code, 0)
        expect("spelling from the settings: nothing on standard error", err, "")
        words = re.findall(r"^misspelt\.qor:(\d+): warning: unknown word '(.*)'$", out, re.M)
        # The test dictionary knows "the", "you", "Anna", "caf\u00e9" ...; not "trees".
        expect("spelling from the settings: personal words are known",
               [w for _, w in words if w in ("Teh", "Wher", "voyce")], [])
        expect("spelling from the settings: unknown words of the test dictionary",
               ("22", "trees") in words and ("27", "dark") in words and
               not any(w == "caf\u00e9" for _, w in words), True)

        with open(os.path.join(folder, "QOREditor.ini"), "wb") as f:
            f.write(b"[Spelling]\r\nDictionary=Off\r\n")
        os.remove(os.path.join(folder, "QOREditor.dic"))
        code, out, err = run(["--check", "--spelling", "misspelt.qor"], cwd=folder)
        expect("spelling asked for while the editor has it off: en_US", (code, out, err),
               (0, MISSPELT_EN_US, ""))


def run_map_cases():
    """The map of a story with a missing marker and an unreachable section, as DOT
    text and as SVG, both written to files: the whole story, and the neighbourhood
    of one section."""
    with tempfile.TemporaryDirectory() as folder:
        story = os.path.join(FIXTURES, "map.qor")
        code, out, err = run(["--map", story, "-o", "map.dot"], cwd=folder)
        expect("map as DOT: exit status", code, 0)
        expect("map as DOT: nothing printed", out + err, "")
        with open(os.path.join(folder, "map.dot"), encoding="utf-8") as f:
            dot = f.read()
        # Sections only: the missing marker and the terminator are badges of Forest.
        for line in ('  s0 [label="Forest\\nline 21, 6 words\\nCliffs? \u2022", ',
                     '  s1 [label="H\u00f6hle\\nline 29, 5 words", ',
                     '  s2 [label="Attic\\nline 34, 3 words", ',
                     '  s0 -> s1;\n', '  s1 -> s0;\n'):
            if "\n" + line not in dot:
                FAILURES.append(f"map as DOT: {line!r} missing from {dot!r}")
        expect("map as DOT: sections only", re.findall(r"^  ([mt]\d+)", dot, re.M), [])
        expect("map as DOT: the unreachable section dashed",
               re.search(r"^  s2 \[.*style=dashed\];$", dot, re.M) is not None, True)

        code, out, err = run(["--map", story, "-o", "map.svg"], cwd=folder)
        expect("map as SVG: exit status", code, 0)
        expect("map as SVG: nothing printed", out + err, "")
        with open(os.path.join(folder, "map.svg"), encoding="utf-8") as f:
            svg = f.read()
        nodes = sorted(re.findall(r'class="node">\n<title>([^<]*)</title>', svg))
        edges = sorted(re.findall(r'class="edge">\n<title>([^<]*)</title>', svg))
        badges = re.findall(r'class="badge">\n<title>([^<]*)</title>', svg)
        expect("map as SVG: nodes", nodes, ["s0", "s1", "s2"])
        expect("map as SVG: edges", edges, ["s0-&gt;s1", "s1-&gt;s0"])
        expect("map as SVG: badges", badges,
               ["Climb\n\u2192 Cliffs\nmissing", "Back #B\n\u2192 ."])
        expect("map as SVG: names in UTF-8", ">H\u00f6hle</text>" in svg, True)
        expect("map as SVG: no option text on the whole map", "Enter the cave" in svg, False)

        code, out, err = run(["--map", story, "--around", "H\u00f6hle", "-o", "around.svg"],
                             cwd=folder)
        expect("neighbourhood as SVG: exit status", (code, out, err), (0, "", ""))
        with open(os.path.join(folder, "around.svg"), encoding="utf-8") as f:
            svg = f.read()
        nodes = sorted(re.findall(r'class="node">\n<title>([^<]*)</title>', svg))
        expect("neighbourhood as SVG: nodes", nodes, ["s0", "s1"])
        expect("neighbourhood as SVG: option text", ">Enter the cave #E</text>" in svg, True)

        code, out, err = run(["--map", story, "--around=Attic", "-o", "around.dot"], cwd=folder)
        expect("neighbourhood as DOT: exit status", (code, out, err), (0, "", ""))
        with open(os.path.join(folder, "around.dot"), encoding="utf-8") as f:
            dot = f.read()
        expect("neighbourhood as DOT: a section without links stands alone",
               re.findall(r"^  (s\d+) ", dot, re.M), ["s2"])

        code, out, err = run(["--map", story, "--around", "Cliffs", "-o", "no.svg"], cwd=folder)
        expect("neighbourhood of a missing marker", (code, out, err),
               (2, "", f"qor-editor: {story}: no marker 'Cliffs' in the story\n"))
        expect("neighbourhood of a missing marker: no file", os.path.exists(
            os.path.join(folder, "no.svg")), False)
    code, out, err = run(["--check", "good.qor", "--around=Forest"])
    expect("around without --map", (code, out, err),
           (2, "", "qor-editor: option '--around' needs '--map'\n" + TRY_HELP))


def tangled_story(sections):
    """A story whose every section has three options into sections far away: a
    map dot takes minutes to lay out, and the layered one takes a while."""
    body = []
    for i in range(sections):
        body.append(f"$$S{i}\r\nText.\r\n\xa7SELECT Where?\r\n")
        for step in (1, 97, sections // 2 + 3):
            body.append(f"\xa7POS Go {step} ?= S{(i * 31 + step) % sections}\r\n")
        body.append("\xa7&\r\n")
    return ("<BODY>\r\n" + "".join(body) + "<END>\r\n").encode("cp1252")


def run_map_timeout_cases():
    """A map that cannot be laid out in the time given ends with a message and
    status 2, leaving no file behind; its DOT text needs no layout."""
    with tempfile.TemporaryDirectory() as folder:
        story = os.path.join(folder, "tangled.qor")
        with open(story, "wb") as f:
            f.write(tangled_story(3000))
        code, out, err = run(["--map", story, "--timeout=0.001", "-o", "map.svg"], cwd=folder)
        expect("map out of time: exit status", code, 2)
        expect("map out of time: message", (out, err),
               ("", f"qor-editor: {story}: the story is too large to lay out in 0.001 s; allow "
                "more with --timeout=SECONDS, or write the DOT text (-o MAP.dot)\n"))
        expect("map out of time: no file", os.listdir(folder), ["tangled.qor"])

        code, out, err = run(["--map", story, "--timeout", "0.001", "-o", "map.dot"], cwd=folder)
        expect("map as DOT ignores the layout time: exit status", (code, out, err), (0, "", ""))

    for value in ("-1", "soon", "", "1e999", "nan"):
        code, out, err = run(["--map", "map.qor", "--timeout=" + value, "-o", "map.svg"])
        expect(f"map timeout {value!r}", (code, out, err),
               (2, "", "qor-editor: option '--timeout' needs a number of seconds, not '" +
                value + "'\n" + TRY_HELP))
    code, out, err = run(["--check", "good.qor", "--timeout=5"])
    expect("timeout without --map", (code, out, err),
           (2, "", "qor-editor: option '--timeout' needs '--map'\n" + TRY_HELP))
    code, out, err = run(["--map", "map.qor", "-o", "map.svg", "--timeout"])
    expect("timeout without a value", (code, out, err),
           (2, "", "qor-editor: option '--timeout' requires an argument\n" + TRY_HELP))


def run_stats_json_cases():
    """--stats --json: one JSON object that tools read, names in UTF-8."""
    code, out, err = run(["--stats", "--json", "flow.qor"])
    expect("stats as JSON: exit status", (code, err), (0, ""))
    try:
        stats = json.loads(out)
    except ValueError as error:
        FAILURES.append(f"stats as JSON: not JSON ({error}): {out!r}")
        return
    expect("stats as JSON: counts",
           {k: stats.get(k) for k in ("sections", "choiceBlocks", "options", "links",
                                      "readerWords")},
           {"sections": 5, "choiceBlocks": 5, "options": 8, "links": 4, "readerWords": 21})
    expect("stats as JSON: endings", stats.get("endings"),
           [{"kind": "OPEN", "file": "sign.qor", "line": 26, "path": "2", "choices": 1,
             "words": 8}])
    expect("stats as JSON: unreachable", stats.get("unreachableSections"), ["Garden"])
    expect("stats as JSON: no way out", stats.get("noWayOutSections"), ["Maze", "Hall"])
    expect("stats as JSON: sections", stats.get("perSection"), [
        {"name": "Gate", "line": 21, "words": 8, "choices": 0, "path": "", "noWayOut": False},
        {"name": "Road", "line": 30, "words": 4, "choices": 1, "path": "3", "noWayOut": False},
        {"name": "Maze", "line": 35, "words": 2, "choices": 1, "path": "1", "noWayOut": True},
        {"name": "Hall", "line": 41, "words": 4, "choices": 2, "path": "1/2", "noWayOut": True},
        {"name": "Garden", "line": 46, "words": 3, "choices": None, "path": None,
         "noWayOut": False}])
    code, out, err = run(["--stats", "--json", "good.qor"])
    names = [s["name"] for s in json.loads(out)["perSection"]] if code == 0 else None
    expect("stats as JSON: names in UTF-8", names, ["Forest", "H\u00f6hle"])


run_cases()
run_stats_json_cases()
run_special_file_cases()
run_same_file_cases()
run_control_byte_cases()
run_dash_name_cases()
run_export_cases()
run_map_cases()
run_map_timeout_cases()
run_spelling_settings_cases()
if FAILURES:
    print("\n".join(FAILURES))
    sys.exit(1)
print(f"{len(CASES)} command lines and the HTML export: all as expected")
