#!/usr/bin/python3
"""The Adjust window over the real AT-SPI bus, as a screen reader meets it:
start huevora, open the window through "Adjust primary color", read each
control by its group and name with its value and unit, set values through
the Value interface and read the primary colour back from the main window's
codes. The colours expected are worked out by hand (hsl() in fractions) and
by colorjs.io (tests/window/adjust_reference.mjs).

Usage: atspi_adjust.py HUEVORA_BINARY
Run inside its own session bus (dbus-run-session) on an X display.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_actions import Atspi, codes, fail, find, find_where, running, wait_for  # noqa: E402
from atspi_colors import item_named, popup  # noqa: E402


def control(app, name, role):
    found = find_where(app, lambda n: n.get_name() == name and n.get_role() == role)
    if found is None:
        fail("no %s named %r" % (role.value_nick, name))
    if "Value" not in found.get_interfaces():
        fail("%r offers no Value interface" % name)
    return found


def expect_primary(app, code):
    wait_for("the primary %s (last seen %s)" % (code, codes(app)[0]),
             lambda: codes(app)[0] == code)


def main():
    with running(sys.argv[1]) as app:
        menu = wait_for("the Colors menu", lambda: popup(find(app, "Colors")))
        if not Atspi.Action.do_action(item_named(menu, "Adjust primary color"), 0):
            fail("Adjust primary color refused its action")
        slider, spin = Atspi.Role.SLIDER, Atspi.Role.SPIN_BUTTON
        lightness = wait_for("the HSL lightness slider",
                             lambda: find_where(app, lambda n: n.get_name() == "HSL lightness"
                                                and n.get_role() == slider))
        # Black to start with; then hsl(0, 0%, 50%), 127.5 rounded to even,
        # and hsl(0, 100%, 50%).
        Atspi.Value.set_current_value(lightness, 50.0)
        expect_primary(app, "#808080")
        Atspi.Value.set_current_value(control(app, "HSL saturation", spin), 100.0)
        expect_primary(app, "#FF0000")

        # Red as OKLCH shows it: 62.80 % 0.2577 29.23, to the controls' places,
        # each with its unit.
        for name, role, text in [("OKLCH lightness", slider, "62.8 %"),
                                 ("OKLCH chroma", slider, "0.258"),
                                 ("OKLCH chroma", spin, "0.258"),
                                 ("OKLCH hue", spin, "29.2\u00b0"),
                                 ("HSL hue", slider, "0\u00b0"),
                                 ("HSL saturation", spin, "100.0 %")]:
            node = control(app, name, role)
            wait_for("%s %s described as %r (last %r)" % (name, role.value_nick, text,
                                                          node.get_description()),
                     lambda: node.clear_cache() or node.get_description() == text)

        # Another hue at red's lightness and chroma lies outside sRGB: the
        # gamut mapping brings it in as colorjs.io does.
        hue = control(app, "OKLCH hue", slider)
        Atspi.Value.set_current_value(hue, 142.5)
        expect_primary(app, "#00A800")
        if abs(Atspi.Value.get_current_value(hue) - 142.5) > 1e-9:
            fail("OKLCH hue reads %r" % Atspi.Value.get_current_value(hue))
        plane = find(app, "OKLCH plane")
        if plane is None:
            fail("no OKLCH plane")
        wait_for("the plane's description (last %r)" % plane.get_description(),
                 lambda: plane.clear_cache() or
                 plane.get_description() == "Lightness 62.8 %, chroma 0.258")
    print("PASS: the Adjust window's controls read and set over the AT-SPI bus")


if __name__ == "__main__":
    main()
