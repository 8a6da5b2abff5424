#!/usr/bin/python3
"""The palette file under real Huevora processes on one XDG_DATA_HOME:

1. two windows add colours in turn as fast as xdotool types (a promote key,
   then Ctrl+D): afterwards the file holds every colour each of them added;
2. a window adding colours is killed with SIGKILL at a random moment, many
   times over: the file is always a whole GIMP palette that still holds
   every colour it held before, in order.

The colours each window adds are worked out with huevora-scheme: promoting
swatch k of colour c gives the k-th colour of c's scheme.

Usage: palette_processes.py HUEVORA HUEVORA_SCHEME
Run on an X display of its own.
"""
import collections
import os
import random
import re
import subprocess
import sys
import tempfile
import time

HUEVORA, SCHEME = sys.argv[1], sys.argv[2]
ROUNDS = 15
KILLS = 20
LINE = re.compile(r"^ *(\d{1,3}) +(\d{1,3}) +(\d{1,3})(?:\t(.*))?$")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def read_palette(path):
    """The codes of a palette exactly as Huevora writes it, or a failure."""
    with open(path, "rb") as file:
        data = file.read()
    text = data.decode("utf-8")
    lines = text.split("\n")
    if lines[:3] != ["GIMP Palette", "Name: Huevora", "#"] or lines[-1] != "":
        fail("not a whole palette: %r" % data[:200])
    codes = []
    for line in lines[3:-1]:
        match = LINE.match(line)
        if not match:
            fail("bad line %r in %r" % (line, data[:400]))
        codes.append("#%02X%02X%02X" % tuple(int(match.group(k)) for k in (1, 2, 3)))
    return codes


def scheme(code):
    out = subprocess.run([SCHEME, code], check=True, capture_output=True, text=True).stdout
    return out.split()


def chain(start, swatch, count):
    """The primaries after each of `count` promotions of `swatch` (1-6)."""
    colours, code = [], start
    for _ in range(count):
        code = scheme(code)[swatch - 1]
        colours.append(code)
    return colours


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, capture_output=True, timeout=60)


def start(home):
    environment = dict(os.environ, XDG_DATA_HOME=home, QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen([HUEVORA], env=environment)
    out = subprocess.run(["xdotool", "search", "--all", "--sync", "--onlyvisible", "--pid",
                          str(process.pid), "--name", "^Huevora$"],
                         check=True, capture_output=True, text=True, timeout=30).stdout
    return process, out.split()[0]


def set_clipboard(code):
    subprocess.run(["xclip", "-selection", "clipboard"], input=code.encode(), check=True)
    time.sleep(0.3)  # xclip serves it from a process of its own


def paste(window, code):
    set_clipboard(code)
    # Qt takes the focus change from its event queue: give it a moment, or
    # the key lands in the window that had the focus.
    # Qt takes the focus change from its event queue: give it a moment, or
    # the key lands in the window that had the focus.
    xdotool("windowfocus", "--sync", window, "sleep", "0.2", "key", "ctrl+v")
    time.sleep(0.5)  # the paste is read from the clipboard asynchronously
    time.sleep(0.5)  # the paste is read from the clipboard asynchronously


def wait_for(what, probe, timeout=20.0):
    deadline = time.monotonic() + timeout
    while not probe():
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
        time.sleep(0.1)


def two_windows(home, path):
    first, first_window = start(home)
    second, second_window = start(home)
    paste(first_window, "#123456")
    paste(second_window, "#A0522D")
    typed = []
    for _ in range(ROUNDS):
        typed += ["windowfocus", "--sync", first_window, "sleep", "0.1",
                  "key", "--delay", "20", "2", "ctrl+d",
                  "windowfocus", "--sync", second_window, "sleep", "0.1",
                  "key", "--delay", "20", "4", "ctrl+d"]
    xdotool(*typed)
    wanted = collections.Counter(chain("#123456", 2, ROUNDS) + chain("#A0522D", 4, ROUNDS))

    def complete():
        return os.path.exists(path) and collections.Counter(read_palette(path)) == wanted
    wait_for("every colour of both windows in the file (last %r)" %
             (read_palette(path) if os.path.exists(path) else None), complete)
    for process in (first, second):
        process.kill()
        process.wait()


def kills(home, path):
    before = read_palette(path)
    for round_ in range(KILLS):
        process, window = start(home)
        paste(window, random.choice(["#336699", "#FF8800", "#0A0B0C"]))
        typist = subprocess.Popen(["xdotool", "windowfocus", "--sync", window, "sleep", "0.2", "key",
                                   "--delay", "15"] + ["2", "ctrl+d"] * 60)
        time.sleep(random.uniform(0.2, 1.5))
        process.kill()
        process.wait()
        typist.kill()
        typist.wait()
        after = read_palette(path)
        if after[:len(before)] != before:
            fail("round %d lost colours: %d before, now %r" % (round_, len(before), after))
        before = after
    leftovers = [name for name in os.listdir(os.path.dirname(path))
                 if name not in ("palette.gpl", "recent.gpl") and not name.endswith(".lock")]
    # A temporary file of a killed write is cleared by the next write; at
    # most the last kill's may be left.
    if len(leftovers) > 2:
        fail("temporary files left behind: %r" % leftovers)


def main():
    with tempfile.TemporaryDirectory() as home:
        path = os.path.join(home, "huevora", "palette.gpl")
        two_windows(home, path)
        kills(home, path)
    print("palette files kept under two windows and %d kills" % KILLS)


main()
