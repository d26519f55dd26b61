"""Files of the end-to-end tests, the fault run and the benchmarks as
{path: bytes}: what lies below a folder, writing such files into one, and
zip archives made and read in memory. Paths use "/" on this machine's side."""
import io
import os
import zipfile


# What the program keeps of its own at the top of an installation folder:
# its install record and the backup of the player's files it replaced.
OWN_NAMES = ("~tavrin-record", "~tavrin-backup")


def paths_below(root, folders=False, own=False):
    """The paths of the files below `root`, relative to it; with `folders`,
    of the folders as well. The program's own record and backup are left
    out unless `own`."""
    found = []
    for top, subfolders, names in os.walk(root):
        for name in names + (subfolders if folders else []):
            path = os.path.relpath(os.path.join(top, name), root).replace(os.sep, "/")
            if own or path.split("/")[0] not in OWN_NAMES:
                found.append(path)
    return found


def files_below(root, own=False):
    """{path relative to `root`: bytes} of every file below it (the
    program's own record and backup only with `own`)."""
    return {path: read(os.path.join(root, path)) for path in paths_below(root, own=own)}


def write_files(root, files):
    """Writes {path relative to `root`: bytes}, making the folders on the way."""
    for name, data in files.items():
        path = os.path.join(root, *name.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as handle:
            handle.write(data)


def read(path):
    with open(path, "rb") as handle:
        return handle.read()


def zip_of(entries, method=zipfile.ZIP_DEFLATED):
    """A zip archive of {entry name: bytes}, in that order."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", method) as archive:
        for name, data in entries.items():
            archive.writestr(name, data)
    return buffer.getvalue()


def archive_entries(data):
    """{entry name: bytes} of the files of a zip archive."""
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        return {info.filename: archive.read(info) for info in archive.infolist() if not info.is_dir()}
