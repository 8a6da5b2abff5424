#!/usr/bin/python3
"""The harmonies window over the real AT-SPI bus, as a screen reader meets
it: start huevora on a data folder of its own, paste a colour, open "Show
harmonies" through its menu item's action and read every row's label and
cells ("Triadic 2: #RRGGBB, near name"), which must be what huevora-scheme
--harmony prints with --names; choose the HSL wheel with real keys; run a
cell's actions ("Copy color code" to the real clipboard, "Make primary
color" and its undo through the Edit menu), a row label's "Add row to
palette" (the file holds the row), and the blend field with a good colour
and a bad one.

Usage: atspi_harmonies.py HUEVORA_BINARY HUEVORA_SCHEME_BINARY
Run inside its own session bus (dbus-run-session) on an X display.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_actions import (Atspi, clipboard, codes, fail, find, find_where,  # noqa: E402
                           run_action, running, wait_for)
from atspi_colors import item_named, popup  # noqa: E402

ROWS = [("Complementary", "complementary"), ("Split complementary", "split"),
        ("Analogous", "analogous"), ("Triadic", "triadic"), ("Square", "square"),
        ("Rectangle", "rectangle"), ("Tints", "tints"), ("Shades", "shades"),
        ("Tones", "tones")]


def tool_row(scheme, code, options):
    """The row's codes and names, as huevora-scheme -f json --names prints them."""
    out = subprocess.run([scheme, "-f", "json", "--names"] + options + [code],
                         capture_output=True, text=True, timeout=30, check=True).stdout
    row = json.loads(out)
    return list(zip(row["colors"], row["names"]))


def expected_names(name, row):
    return ["%s %d: %s, %s" % (name, k + 1, colour, colour_name)
            for k, (colour, colour_name) in enumerate(row)]


def cell_names(app, name, count):
    """The accessible names of the first `count` cells of row `name`, or None."""
    names = []
    for k in range(count):
        prefix = "%s %d: " % (name, k + 1)
        cell = find_where(app, lambda n, p=prefix: (n.get_name() or "").startswith(p))
        if cell is None:
            return None
        cell.clear_cache()
        names.append(cell.get_name())
    return names


def expect_rows(app, scheme, code, wheel):
    for name, word in ROWS:
        options = ["--harmony=" + word]
        if word not in ("tints", "shades", "tones"):
            options.append("--wheel=" + wheel)
        expected = expected_names(name, tool_row(scheme, code, options))
        wait_for("row %s %r (last seen %r)" % (name, expected,
                                              cell_names(app, name, len(expected))),
                 lambda n=name, e=expected: cell_names(app, n, len(e)) == e)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "40"] + list(keys), timeout=30, check=True)


def focus_window(title):
    """The X keyboard focus on the window titled `title`, as a click on it
    gives it (the private display runs no window manager to do it)."""
    subprocess.run(["xdotool", "search", "--sync", "--name", "^%s$" % title, "windowfocus",
                    "--sync"], timeout=30, check=True)


def control(app, name, role):
    """The control named `name` in `role` (not its caption)."""
    return wait_for("the control " + name, lambda: find_where(
        app, lambda n: n.get_name() == name and n.get_role() == role))


def focus(node):
    if not Atspi.Component.grab_focus(node):
        fail("%s would not take the focus" % node.get_name())
    wait_for("the focus on " + node.get_name(),
             lambda: node.get_state_set().contains(Atspi.StateType.FOCUSED))


def paste(app, menu, code):
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=code.encode(),
                   timeout=10, check=True)
    wait_for("xclip to own the clipboard", lambda: clipboard() == code.encode())
    if not Atspi.Action.do_action(item_named(menu, "Paste color code"), 0):
        fail("Paste color code refused its action")
    wait_for("the pasted colour", lambda: codes(app)[0] == code)


def main():
    binary, scheme = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as home:
        os.environ["XDG_DATA_HOME"] = home
        path = os.path.join(home, "huevora", "palette.gpl")
        with running(binary) as app:
            menu = wait_for("the Colors menu", lambda: popup(find(app, "Colors")))
            paste(app, menu, "#336699")
            if not Atspi.Action.do_action(item_named(menu, "Show harmonies"), 0):
                fail("Show harmonies refused its action")
            window = app
            wait_for("the harmonies window", lambda: cell_names(app, "Complementary", 1))
            for name, _ in ROWS:
                label = wait_for("the row label " + name, lambda n=name: find_where(
                    window, lambda x: x.get_name() == n and x.get_role() == Atspi.Role.PUSH_BUTTON))
                names = [Atspi.Action.get_action_name(label, i)
                         for i in range(Atspi.Action.get_n_actions(label))]
                if "Add row to palette" not in names:
                    fail("%s offers %r" % (name, names))
            expect_rows(app, scheme, "#336699", "oklch")
            # It follows the primary.
            paste(app, menu, "#FF8800")
            expect_rows(app, scheme, "#FF8800", "oklch")

            # The HSL wheel, chosen with real keys.
            focus_window("Huevora - Harmonies")
            # The window's first control takes the keyboard with the window.
            # A combo box is read by its current choice, its caption beside it.
            wheel = control(app, "OKLCH", Atspi.Role.COMBO_BOX)
            wait_for("the focus on the wheel",
                     lambda: wheel.get_state_set().contains(Atspi.StateType.FOCUSED))
            key("Down")
            expect_rows(app, scheme, "#FF8800", "hsl")

            # Triadic on the HSL wheel of #FF8800: its second colour copied,
            # then made the primary colour, then taken back.
            triadic = tool_row(scheme, "#FF8800", ["--harmony=triadic", "--wheel=hsl"])
            second = find(app, expected_names("Triadic", triadic)[1])
            subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"previous",
                           timeout=10, check=True)
            wait_for("xclip to own the clipboard", lambda: clipboard() == b"previous")
            run_action(second, "Copy color code")
            wait_for(triadic[1][0] + " on the clipboard",
                     lambda: clipboard() == triadic[1][0].encode())
            if codes(app)[0] != "#FF8800":
                fail("a copy changed the primary colour")
            run_action(second, "Make primary color")
            wait_for("the harmony colour as the primary", lambda: codes(app)[0] == triadic[1][0])
            edit = popup(find(app, "Edit"))
            undo = wait_for("Undo harmony color", lambda: item_named(edit, "Undo harmony color"))
            if not Atspi.Action.do_action(undo, 0):
                fail("Undo harmony color refused its action")
            wait_for("the primary back", lambda: codes(app)[0] == "#FF8800")

            # The row to the palette, named as CSS names its colours.
            label = find_where(window, lambda x: x.get_name() == "Triadic"
                               and x.get_role() == Atspi.Role.PUSH_BUTTON)
            run_action(label, "Add row to palette")
            names = [n for _, n in triadic]
            expected = "GIMP Palette\nName: Huevora\n#\n" + "".join(
                "%3d %3d %3d\t%s\n" % (int(c[1:3], 16), int(c[3:5], 16), int(c[5:7], 16),
                                       n.replace("near ", ""))
                for (c, _), n in zip(triadic, names))

            def written():
                try:
                    with open(path, encoding="utf-8") as file:
                        return file.read() == expected
                except FileNotFoundError:
                    return False
            wait_for("the row in the palette file", written)

            # The blend field: a good colour gives the row, a bad one is
            # reported and leaves it.
            field = control(app, "Blend with", Atspi.Role.TEXT)
            focus(field)
            subprocess.run(["xdotool", "type", "--delay", "40", "#0000FF"], timeout=30, check=True)
            key("Return")
            blend = expected_names("Blend", tool_row(scheme, "#FF8800", ["--blend=#0000FF"]))
            wait_for("the blend row %r" % blend,
                     lambda: cell_names(app, "Blend", 5) == blend)
            focus(field)
            key("ctrl+a")
            subprocess.run(["xdotool", "type", "--delay", "40", "#GG0000"], timeout=30, check=True)
            key("Return")
            message = wait_for("the error box", lambda: find(
                app, "'$GG' is not a valid integer value."))
            ok = wait_for("its OK button", lambda: find_where(
                app, lambda x: x.get_name() == "OK" and x.get_role() == Atspi.Role.PUSH_BUTTON))
            del message
            run_action(ok, "Press")
            wait_for("the box gone", lambda: find(app, "'$GG' is not a valid integer value.") is None)
            if cell_names(app, "Blend", 5) != blend:
                fail("a bad colour changed the blend row")
    print("PASS: the harmonies window over the AT-SPI bus")


if __name__ == "__main__":
    main()
