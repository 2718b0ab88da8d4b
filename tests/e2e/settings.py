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
