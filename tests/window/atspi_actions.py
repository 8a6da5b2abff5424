#!/usr/bin/python3
"""The row's accessible actions over the real AT-SPI bus, as a screen reader
runs them: start huevora, find its swatches and codes by their accessible
names, run their actions, and check the codes the window then reports and
the text that reaches the system clipboard (read by xclip).

Usage: atspi_actions.py HUEVORA_BINARY
Run inside its own session bus (dbus-run-session) on an X display.
"""
import contextlib
import os
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# get_action_name is marked deprecated, yet Debian 12's library offers
# nothing newer to read an action's name with.
warnings.filterwarnings("ignore", category=DeprecationWarning)

PROMOTE = "Promote to primary color"
COPY = "Copy color code"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, timeout=20.0):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
        time.sleep(0.1)


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                return app
        except gi.repository.GLib.Error:
            pass
    return None


def find_where(node, wanted):
    """The first object from `node` down for which `wanted` holds. An object
    that goes away while it is looked at (a box closing, a list refilled) is
    passed over: the callers look again until what they wait for is there."""
    try:
        if wanted(node):
            return node
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return None
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except gi.repository.GLib.Error:
            continue
        if child is not None:
            found = find_where(child, wanted)
            if found is not None:
                return found
    return None


def find(node, name):
    """The first object below `node` whose accessible name is `name`."""
    return find_where(node, lambda n: n.get_name() == name)


def run_action(node, action_name):
    if "Action" not in node.get_interfaces():
        fail(node.get_name() + " offers no actions")
    names = [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]
    if action_name not in names:
        fail("%s offers %r, not %r" % (node.get_name(), names, action_name))
    if not Atspi.Action.do_action(node, names.index(action_name)):
        fail("%s refused %r" % (node.get_name(), action_name))


def codes(app):
    row = []
    for k in range(1, 7):
        label = find(app, "Code %d" % k)
        label.clear_cache()
        # "#RRGGBB, name": the code comes first.
        row.append(label.get_description().split(", ")[0])
    return row


def expect_row(app, row):
    wait_for("the row %s (last seen %s)" % (row, codes(app)), lambda: codes(app) == row)


def clipboard():
    return subprocess.run(["xclip", "-selection", "clipboard", "-o"],
                          capture_output=True, timeout=10).stdout


@contextlib.contextmanager
def running(binary):
    """huevora started with its accessibility on; yields the process and the
    application on the bus, and ends the program however the block ends. A
    block that comes to its end checks that the program is still running."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    window = subprocess.Popen([binary], env=env)
    try:
        yield wait_for("huevora on the accessibility bus", lambda: application(window.pid))
        if window.poll() is not None:
            fail("huevora ended with status %d" % window.returncode)
    finally:
        window.terminate()
        try:
            window.wait(10)
        except subprocess.TimeoutExpired:
            window.kill()


def main():
    with running(sys.argv[1]) as app:
        wait_for("Swatch 5", lambda: find(app, "Swatch 5"))

        # Hand-checked rows: black, then white, then the grey 179.
        run_action(find(app, "Swatch 5"), PROMOTE)  # still black: the row is brought in line
        expect_row(app, ["#000000", "#4D4D4D", "#000000", "#4D4D4D", "#FFFFFF", "#000000"])
        run_action(find(app, "Swatch 5"), PROMOTE)
        expect_row(app, ["#FFFFFF", "#B3B3B3", "#FFFFFF", "#B3B3B3", "#000000", "#FFFFFF"])
        # A screen reader hears the code, then the colour's name.
        for name, text in (("Code 1", "#FFFFFF, white"), ("Swatch 5", "#000000, black"),
                           ("Code 2", "#B3B3B3, near darkgray")):
            node = find(app, name)
            node.clear_cache()
            if node.get_description() != text:
                fail("%s reads %r, not %r" % (name, node.get_description(), text))
        run_action(find(app, "Swatch 2"), PROMOTE)
        expect_row(app, ["#B3B3B3", "#FFFFFF", "#B2B2B2", "#FFFFFF", "#4C4C4C", "#B2B2B2"])

        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"previous",
                       timeout=10, check=True)
        wait_for("xclip to own the clipboard", lambda: clipboard() == b"previous")
        run_action(find(app, "Code 3"), COPY)
        wait_for("#B2B2B2 on the clipboard", lambda: clipboard() == b"#B2B2B2")
        run_action(find(app, "Code 2"), COPY)
        wait_for("#FFFFFF on the clipboard", lambda: clipboard() == b"#FFFFFF")
        # Copying changes no colour.
        expect_row(app, ["#B3B3B3", "#FFFFFF", "#B2B2B2", "#FFFFFF", "#4C4C4C", "#B2B2B2"])
    print("PASS: promote and copy over the AT-SPI bus")


if __name__ == "__main__":
    main()
