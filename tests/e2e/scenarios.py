"""The end-to-end scenarios: each drives the real editor from the keyboard."""

import os
import shutil
import time

from desktop import STEP_TIMEOUT, Failure
from scenario_run import MAIN_WINDOW, SETTINGS_FILE, SPLASH, ScenarioRun, first_difference
from settings import read_ini, split_editor_sections
from window_manager import WindowManager, inside_geometry

STORY = "story.qor"
DEFAULT_SETTINGS = "default-settings.ini"


def open_the_story(s: ScenarioRun):
    """Starts the editor on the default settings and a copy of the story given on the
    command line, and closes the splash."""
    s.copy_fixture(DEFAULT_SETTINGS, SETTINGS_FILE)
    s.start(s.copy_fixture(STORY))
    s.close_splash()


def first_start_writes_the_default_settings(s: ScenarioRun):
    s.start()
    s.desktop.wait_window(SPLASH)
    # The splash comes first: no question yet, no file yet.
    if s.desktop.find_window("StartUp Error") is not None:
        raise Failure("the StartUp Error box came before the splash was closed")
    if os.path.exists(s.path(SETTINGS_FILE)):
        raise Failure("%s was written while the splash was open" % SETTINGS_FILE)
    s.close_splash()
    # Then the box; the file is written once it is confirmed.
    s.desktop.wait_window("StartUp Error")
    if os.path.exists(s.path(SETTINGS_FILE)):
        raise Failure("%s exists before the StartUp Error box was confirmed" % SETTINGS_FILE)
    s.answer("StartUp Error", "Return")
    written = s.wait_file(SETTINGS_FILE)
    if written != s.fixture_bytes(DEFAULT_SETTINGS):
        raise Failure("the new settings file is not the default one: %s" %
                      first_difference(s.fixture_bytes(DEFAULT_SETTINGS), written))
    # Nothing was changed, so quitting asks nothing and writes nothing.
    s.quit_and_expect_exit()
    if s.read(SETTINGS_FILE) != written:
        raise Failure("quitting with nothing changed rewrote %s" % SETTINGS_FILE)


def typed_line_is_saved_to_the_story_given(s: ScenarioRun):
    open_the_story(s)
    s.focus_main()
    s.caret_to_start_of_last_line()
    s.desktop.type("\u00a7$2 She lights the lantern. \u00a7%")
    s.desktop.key("Return")
    # A story from the command line is named by its path: Save writes it back
    # without asking for a name.
    s.desktop.key("ctrl+s")
    s.expect_golden(STORY, "typed-line.expected.qor", changed_from=s.fixture_bytes(STORY))
    if s.desktop.find_window("Save QOR-File") is not None:
        raise Failure("Save asked for a name although the story has one")
    # Saved, so nothing is unsaved: quitting asks nothing and leaves the original
    # settings alone; the story joins File > Recent in a section of its own.
    s.quit_and_expect_exit()
    original, own = split_editor_sections(s.read(SETTINGS_FILE))
    if original != s.fixture_bytes(DEFAULT_SETTINGS):
        raise Failure("quitting after a save rewrote %s: %s" % (
            SETTINGS_FILE, first_difference(s.fixture_bytes(DEFAULT_SETTINGS), original)))
    if os.path.basename(own.get(("recent", "file1"), "")) != STORY:
        raise Failure("the saved story is not first in [Recent]: %r" % own)


# What the settings file holds after closing on the opened story without saving it:
# the story's header values and fonts, the editor's own fonts as they were loaded,
# colours in upper case and whole versions without ",0".
SETTINGS_AFTER_QUIT = [
    ("Plain Font", "Name", "Times New Roman"),
    ("Plain Font", "Color", "123ABC"),
    ("Plain Font", "Style", "BI"),
    ("Plain Font", "Size", "14"),
    ("Title Font", "Color", "00FFFF"),
    ("Title Font", "Size", "20"),
    ("Control Font", "Name", "Courier New"),
    ("Control Font", "Size", "11"),
    ("Remark Font", "Color", "C0C0C0"),
    ("Remark Font", "Style", "I"),
    ("Marker Font", "Color", "0000FF"),
    ("Defaults", "Author", "Anna Example"),
    ("Defaults", "Title", "The Dark Forest"),
    ("Defaults", "InitVersion", "2,5"),
    ("Defaults", "QORVersion", "4"),
    ("Defaults", "QORMode", "3"),
    ("Editor", "BGColor", "000000"),
    ("Editor", "PlainText", "0"),
    ("Editor", "UpdateMode", "0"),
]


def quit_with_a_modified_story(s: ScenarioRun):
    open_the_story(s)
    s.focus_main()
    s.caret_to_start_of_last_line()
    s.desktop.type("Later.")
    s.desktop.key("Return")

    s.desktop.key("ctrl+alt+x")
    s.answer("Quit Editor", "Escape")  # Cancel
    if not s.editor.stays_alive(2):
        raise Failure("the editor ended although the quit question was cancelled")
    if s.desktop.find_window(MAIN_WINDOW) is None:
        raise Failure("the main window is gone after Cancel; %s" % s.desktop.describe())
    if s.read(SETTINGS_FILE) != s.fixture_bytes(DEFAULT_SETTINGS):
        raise Failure("Cancel wrote the settings file")

    s.quit_and_expect_exit("n")  # No
    if s.read(STORY) != s.fixture_bytes(STORY):
        raise Failure("answering No saved the story")
    settings = read_ini(s.read(SETTINGS_FILE))
    wrong = []
    for section, key, expected in SETTINGS_AFTER_QUIT:
        written = settings.get((section.lower(), key.lower()))
        if written != expected:
            wrong.append("[%s] %s=%r (expected %r)" % (section, key, written, expected))
    if wrong:
        raise Failure("settings written on quitting: " + "; ".join(wrong))


def header_command_and_marker_are_saved(s: ScenarioRun):
    open_the_story(s)

    # Controls-Tag: the first check box (speeches) has the focus; no button is a
    # default one, so Tab moves on to OK and Enter presses it.
    s.focus_main()
    s.desktop.key("F6")
    s.answer("Controls-Tag Editor", "space", "Tab", "Tab", "Return")

    # $$-Marker: the description replaces the selected preset; Enter is OK. The
    # caret stands before "<END>", so the marker gets a line of its own above it.
    s.focus_main()
    s.caret_to_start_of_last_line()
    s.desktop.key("F9")
    marker = s.desktop.focus_window("New Marker")
    s.desktop.type("Forest")
    s.desktop.key("Return")
    s.desktop.wait_window_gone(marker, "New Marker")

    s.focus_main()
    s.desktop.key("ctrl+alt+s")
    s.choose_file("Save QOR-File", s.path("forest.qor"))
    s.expect_golden("forest.qor", "controls-and-marker.expected.qor")
    s.quit_and_expect_exit()


def recovery_copies(s: ScenarioRun):
    """The editors' copies of unsaved work: "QOREditor.<pid>.recovery"."""
    return sorted(name for name in os.listdir(s.folder)
                  if name.startswith("QOREditor.") and name.endswith(".recovery"))


def unsaved_work_survives_a_crash(s: ScenarioRun):
    open_the_story(s)
    s.focus_main()
    s.caret_to_start_of_last_line()
    s.desktop.type("The lantern survives the storm.")
    s.desktop.key("Return")
    # The copy is written on a timer while the story is unsaved; its first line
    # names the story it belongs to.
    name = "QOREditor.%d.recovery" % s.editor.pid
    copy = s.wait_file(name)
    story_line = b"Story=" + s.path(STORY).encode() + b"\n"
    if not copy.startswith(story_line):
        raise Failure("the recovery copy does not name its story: %r" % copy[:200])
    work = copy[len(story_line):]
    if b"The lantern survives the storm.\r\n<END>\r\n" not in work:
        raise Failure("the recovery copy lacks the typed line")
    s.editor.kill()

    # The next start offers the copy; Yes brings it back as an unsaved story under
    # its own name, so Save writes it back there.
    s.start()
    s.close_splash()
    s.answer("Recover", "y")
    s.focus_main()
    s.desktop.key("ctrl+s")
    saved = s.wait_file(STORY, changed_from=s.fixture_bytes(STORY))
    if saved != work:
        raise Failure("the saved story differs from the recovered work: %s" %
                      first_difference(work, saved))
    if recovery_copies(s):
        raise Failure("recovery copies are still there after the save: %s" % recovery_copies(s))
    s.quit_and_expect_exit()


def quit_with_the_sections_window_open(s: ScenarioRun):
    # No story: nothing is unsaved, so Quit asks nothing.
    s.copy_fixture(DEFAULT_SETTINGS, SETTINGS_FILE)
    s.start()
    s.close_splash()
    s.focus_main()
    s.desktop.key("shift+F1")
    s.desktop.wait_window("Registered Sections")
    s.quit_and_expect_exit()


def find_replace_and_follow_a_link(s: ScenarioRun):
    s.copy_fixture(DEFAULT_SETTINGS, SETTINGS_FILE)
    s.start(s.copy_fixture("links.qor"))
    s.close_splash()
    s.focus_main()
    s.desktop.key("ctrl+Home")

    # Find: Enter twice selects the second "lamp"; Escape gives the story the focus
    # with that match still selected, so typing replaces it.
    s.desktop.key("ctrl+f")
    s.desktop.type("lamp")
    s.desktop.key("Return", "Return", "Escape")
    s.desktop.type("torch")

    # Replace All turns every "Cellar", whatever its case, into "Vault": the option's
    # target and its marker among them.
    s.desktop.key("ctrl+h")
    s.desktop.type("Cellar")
    s.desktop.key("Tab")
    s.desktop.type("Vault")
    s.desktop.key("alt+a", "Escape")

    # The caret is still on the option's line: following its link reaches the
    # renamed marker, and a line typed below it shows where the caret went.
    s.desktop.key("ctrl+Return", "End", "Return")
    s.desktop.type("It is cold.")
    s.desktop.key("ctrl+s")
    s.expect_golden("links.qor", "find-replace-link.expected.qor",
                    changed_from=s.fixture_bytes("links.qor"))
    s.quit_and_expect_exit()


def layout_children(pid):
    """The process ids of the map layouts the process `pid` runs."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        # "PID (COMM) STATE PPID ...": the name may hold blanks, the parenthesis ends it.
        name = stat[stat.find("(") + 1:stat.rfind(")")]
        parent = int(stat[stat.rfind(")") + 2:].split()[1])
        if name == "qor-map-layout" and parent == pid:
            found.append(int(entry))
    return found


def tangled_story(s: ScenarioRun):
    """The header of the fixture story over 3,000 sections whose options lead far
    away: Graphviz takes minutes to lay out its map."""
    header = s.fixture_bytes(STORY).split(b"<BODY>\r\n")[0]
    lines = ["<BODY>"]
    for i in range(3000):
        lines += ["$$S%d" % i, "Text.", "\xa7SELECT Where?"]
        lines += ["\xa7POS Go ?= S%d" % ((i * 31 + step) % 3000) for step in (1, 97, 1503)]
        lines.append("\xa7&")
    lines.append("<END>")
    return header + ("\r\n".join(lines) + "\r\n").encode("cp1252")


def quit_while_the_map_lays_out(s: ScenarioRun):
    s.copy_fixture(DEFAULT_SETTINGS, SETTINGS_FILE)
    with open(s.path("tangled.qor"), "wb") as f:
        f.write(tangled_story(s))
    s.start(s.path("tangled.qor"))
    s.close_splash()
    s.focus_main()
    s.desktop.key("alt+v", "m")  # View > Story Map
    deadline = time.monotonic() + STEP_TIMEOUT
    # A neighbourhood's layout may take only a few tenths of a second: look often.
    layouts = layout_children(s.editor.pid)
    while not layouts:
        if time.monotonic() > deadline or not s.editor.alive():
            raise Failure("no map layout started; %s" % s.desktop.describe())
        time.sleep(0.005)
        layouts = layout_children(s.editor.pid)
    # The old header was rewritten on opening, so Quit asks; No ends the program at
    # once instead of waiting for the layout.
    s.quit_and_expect_exit("n")
    left = [pid for pid in layouts if os.path.exists("/proc/%d" % pid)]
    if left:
        raise Failure("the map layout %s outlived the editor" % left)


def colour_dialog_enter_accepts_once(s: ScenarioRun):
    """Configure Editor: the colour label has the focus, Space opens the colour dialog
    and one Enter there accepts it once: no second colour dialog follows."""
    s.copy_fixture(DEFAULT_SETTINGS, SETTINGS_FILE)
    s.start()
    s.close_splash()
    s.focus_main()
    s.desktop.key("ctrl+alt+e")
    form = s.desktop.focus_window("Configure Editor")
    s.desktop.key("space")
    s.answer("Select Color", "Return")
    if s.desktop.poll(lambda: s.desktop.find_window("Select Color"), timeout=2):
        raise Failure("Enter in the colour dialog opened it again")
    if s.desktop.find_window("Configure Editor") != form:
        raise Failure("the Configure Editor dialog is gone; %s" % s.desktop.describe())
    s.answer("Configure Editor", "Escape")
    s.quit_and_expect_exit()


# Where a window manager framed the main window, kept across restarts.
WINDOW_PLACE = (120, 90, 640, 480)


def window_place_survives_restarts(s: ScenarioRun):
    """Under a window manager that draws a title bar, the window opens where it was
    closed, start after start: it neither creeps up by its title bar nor moves."""
    settings = s.fixture_bytes(DEFAULT_SETTINGS) + (
        "[Window]\r\nLeft=%d\r\nTop=%d\r\nWidth=%d\r\nHeight=%d\r\n" % WINDOW_PLACE
    ).encode("ascii")
    with open(s.path(SETTINGS_FILE), "wb") as f:
        f.write(settings)
    with WindowManager(s.desktop.display, s.folder):
        for run in range(1, 4):
            s.start()
            s.close_splash()
            wid = s.focus_main()
            shown = s.desktop.poll(lambda: inside_geometry(s.desktop.display, wid) == WINDOW_PLACE,
                                   timeout=STEP_TIMEOUT)
            if not shown:
                raise Failure("start %d: the window's inside is at %r, not at %r" % (
                    run, inside_geometry(s.desktop.display, wid), WINDOW_PLACE))
            s.quit_and_expect_exit()
            saved = read_ini(s.read(SETTINGS_FILE))
            kept = tuple(saved.get(("window", key)) for key in ("left", "top", "width", "height"))
            if kept != tuple(str(value) for value in WINDOW_PLACE):
                raise Failure("start %d: [Window] holds %r after closing, not %r" % (
                    run, kept, WINDOW_PLACE))


SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples",
                      "sample.qor")


def preview_shows(s: ScenarioRun, wanted, unwanted=None):
    """Copies the preview's text (Select All, Copy: the preview has the keys) until it
    holds `wanted` and not `unwanted`; returns it."""
    copied = [""]

    def probe():
        s.desktop.key("ctrl+a", "ctrl+c")
        copied[0] = s.desktop.clipboard()
        return wanted in copied[0] and (unwanted is None or unwanted not in copied[0])

    if not s.desktop.poll(probe):
        raise Failure("the preview does not show %r%s; it shows %r" % (
            wanted, "" if unwanted is None else " without %r" % unwanted, copied[0]))
    return copied[0]


def preview_plays_and_follows_an_edit(s: ScenarioRun):
    s.copy_fixture(DEFAULT_SETTINGS, SETTINGS_FILE)
    story = s.path("sample.qor")
    shutil.copyfile(SAMPLE, story)
    with open(story, "rb") as f:
        lines = f.read().split(b"\r\n")
    shore = "The wind tears at your coat as you reach the old lighthouse."
    tower = "The keeper turns around."
    s.start(story)
    s.close_splash()
    s.focus_main()

    # View > Preview opens on the start, and its keys pick the options: C climbs to
    # the tower, Y goes back down to the shore.
    s.desktop.key("ctrl+shift+p")
    preview_shows(s, shore)
    s.desktop.key("c")
    preview_shows(s, tower, shore)
    s.desktop.key("y")
    preview_shows(s, shore, tower)

    # Escape gives the story the keys; a line of the shore is edited.
    s.desktop.key("Escape", "ctrl+Home")
    s.desktop.key(*["Down"] * lines.index(shore.encode()), "Home")
    s.desktop.type("Gulls cry. ")

    # Closed and opened again, the preview has the keys and shows the edit where
    # the reader was: Back (Backspace) takes back the second choice, to the tower.
    s.desktop.key("ctrl+shift+p", "ctrl+shift+p")
    preview_shows(s, "Gulls cry. " + shore, tower)
    s.desktop.key("BackSpace")
    preview_shows(s, tower, shore)

    s.quit_and_expect_exit("n")


SCENARIOS = [
    ("first-start", first_start_writes_the_default_settings),
    ("save-typed-line", typed_line_is_saved_to_the_story_given),
    ("quit-modified", quit_with_a_modified_story),
    ("header-and-marker", header_command_and_marker_are_saved),
    ("crash-recovery", unsaved_work_survives_a_crash),
    ("quit-with-sections", quit_with_the_sections_window_open),
    ("find-replace-link", find_replace_and_follow_a_link),
    ("quit-while-mapping", quit_while_the_map_lays_out),
    ("window-place", window_place_survives_restarts),
    ("colour-enter-once", colour_dialog_enter_accepts_once),
    ("preview-plays", preview_plays_and_follows_an_edit),
]
