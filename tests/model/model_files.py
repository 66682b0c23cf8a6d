"""The reference model's view of the files: the folder a run works in, the
input opened by name or as standard input, the overwrite question, and
where the scene goes."""
import posixpath
from dataclasses import dataclass, field

from model_command_line import STANDARD_STREAM

# A folder in the run's folder: it can be neither read as input nor replaced.
DIRECTORY = "<directory>"
NO_SUCH_FILE = "No such file or directory"
IS_A_DIRECTORY = "Is a directory"


@dataclass
class World:
    """What a run finds: its working folder (an absolute path), the files in
    it by path relative to that folder (bytes, or DIRECTORY), and the bytes
    on standard input."""
    folder: str
    files: dict = field(default_factory=dict)
    stdin: bytes = b""


def key_of(world, name):
    """The relative path that names a file of the folder, or None for a name
    outside it."""
    path = posixpath.normpath(posixpath.join(world.folder, name))
    if not path.startswith(world.folder.rstrip("/") + "/"):
        return None
    return path[len(world.folder.rstrip("/")) + 1:]


class OpenFailed(Exception):
    def __init__(self, reason):
        super().__init__(reason)
        self.reason = reason


def read_input(world, name):
    """The input's bytes: standard input for "-", else the named file."""
    if name == STANDARD_STREAM:
        return world.stdin
    content = world.files.get(key_of(world, name))
    if content is None:
        raise OpenFailed(NO_SUCH_FILE)
    if content is DIRECTORY:
        raise OpenFailed(IS_A_DIRECTORY)
    return content


def same_file(world, input_name, scene_name):
    if STANDARD_STREAM in (input_name, scene_name):
        return False
    key = key_of(world, input_name)
    return key is not None and key == key_of(world, scene_name)


def scene_exists(world, scene_name):
    """An existing file that is not a folder: replacing it needs an answer."""
    content = world.files.get(key_of(world, scene_name))
    return content is not None and content is not DIRECTORY


def why_scene_cannot_be_written(world, scene_name):
    """The system's reason the scene (or the file beside it that becomes the
    scene) cannot be created, or None."""
    key = key_of(world, scene_name)
    if key is None:
        return NO_SUCH_FILE
    if world.files.get(key) is DIRECTORY:
        return IS_A_DIRECTORY
    folder = posixpath.dirname(key)
    if folder and world.files.get(folder) is not DIRECTORY:
        return NO_SUCH_FILE
    return None


def answer_to_overwrite(keys):
    """The first Y or N among the keys (either case; others are ignored), or
    None when they run out first."""
    for byte in keys:
        key = chr(byte).upper() if 97 <= byte <= 122 else chr(byte)
        if key in ("Y", "N"):
            return key
    return None
