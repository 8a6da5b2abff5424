#!/usr/bin/python3
"""The contrast window's fix panel over the real AT-SPI bus, as a screen
reader meets it: start huevora, open the contrast window through "Show
contrast", select a cell with keys typed through the X server, read the
panel's six lines, which must say what huevora-scheme --fix prints for the
pair, then make one of them the primary colour through its action.

Usage: atspi_contrastfix.py HUEVORA_BINARY HUEVORA_SCHEME_BINARY
Run inside its own session bus (dbus-run-session) on an X display.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_actions import (PROMOTE, Atspi, codes, expect_row, fail, find,  # noqa: E402
                           find_where, run_action, running, wait_for)
from atspi_colors import item_named, popup  # noqa: E402

TARGETS = [("AA large", "3"), ("AA", "4.5"), ("AAA", "7")]


def tool_lines(scheme, text, background):
    """The panel's lines for `text` on `background`, from huevora-scheme --fix."""
    lines = []
    for caption, ratio in TARGETS:
        for moving, against, side in ((text, background, "text"), (background, text, "background")):
            words = subprocess.run([scheme, "--fix=" + ratio, "--against=" + against, moving],
                                   capture_output=True, text=True, timeout=30,
                                   check=True).stdout.split()
            head = "%s %s: " % (caption, side)
            if words[1] == "none":
                lines.append(head + "none")
            elif words[1] == moving:
                lines.append(head + "passes already, " + words[2])
            else:
                lines.append(head + "%s, %s, difference %.1f" % (words[1], words[2],
                                                               float(words[3])))
    return lines


def panel_lines(app):
    lines = []
    for caption, _ in TARGETS:
        for side in ("text", "background"):
            head = "%s %s: " % (caption, side)
            line = find_where(app, lambda n, head=head: n.get_role() == Atspi.Role.LIST_ITEM
                              and (n.get_name() or "").startswith(head))
            lines.append(line.get_name() if line is not None else None)
    return lines


def main():
    binary, scheme = sys.argv[1], sys.argv[2]
    with running(binary) as app:
        # The white row: swatch 5 of the start row, brought in line, then
        # promoted.
        run_action(find(app, "Swatch 5"), PROMOTE)
        run_action(find(app, "Swatch 5"), PROMOTE)
        row = ["#FFFFFF", "#B3B3B3", "#FFFFFF", "#B3B3B3", "#000000", "#FFFFFF"]
        expect_row(app, row)
        menu = wait_for("the Colors menu", lambda: popup(find(app, "Colors")))
        if not Atspi.Action.do_action(item_named(menu, "Show contrast"), 0):
            fail("Show contrast refused its action")
        wait_for("the contrast table", lambda: find(app, "Contrast"))
        # The keyboard to the contrast window (no window manager gives it),
        # where the grid takes it: one cell right, white text on #B3B3B3.
        subprocess.run(["xdotool", "search", "--sync", "--name", "^Huevora - Contrast$",
                        "windowfocus", "--sync"], timeout=20, check=True)
        grid = find(app, "Contrast")
        wait_for("the grid's keyboard focus", lambda: grid.get_state_set().contains(
            Atspi.StateType.FOCUSED))
        subprocess.run(["xdotool", "key", "--delay", "40", "Home", "Right"], timeout=10,
                       check=True)
        expected = tool_lines(scheme, row[0], row[1])
        wait_for("the panel's lines %r (last seen %r)" % (expected, panel_lines(app)),
                 lambda: panel_lines(app) == expected)
        # AA for the text moves white to a grey that reaches 4.5 on #B3B3B3;
        # its action makes that the primary colour.
        line = find_where(app, lambda n: n.get_role() == Atspi.Role.LIST_ITEM
                          and (n.get_name() or "").startswith("AA text: #"))
        if line is None:
            fail("no AA text line offers a colour: %r" % panel_lines(app))
        fixed = line.get_name().split(": ")[1].split(",")[0]
        run_action(line, "Make primary color")
        wait_for("the primary %s (last seen %r)" % (fixed, codes(app)),
                 lambda: codes(app)[0] == fixed)
    print("PASS: the contrast window's fix panel over the AT-SPI bus")


if __name__ == "__main__":
    main()
