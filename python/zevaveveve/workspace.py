"""A folder of the package's own files for the life of the process: the
field descriptions it hands to the library and the names of its themes."""
import atexit
import itertools
import shutil
import tempfile
from pathlib import Path

_folder = None
_serial = itertools.count(1)


def folder():
    global _folder
    if _folder is None:
        _folder = Path(tempfile.mkdtemp(prefix="zevaveveve-"))
        atexit.register(shutil.rmtree, _folder, True)
    return _folder


def new_path(name):
    """A path of the given file name in a subfolder of its own."""
    sub = folder() / str(next(_serial))
    sub.mkdir()
    return sub / name
