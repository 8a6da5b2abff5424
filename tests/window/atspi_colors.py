#!/usr/bin/python3
"""The Colors menu, the contrast window and the colour-vision window over the
real AT-SPI bus, as a screen reader meets them: start huevora, read the
menu's captions, open the contrast window through "Show contrast" and read
its table's cells, which must say what huevora-scheme --contrast prints for
the same colours; then the colour-vision window's cells against
huevora-scheme --vision, before and after a colour and a severity change.

Usage: atspi_colors.py HUEVORA_BINARY HUEVORA_SCHEME_BINARY
Run inside its own session bus (dbus-run-session) on an X display.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_actions import (PROMOTE, Atspi, codes, expect_row, fail, find,  # noqa: E402
                           run_action, running, wait_for)

MENU = ["Pick a color from the screen", "", "Paste color code", "Adjust primary color", "",
        "Copy primary color code", "Copy primary color as", "Copy scheme as",
        "Export scheme as...", "", "Show contrast", "Show color vision", "Show harmonies"]
SUBMENUS = {"Copy primary color as": ["rgb()", "hsl()", "hwb()", "lab()", "lch()", "oklab()",
                                      "oklch()", "color(display-p3)"],
            "Copy scheme as": ["Codes", "CSS custom properties", "JSON", "GIMP palette"]}


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def popup(item):
    """The popup menu below a menu item, or None."""
    if item is None:
        return None
    for child in children(item):
        if child is not None and child.get_role() == Atspi.Role.POPUP_MENU:
            return child
    return None


def item_named(menu, name):
    return next((c for c in children(menu) if c is not None and c.get_name() == name), None)


def captions(menu):
    return [child.get_name() for child in children(menu) if child is not None]


def tool_cells(scheme, code):
    """huevora-scheme --contrast: per row its code, then six ratios, each
    followed by its mark if it has one."""
    out = subprocess.run([scheme, "--contrast", "--color=never", code], capture_output=True,
                         text=True, timeout=30, check=True).stdout.split("\n")
    row_codes, cells = [], []
    for line in out[2:8]:
        words = line.split()
        row_codes.append(words[0])
        row = []
        for word in words[1:]:
            if word.startswith("A"):
                row[-1] += " " + word
            else:
                row.append(word)
        cells.append(row)
    return row_codes, cells


def table_names(table, rows=6):
    table.clear_cache()
    return [[Atspi.Table.get_accessible_at(table, i, j).get_name() for j in range(6)]
            for i in range(rows)]


VISIONS = [("Typical", None), ("Protanopia", "protanopia"), ("Deuteranopia", "deuteranopia"),
           ("Tritanopia", "tritanopia"), ("Achromatopsia", "achromatopsia")]


def vision_names(scheme, code, severity):
    """What the colour-vision window's cells say, from huevora-scheme."""
    def row(option):
        arguments = [scheme]
        if option:
            arguments.append("--vision=" + option)
            if severity != 100 and option != "achromatopsia":
                arguments.append("--severity=%d" % severity)
        out = subprocess.run(arguments + [code], capture_output=True, text=True, timeout=30,
                             check=True).stdout
        return out.split()
    typical = row(None)
    names = []
    for caption, option in VISIONS:
        if severity != 100 and option in ("protanopia", "deuteranopia", "tritanopia"):
            caption = caption.replace("opia", "omaly") + " %d%%" % severity
        names.append(["%s: %s looks like %s" % (caption, typical[j], seen)
                      for j, seen in enumerate(row(option))])
    return names


def main():
    binary, scheme = sys.argv[1], sys.argv[2]
    with running(binary) as app:
        menu = wait_for("the Colors menu", lambda: popup(find(app, "Colors")))
        if captions(menu) != MENU:
            fail("Colors menu reads %r" % captions(menu))
        for name, expected in SUBMENUS.items():
            submenu = popup(item_named(menu, name))
            if submenu is None or captions(submenu) != expected:
                fail("%s reads %r" % (name, submenu and captions(submenu)))
        if not Atspi.Action.do_action(item_named(menu, "Show contrast"), 0):
            fail("Show contrast refused its action")

        table = wait_for("the contrast table", lambda: find(app, "Contrast"))
        if "Table" not in table.get_interfaces():
            fail("the contrast window offers no table")
        # The table follows a change made while it is open: swatch 5 of the
        # start row, brought in line, then promoted (white).
        run_action(find(app, "Swatch 5"), PROMOTE)
        run_action(find(app, "Swatch 5"), PROMOTE)
        row = ["#FFFFFF", "#B3B3B3", "#FFFFFF", "#B3B3B3", "#000000", "#FFFFFF"]
        expect_row(app, row)
        row_codes, cells = tool_cells(scheme, row[0])
        if row_codes != row:
            fail("the tool's row %r is not the window's %r" % (row_codes, row))
        expected = [["%s on %s: %s" % (row[i], row[j], cells[i][j]) for j in range(6)]
                    for i in range(6)]
        wait_for("the cells %r (last seen %r)" % (expected, table_names(table)),
                 lambda: table_names(table) == expected)

        # The colour-vision window, before and after a colour change and a
        # severity change.
        if not Atspi.Action.do_action(item_named(menu, "Show color vision"), 0):
            fail("Show color vision refused its action")
        vision = wait_for("the colour-vision table", lambda: find(app, "Color vision"))
        expected = vision_names(scheme, row[0], 100)
        wait_for("the vision cells %r (last seen %r)" % (expected, table_names(vision, 5)),
                 lambda: table_names(vision, 5) == expected)
        # A colour whose simulations differ, pasted through the menu item.
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"#C0FFEE",
                       timeout=10, check=True)
        wait_for("xclip to own the clipboard", lambda: subprocess.run(
            ["xclip", "-selection", "clipboard", "-o"], capture_output=True,
            timeout=10).stdout == b"#C0FFEE")
        if not Atspi.Action.do_action(item_named(menu, "Paste color code"), 0):
            fail("Paste color code refused its action")
        wait_for("the pasted colour", lambda: codes(app)[0] == "#C0FFEE")
        expected = vision_names(scheme, "#C0FFEE", 100)
        wait_for("the vision cells %r (last seen %r)" % (expected, table_names(vision, 5)),
                 lambda: table_names(vision, 5) == expected)
        severity = find(app, "Severity")
        if severity is None or "Value" not in severity.get_interfaces():
            fail("no Severity value over the bus")
        Atspi.Value.set_current_value(severity, 40.0)
        expected = vision_names(scheme, "#C0FFEE", 40)
        wait_for("the vision cells %r (last seen %r)" % (expected, table_names(vision, 5)),
                 lambda: table_names(vision, 5) == expected)
    print("PASS: the Colors menu, the contrast and colour-vision tables over the AT-SPI bus")


if __name__ == "__main__":
    main()
