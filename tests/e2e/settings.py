"""Reading the editor's settings file the way the editor's rules say."""


def read_ini(data):
    """{(section, key): value}, section and key lower-cased, values trimmed."""
    values = {}
    section = None
    for raw in data.decode("cp1252", "replace").splitlines():
        line = raw.strip()
        if line.startswith("[") and "]" in line:
            section = line[1:line.index("]")].strip().lower()
        elif section is not None and "=" in line:
            key, value = line.split("=", 1)
            values.setdefault((section, key.strip().lower()), value.strip())
    return values


# Sections the editor adds for its own options; an older editor ignores them.
EDITOR_SECTIONS = ("view", "window", "recent", "spelling")


def split_editor_sections(data):
    """(the bytes without the editor's own sections, {(section, key): value} of those
    sections): the original sections must stay byte for byte as they were."""
    kept, own = [], []
    mine = False
    for line in data.splitlines(keepends=True):
        stripped = line.strip()
        if stripped.startswith(b"[") and b"]" in stripped:
            name = stripped[1:stripped.index(b"]")].strip().decode("cp1252").lower()
            mine = name in EDITOR_SECTIONS
        (own if mine else kept).append(line)
    return b"".join(kept), read_ini(b"".join(own))
