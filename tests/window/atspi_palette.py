#!/usr/bin/python3
"""The Palette menu and window over the real AT-SPI bus, as a screen reader
meets them: start huevora on a data folder of its own holding a palette,
read the menu's captions, add the primary colour through the menu item's
action, open the palette window through "Show palette" and read each list's
entries ("#RRGGBB name", or the code alone); a step's colour arrives in the
recent list, and the file holds the added colour.

Usage: atspi_palette.py HUEVORA_BINARY
Run inside its own session bus (dbus-run-session) on an X display.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_actions import PROMOTE, Atspi, fail, find, run_action, running, wait_for  # noqa: E402
from atspi_colors import captions, children, item_named, popup  # noqa: E402

MENU = ["Add primary color to palette", "Show palette", "", "Import colors...",
        "Import colors from image...", "Export palette as...", "", "Sort palette",
        "Remove duplicates"]
HEADER = "GIMP Palette\nName: Huevora\n#\n"


def entries(app, name):
    """The accessible names of the entries of the list named `name`."""
    found = find(app, name)
    if found is None:
        return None
    return [child.get_name() for child in children(found)
            if child is not None and child.get_role() == Atspi.Role.LIST_ITEM]


def main():
    with tempfile.TemporaryDirectory() as home:
        os.environ["XDG_DATA_HOME"] = home
        os.makedirs(os.path.join(home, "huevora"))
        path = os.path.join(home, "huevora", "palette.gpl")
        with open(path, "w", encoding="utf-8") as file:
            file.write(HEADER + " 18  52  86\tink\n255 204   0\n")
        with running(sys.argv[1]) as app:
            menu = wait_for("the Palette menu", lambda: popup(find(app, "Palette")))
            if captions(menu) != MENU:
                fail("Palette menu reads %r" % captions(menu))
            # The start row brought in line, then white promoted: one step.
            run_action(find(app, "Swatch 5"), PROMOTE)
            run_action(find(app, "Swatch 5"), PROMOTE)
            if not Atspi.Action.do_action(item_named(menu, "Add primary color to palette"), 0):
                fail("Add primary color to palette refused its action")
            if not Atspi.Action.do_action(item_named(menu, "Show palette"), 0):
                fail("Show palette refused its action")
            saved = ["#123456 ink", "#FFCC00", "#FFFFFF white"]
            wait_for("the saved colors %r (last seen %r)" % (saved, entries(app, "Saved colors")),
                     lambda: entries(app, "Saved colors") == saved)
            wait_for("the recent colors (last seen %r)" % entries(app, "Recent colors"),
                     lambda: entries(app, "Recent colors") == ["#FFFFFF white"])

            def written():
                with open(path, encoding="utf-8") as file:
                    return file.read() == HEADER + " 18  52  86\tink\n255 204   0\n255 255 255\twhite\n"
            wait_for("the added colour in the file", written)
    print("PASS: the Palette menu and window over the AT-SPI bus")


if __name__ == "__main__":
    main()
