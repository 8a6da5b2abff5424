#!/usr/bin/python3
""""Import colors from image..." over the real AT-SPI bus, as a screen reader
meets it: start huevora on a data folder of its own holding a palette, run
the Palette menu's item, fill the file chooser's name field with an image
written here (three blocks of colour of known areas) and press its Open
button, set the box's "Colors" spin box, read its preview and press "Add to
palette"; the saved list then holds the blocks' colours, largest first,
named after their CSS colours, and so does the file.

Usage: atspi_imagepalette.py HUEVORA_BINARY
Run inside its own session bus (dbus-run-session) on an X display.
"""
import os
import struct
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_actions import Atspi, fail, find, find_where, running, wait_for  # noqa: E402
from atspi_colors import children, item_named, popup  # noqa: E402
from gi.repository import GLib  # noqa: E402

HEADER = "GIMP Palette\nName: Huevora\n#\n"


def png(width, rows):
    """An 8-bit RGB PNG of `rows` (lists of (r, g, b)), written by hand."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))
    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def entries(node):
    """The names of the list's items; None while the list is being refilled
    (an item gone between the count and the look at it): the callers look
    again."""
    try:
        return [child.get_name() for child in children(node)
                if child is not None and child.get_role() == Atspi.Role.LIST_ITEM]
    except GLib.Error:
        return None


def by_role(node, role, name=None):
    return find_where(node, lambda n: n.get_role() == role
                      and (name is None or n.get_name() == name))


def press(node, what):
    if node is None:
        fail("no " + what)
    if not Atspi.Action.do_action(node, 0):
        fail(what + " refused its action")


def start(node, what):
    """Runs the item's action where the item opens a modal dialog: the
    program answers the bus only once that dialog's own loop has ended, as a
    screen reader finds, so the answer is waited for two seconds only (not
    the fifteen a newly started program is given); the dialog shows that the
    action ran."""
    if node is None:
        fail("no " + what)
    Atspi.set_timeout(2000, 0)
    try:
        Atspi.Action.do_action(node, 0)
    except GLib.Error as error:
        if "Did not receive a reply" not in error.message:
            raise
    finally:
        Atspi.set_timeout(800, 15000)  # libatspi's own


def main():
    with tempfile.TemporaryDirectory() as home:
        os.environ["XDG_DATA_HOME"] = home
        os.makedirs(os.path.join(home, "huevora"))
        path = os.path.join(home, "huevora", "palette.gpl")
        with open(path, "w", encoding="utf-8") as file:
            file.write(HEADER + " 18  52  86\tink\n")
        # 20 x 10: 100 pixels of navy, 60 of gold, 40 of white.
        pixels = [(0, 0, 128)] * 100 + [(255, 215, 0)] * 60 + [(255, 255, 255)] * 40
        image = os.path.join(home, "three blocks.png")
        with open(image, "wb") as file:
            file.write(png(20, [pixels[y * 20:(y + 1) * 20] for y in range(10)]))

        with running(sys.argv[1]) as app:
            menu = wait_for("the Palette menu", lambda: popup(find(app, "Palette")))
            start(item_named(menu, "Import colors from image..."), "Import colors from image...")

            # Qt's own file chooser: its name field and its Open button.
            chooser = wait_for("the file chooser",
                               lambda: by_role(app, Atspi.Role.DIALOG))
            field = wait_for("the file name field",
                             lambda: find_where(chooser, lambda n: n.get_role() == Atspi.Role.TEXT
                                                and "EditableText" in n.get_interfaces()))
            if not Atspi.EditableText.set_text_contents(field, image):
                fail("the file name field refused the name")
            press(wait_for("the Open button",
                           lambda: by_role(chooser, Atspi.Role.PUSH_BUTTON, "Open")), "Open")

            box = wait_for("the image box", lambda: by_role(
                app, Atspi.Role.DIALOG, "Huevora - Import colors from image"))
            preview = wait_for("the preview", lambda: find(box, "Preview"))
            colours = ["#000080 navy", "#FFD700 gold", "#FFFFFF white"]
            wait_for("the preview %r (last seen %r)" % (colours, entries(preview)),
                     lambda: entries(preview) == colours)

            count = find(box, "Colors")
            if count is None or Atspi.Value.get_current_value(count) != 8:
                fail("the Colors spin box does not read 8")
            if (Atspi.Value.get_minimum_value(count), Atspi.Value.get_maximum_value(count)) != (2, 32):
                fail("the Colors spin box does not go from 2 to 32")
            if not Atspi.Value.set_current_value(count, 2):
                fail("the Colors spin box refused 2")
            wait_for("two colors in the preview (last seen %r)" % entries(preview),
                     lambda: len(entries(preview) or []) == 2)
            if not Atspi.Value.set_current_value(count, 3):
                fail("the Colors spin box refused 3")
            wait_for("the preview %r again (last seen %r)" % (colours, entries(preview)),
                     lambda: entries(preview) == colours)
            add = find(box, "Add to palette")
            wait_for("Add to palette enabled",
                     lambda: add.get_state_set().contains(Atspi.StateType.ENABLED))
            press(add, "Add to palette")

            def written():
                with open(path, encoding="utf-8") as file:
                    return file.read() == (HEADER + " 18  52  86\tink\n  0   0 128\tnavy\n"
                                           "255 215   0\tgold\n255 255 255\twhite\n")
            wait_for("the image's colours in the file", written)
    print("PASS: colours from an image over the AT-SPI bus")


if __name__ == "__main__":
    main()
