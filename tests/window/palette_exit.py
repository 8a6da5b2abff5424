#!/usr/bin/python3
"""The window's exit and the palette's last change, over the real AT-SPI bus:
"Add primary color to palette", then File > Exit.

1. a palette folder that takes the change: the exit status is 0, the file
   holds the colour, and nothing is said on standard error;
2. a palette file that is a pipe (never read, never overwritten): the error
   box says so; after it, the exit cannot write the change either, names
   the file on standard error and exits with status 1, not 0.

Usage: palette_exit.py HUEVORA_BINARY
Run inside its own session bus (dbus-run-session) on an X display.
"""
import os
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_actions import Atspi, application, fail, find, find_where, wait_for  # noqa: E402
from atspi_colors import item_named, popup  # noqa: E402

HUEVORA = sys.argv[1]


def command(app, menu, name):
    item = item_named(wait_for("the %s menu" % menu, lambda: popup(find(app, menu))), name)
    if item is None or not Atspi.Action.do_action(item, 0):
        fail("%s > %s could not be run" % (menu, name))


def add_then_exit(home, box_words=None):
    """Runs huevora on `home`; returns its exit status and standard error."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_DATA_HOME=home)
    with tempfile.TemporaryFile(mode="w+") as errors:
        window = subprocess.Popen([HUEVORA], env=env, stderr=errors)
        try:
            app = wait_for("huevora on the accessibility bus", lambda: application(window.pid))
            command(app, "Palette", "Add primary color to palette")
            if box_words is not None:
                # The one error display, a modal box: read, then closed.
                wait_for("an error box saying %r" % box_words, lambda: find_where(
                    app, lambda n: box_words in (n.get_name() or "")))
                ok = wait_for("the box's OK button", lambda: find(app, "OK"))
                Atspi.Action.do_action(ok, 0)
            command(app, "File", "Exit")
            status = window.wait(30)
        finally:
            if window.poll() is None:
                window.kill()
                window.wait()
        errors.seek(0)
        return status, errors.read()


def main():
    with tempfile.TemporaryDirectory() as home:
        status, errors = add_then_exit(home)
        said = [line for line in errors.splitlines() if line.startswith("huevora:")]
        if status != 0 or said:
            fail("a change written: exit status %d, said %r" % (status, said))
        with open(os.path.join(home, "huevora", "palette.gpl"), encoding="utf-8") as palette:
            lines = palette.read().splitlines()
        if len(lines) != 4 or lines[:3] != ["GIMP Palette", "Name: Huevora", "#"]:
            fail("the palette after one add: %r" % lines)

    with tempfile.TemporaryDirectory() as home:
        path = os.path.join(home, "huevora", "palette.gpl")
        os.makedirs(os.path.dirname(path))
        os.mkfifo(path)
        status, errors = add_then_exit(home, "it is not a regular file")
        said = [line for line in errors.splitlines() if line.startswith("huevora:")]
        if status != 1:
            fail("a change that cannot be written: exit status %d, not 1 (%r)" % (status, said))
        if len(said) != 1 or path not in said[0] or "not a regular file" not in said[0]:
            fail("a change that cannot be written: said %r" % said)
        if not os.path.exists(path) or not stat.S_ISFIFO(os.stat(path).st_mode):
            fail("the pipe in the palette's place was not kept")
    print("PASS: the exit says whether the palette's last change was written")


if __name__ == "__main__":
    main()
