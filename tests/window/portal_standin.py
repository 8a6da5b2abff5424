#!/usr/bin/python3
"""A stand-in for the desktop portal's colour picker on a private session
bus: owns org.freedesktop.portal.Desktop and answers Screenshot.PickColor
the way its first argument says. Each call it receives is written to
standard output ("Get", "PickColor", "Close PATH"), one a line, so the test
can tell what the window asked for.

Usage: portal_standin.py ANSWER [RED GREEN BLUE]

ANSWER:
  color       response 0 with `color` (RED, GREEN, BLUE), sent at once,
              before the reply to the call
  late        the same, sent after the reply
  otherpath   the same, on a request path of the stand-in's choosing, sent
              before the reply that names it
  otherlate   the same, sent after the reply
  cancel      response 1 (the user cancelled)
  failed      response 2
  nocolor     response 0 without `color`
  wrongtype   response 0 with `color` a string
  wrongsig    a Response signal of the wrong signature
  silent      no response at all
  quit        the stand-in leaves the bus after replying
  version1    Screenshot version 1, which has no PickColor
  nomethod    version 2, but PickColor is unknown
  elsewhere   response 0 with the colour on a path the reply never names, so
              the pick stays pending
  flood       before its reply, 200 responses on paths the reply never
              names, then the answer on one the reply will name, newest; the
              reply waits for a call of Release (the test's own interface,
              on the portal's path), and each call of Sync ("Sync" is logged)
              answers once all that was sent before it has gone
  losebus     replies, then ends the session bus itself (its daemon), so
              that no answer can ever come
"""
import os
import signal
import sys
import time

import dbus
import dbus.lowlevel
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

BUS_NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SCREENSHOT = "org.freedesktop.portal.Screenshot"
REQUEST = "org.freedesktop.portal.Request"
# The test's handle on the stand-in itself.
CONTROL = "org.huevora.test.PortalStandIn"
FLOOD = 200


def say(line):
    print(line, flush=True)


class Request(dbus.service.Object):
    @dbus.service.method(REQUEST, in_signature="", out_signature="")
    def Close(self):
        say("Close " + self.__dbus_object_path__)

    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class Portal(dbus.service.Object):
    def __init__(self, bus, answer, colour, loop):
        super().__init__(bus, PATH)
        self.bus = bus
        self.answer = answer
        self.colour = colour
        self.loop = loop
        self.release = None

    @dbus.service.method(CONTROL, in_signature="", out_signature="")
    def Sync(self):
        say("Sync")

    @dbus.service.method(CONTROL, in_signature="", out_signature="")
    def Release(self):
        if self.release:
            self.release()
            self.release = None

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        say("Get")
        if interface != SCREENSHOT or name != "version":
            raise dbus.exceptions.DBusException(
                "no such property", name="org.freedesktop.DBus.Error.UnknownProperty")
        return dbus.UInt32(1 if self.answer == "version1" else 2)

    @dbus.service.method(SCREENSHOT, in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender", async_callbacks=("reply", "error"))
    def PickColor(self, parent_window, options, sender=None, reply=None, error=None):
        say("PickColor")
        if self.answer == "nomethod":
            error(dbus.exceptions.DBusException(
                "no PickColor here", name="org.freedesktop.DBus.Error.UnknownMethod"))
            return
        token = str(options["handle_token"])
        if self.answer in ("otherpath", "otherlate", "flood"):
            token = "standin_chose_this"
        base = "%s/request/%s/" % (PATH, sender[1:].replace(".", "_"))
        path = base + token
        request = Request(self.bus, path)
        if self.answer in ("color", "otherpath"):
            self.respond(request)
        elif self.answer == "quit":
            GLib.idle_add(self.loop.quit)
        elif self.answer == "elsewhere":
            self.respond(Request(self.bus, base + "standin_never_names_" + token))
        elif self.answer == "flood":
            for k in range(FLOOD):
                self.respond(Request(self.bus, base + "standin_flood_%d" % k), (0.0, 0.0, 0.0))
            self.respond(request)
            say("flooded")
            self.release = lambda: reply(dbus.ObjectPath(path))
            return
        elif self.answer == "losebus":
            GLib.idle_add(self.lose_bus)
        elif self.answer != "silent":
            GLib.idle_add(self.respond, request)
        reply(dbus.ObjectPath(path))

    def lose_bus(self):
        daemon = self.bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                        "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                        "s", ["org.freedesktop.DBus"])
        say("losing the bus")
        os.kill(int(daemon), signal.SIGTERM)
        # Gone only after the bus: leaving first would tell the program that
        # the portal quit, not that its bus was lost. Then at once: tidying
        # up would only talk to a bus that is gone.
        while os.path.exists("/proc/%d" % daemon):
            time.sleep(0.01)
        os._exit(0)

    def respond(self, request, colour=None):
        if self.answer == "wrongsig":
            # Sent under the name Response, with another signature.
            message = dbus.lowlevel.SignalMessage(request.__dbus_object_path__, REQUEST,
                                                  "Response")
            message.append(dbus.UInt32(0), "red", signature="us")
            self.bus.send_message(message)
            return False
        response, results = {
            "cancel": (1, {}),
            "failed": (2, {}),
            "nocolor": (0, {}),
            "wrongtype": (0, {"color": dbus.String("red")}),
        }.get(self.answer, (0, {"color": dbus.Struct(colour or self.colour, signature="ddd")}))
        request.Response(dbus.UInt32(response), dbus.Dictionary(results, signature="sv"))
        return False


def main():
    answer = sys.argv[1]
    colour = tuple(float(v) for v in sys.argv[2:5]) if len(sys.argv) >= 5 else (0.0, 0.0, 0.0)
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    loop = GLib.MainLoop()
    portal = Portal(bus, answer, colour, loop)  # noqa: F841 (exported while it lives)
    name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)  # noqa: F841
    say("ready")
    loop.run()


if __name__ == "__main__":
    main()
