"""The art a build sees, as a scratch copy a test may change.

A build takes our assets/ with the group folder's own screens/ and glyphs/ laid
over them. A test that edits art or runs the art tools works on a copy made the
same way: our assets with the group's files laid over, and beside it a copy of
the group folder holding only its group file, so the tools (given --assets COPY
--group GROUP_COPY) read and write the copy alone and nothing reaches the
sources. The song, the texts and the release stay where they are.
"""
import os
import shutil
import tomllib


def scratch(assets, group, work):
    """Makes work/assets and work/group; returns their paths."""
    shutil.rmtree(work, ignore_errors=True)
    copy = os.path.join(work, "assets")
    shutil.copytree(assets, copy)
    for kind in ("screens", "glyphs"):
        own = os.path.join(group, kind)
        if os.path.isdir(own):
            for name in os.listdir(own):
                shutil.copy(os.path.join(own, name), os.path.join(copy, kind, name))
    group_copy = os.path.join(work, "group")
    os.makedirs(group_copy)
    shutil.copy(os.path.join(group, "group.toml"), group_copy)
    return copy, group_copy


def brings(group, kind, name):
    """Whether the group folder has a file of its own for this screen or glyph."""
    return os.path.isfile(os.path.join(group, kind, name))


def group_file(group):
    with open(os.path.join(group, "group.toml"), "rb") as f:
        return tomllib.load(f)
