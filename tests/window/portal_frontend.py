#!/usr/bin/python3
"""The pick command against the real desktop portal: xdg-desktop-portal's
front end, with a python3-dbusmock colour picker as its Screenshot back end,
found through a portals file in a folder of this run's own.

The mock picker answers (1, 0.5, 0) to the first pick and "cancelled" to
the second; the Qt test's realPortal case checks what the window makes of
them, and this script that both picks reached the back end.

Usage: portal_frontend.py FRONT_END TEST_BINARY
Run inside a private session bus (dbus-run-session).
"""
import os
import subprocess
import sys
import tempfile
import time

import dbus

BACKEND = "org.freedesktop.impl.portal.HuevoraTest"
DESKTOP = "huevora-test"
PATH = "/org/freedesktop/portal/desktop"
MOCK = "org.freedesktop.DBus.Mock"

PICK = """
self.picks = getattr(self, 'picks', 0) + 1
if self.picks == 1:
    ret = (dbus.UInt32(0),
           {'color': dbus.Struct((1.0, 0.5, 0.0), signature='ddd', variant_level=1)})
else:
    ret = (dbus.UInt32(1), {})
"""


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for_name(bus, name, process, timeout=20.0):
    deadline = time.monotonic() + timeout
    while not bus.name_has_owner(name):
        if process.poll() is not None:
            fail("%s ended with status %d" % (name, process.returncode))
        if time.monotonic() > deadline:
            fail("timed out waiting for " + name)
        time.sleep(0.05)


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()


def main():
    front_end, test_binary = sys.argv[1], sys.argv[2]
    bus = dbus.SessionBus()
    with tempfile.TemporaryDirectory(prefix="huevora-portal.") as data:
        portals = os.path.join(data, "xdg-desktop-portal", "portals")
        os.makedirs(portals)
        with open(os.path.join(portals, DESKTOP + ".portal"), "w") as f:
            f.write("[portal]\nDBusName=%s\nInterfaces=org.freedesktop.impl.portal.Screenshot;"
                    "org.freedesktop.impl.portal.Access;\nUseIn=%s\n" % (BACKEND, DESKTOP))
        # Debian 12's front end reads XDG_DESKTOP_PORTAL_DIR; later ones
        # look through XDG_DATA_DIRS.
        env = dict(os.environ, XDG_DESKTOP_PORTAL_DIR=portals, XDG_DATA_DIRS=data,
                   XDG_CURRENT_DESKTOP=DESKTOP)

        backend = subprocess.Popen([sys.executable, "-m", "dbusmock", "--session", BACKEND, PATH,
                                    "org.freedesktop.impl.portal.Screenshot"])
        started = [backend]
        try:
            wait_for_name(bus, BACKEND, backend)
            mock = dbus.Interface(bus.get_object(BACKEND, PATH), MOCK)
            mock.AddProperty("org.freedesktop.impl.portal.Screenshot", "version",
                             dbus.UInt32(2))
            mock.AddMethod("org.freedesktop.impl.portal.Screenshot", "PickColor", "ossa{sv}",
                           "ua{sv}", PICK)
            # The front end offers Screenshot only with an access dialog
            # beside it; the user allows whatever it asks.
            mock.AddMethod("org.freedesktop.impl.portal.Access", "AccessDialog", "osssssa{sv}",
                           "ua{sv}", "ret = (dbus.UInt32(0), {})")

            portal = subprocess.Popen([front_end, "--replace"], env=env)
            started.append(portal)
            wait_for_name(bus, "org.freedesktop.portal.Desktop", portal)

            test_env = dict(os.environ, HUEVORA_REAL_PORTAL="1", QT_QPA_PLATFORM="offscreen",
                            XDG_SESSION_TYPE="wayland")
            status = subprocess.run([test_binary, "realPortal"], env=test_env,
                                    timeout=120).returncode
            if status != 0:
                fail("the window's test failed")
            picks = [call for call in mock.GetCalls() if call[1] == "PickColor"]
            if len(picks) != 2:
                fail("the back end saw %d picks, not 2" % len(picks))
            print("PASS: a pick and a cancel through xdg-desktop-portal")
        finally:
            for process in reversed(started):
                stop(process)


if __name__ == "__main__":
    main()
