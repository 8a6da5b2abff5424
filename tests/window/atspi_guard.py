#!/usr/bin/python3
"""Commands refused during a pick, as a screen reader sees them: start
huevora, start an X11 pick through the Colors menu's accessible action, and
read every item of the File, Colors, Palette and About menus (submenus included),
with their menus closed and then opened: each command but Exit reports
itself not enabled. Esc ends the pick and every item is enabled again.

Usage: atspi_guard.py HUEVORA_BINARY
Run inside its own session bus (dbus-run-session) on an X display.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_actions import Atspi, fail, find, running, wait_for  # noqa: E402
from atspi_colors import children, popup  # noqa: E402

MENUS = ["File", "Colors", "Palette", "About"]
ALWAYS = {"Exit"}


def items(menu):
    """Every item below `menu`, submenu items included, but separators."""
    found = []
    for child in children(menu):
        if child is None or not child.get_name():
            continue
        found.append(child)
        sub = popup(child)
        if sub is not None:
            found.extend(items(sub))
    return found


def enabled(node):
    node.clear_cache()
    return node.get_state_set().contains(Atspi.StateType.ENABLED)


def states(app):
    """{caption: enabled} for every item of every menu."""
    seen = {}
    for title in MENUS:
        menu = popup(find(app, title))
        if menu is None:
            fail("no %s menu" % title)
        for item in items(menu):
            seen[item.get_name()] = enabled(item)
    return seen


def expect(app, picking, how):
    def right():
        seen = states(app)
        wrong = [name for name, on in seen.items() if on != (name in ALWAYS or not picking)]
        return (len(seen) > 10 and not wrong) or None
    wait_for("every command %s %s (last seen %r)" % (
        "disabled" if picking else "enabled", how, states(app)), right)


def title(app):
    for i in range(app.get_child_count()):
        window = app.get_child_at_index(i)
        if window is not None and window.get_name().startswith("Huevora"):
            return window.get_name()
    return None


def wait_for_title(app, expected, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if title(app) == expected:
            return True
        time.sleep(0.1)
    return False


def main():
    with running(sys.argv[1]) as app:
        colors = wait_for("the Colors menu", lambda: popup(find(app, "Colors")))
        expect(app, False, "before the pick")
        pick = next(c for c in children(colors) if c.get_name() == "Pick a color from the screen")
        if not Atspi.Action.do_action(pick, 0):
            fail("Pick a color from the screen refused its action")
        wait_for("the pick's caption", lambda: title(app) ==
                 "Huevora - Pick a desktop color and click on it...")
        expect(app, True, "during the pick, menus closed")
        # A screen reader opens each menu by its title: the titles stay
        # openable, their items stay disabled.
        for name in MENUS:
            menu_title = find(app, name)
            if not enabled(menu_title):
                fail("the %s menu's title is not enabled during the pick" % name)
            Atspi.Action.do_action(menu_title, 0)
            expect(app, True, "during the pick, %s opened" % name)
            subprocess.run(["xdotool", "key", "Escape"], timeout=10, check=True)
        # Esc ends the pick. An Esc that closes a menu leaves the menu bar
        # taking keys until one more Esc: press until the pick has ended.
        for _ in range(5):
            subprocess.run(["xdotool", "key", "Escape"], timeout=10, check=True)
            if wait_for_title(app, "Huevora", 2.0):
                break
        wait_for("the pick to end", lambda: title(app) == "Huevora")
        expect(app, False, "after Esc")
    print("PASS: every command but Exit disabled during a pick over the AT-SPI bus")


if __name__ == "__main__":
    main()
