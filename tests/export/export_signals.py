#!/usr/bin/python3
"""The real program's "Export colors to HTML file" when the write meets a
file-size limit (the kernel's SIGXFSZ) or a named pipe whose reader opens
and closes at once (SIGPIPE): the window says "Stream write error." (or,
for a pipe nobody reads at that moment, that it cannot create the file) and
goes on, where either signal used to end it without a word. The menu, the
save dialog and the error box are worked over the AT-SPI bus, as a user's
assistive tool works them.

Usage: export_signals.py HUEVORA_BINARY [fileSizeLimit|pipeReaderThatGoes]...
Run inside its own session bus (dbus-run-session) on an X display.
"""
import os
import resource
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window"))
from atspi_actions import (  # noqa: E402
    application, fail, find, find_where, run_action, wait_for)
from gi.repository import Atspi, GLib  # noqa: E402

WRITE_ERROR = "Stream write error."


def act_later(pid, name):
    """Presses the control named `name` from a process of its own: the
    press returns only when the modal dialog or box it opens is closed."""
    return subprocess.Popen([
        "/usr/bin/python3", os.path.abspath(__file__), "--press", str(pid), name])


def check_running(window):
    if window.poll() is not None:
        code = window.returncode
        fail("huevora ended " + ("by signal %d" % -code if code < 0 else "with status %d" % code))


def shown_box(app, texts):
    label = find_where(app, lambda n: n.get_role() == Atspi.Role.LABEL
                       and n.get_name() in texts)
    return None if label is None else label.get_name()


def outcome(window, app, texts):
    """The text of the error box once it shows one of `texts`, or None when
    the program ended without one. The file is written off the window's
    thread, so a closed dialog says nothing about the write: the box, or
    the end of the program (which finishes every write and tells its
    error before it goes), is what says the export has ended."""
    def seen():
        if window.poll() is not None:
            return "ended"
        return shown_box(app, texts)
    shown = wait_for("an error box saying one of %r, or the end" % (texts,), seen)
    return None if shown == "ended" else shown


def export(window, app, path, replacing):
    """Exports to `path` through the menu and the save dialog; returns the
    press of Save (or of the confirmation's Yes), pending until the error
    box, if any, is closed."""
    presses = [act_later(window.pid, "Export colors to HTML file")]
    name = wait_for("the save dialog's file name", lambda: find_where(
        app, lambda n: n.get_role() == Atspi.Role.TEXT and n.get_name() == "File name:"))
    Atspi.EditableText.set_text_contents(name, path)
    presses.append(act_later(window.pid, "Save"))
    if replacing:
        wait_for("the question whether to replace the file", lambda: find(app, "Yes"))
        presses.append(act_later(window.pid, "Yes"))
    return presses


def close_box(window, app, presses):
    run_action(wait_for("the box's OK", lambda: find(app, "OK")), "Press")
    for press in presses:
        press.wait(30)
    check_running(window)


def start(binary, folder, limit=None):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")

    def limited():
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    window = subprocess.Popen([binary], env=env, cwd=folder, preexec_fn=limited)
    return window, wait_for("huevora on the accessibility bus", lambda: application(window.pid))


def stop(window):
    window.terminate()
    try:
        window.wait(10)
    except subprocess.TimeoutExpired:
        window.kill()


def file_size_limit(binary):
    with tempfile.TemporaryDirectory() as folder:
        window, app = start(binary, folder, limit=100)
        try:
            path = os.path.join(folder, "colors.html")
            presses = export(window, app, path, replacing=False)
            if outcome(window, app, [WRITE_ERROR]) != WRITE_ERROR:
                fail("the export over a file-size limit reported no error")
            close_box(window, app, presses)
            # Neither a cut page nor a temporary file is left.
            if os.listdir(folder):
                fail("left in the folder: %r" % os.listdir(folder))
        finally:
            stop(window)
    print("PASS: a file-size limit is a write error")


def pipe_reader_that_goes(binary):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "colors.html")
        os.mkfifo(path)
        done = threading.Event()

        def open_and_close():
            while not done.is_set():
                os.close(os.open(path, os.O_RDONLY | os.O_NONBLOCK))

        reader = threading.Thread(target=open_and_close)
        reader.start()
        try:
            texts = [WRITE_ERROR, "Cannot create file %s." % path]
            seen = []
            # Each export meets the reader at some point of its open and
            # close; until a write has met a reader gone, or for long enough.
            # Each export is followed by Exit, which ends the program once
            # the write has ended and been told: the box, or the end of the
            # program without one, is the export's outcome.
            while WRITE_ERROR not in seen and len(seen) < 20:
                window, app = start(binary, folder)
                try:
                    presses = export(window, app, path, replacing=True)
                    for press in presses:
                        press.wait(30)
                    check_running(window)
                    presses.append(act_later(window.pid, "Exit"))
                    seen.append(outcome(window, app, texts))
                    if seen[-1] is not None:
                        # Exit may have come while the box was up, and then
                        # the box goes with the program.
                        ok = wait_for("the box's OK, or the end", lambda: "ended"
                                      if window.poll() is not None else find(app, "OK"))
                        if ok != "ended":
                            try:
                                run_action(ok, "Press")
                            except GLib.Error:
                                pass
                    for press in presses:
                        press.wait(30)
                    window.wait(30)
                    if window.returncode != 0:
                        fail("huevora ended with status %d" % window.returncode)
                finally:
                    stop(window)
            print("seen: %r" % seen)
        finally:
            done.set()
            reader.join()
    print("PASS: a pipe whose reader goes is a write error")


def main():
    if sys.argv[1] == "--press":
        app = application(int(sys.argv[2]))
        try:
            run_action(wait_for(sys.argv[3], lambda: find(app, sys.argv[3])), "Press")
        except GLib.Error as error:
            # The program may end while the press is pending: the test
            # itself reports that.
            print("press of %s: %s" % (sys.argv[3], error.message), file=sys.stderr)
        return
    cases = {"fileSizeLimit": file_size_limit, "pipeReaderThatGoes": pipe_reader_that_goes}
    for name in sys.argv[2:] or cases:
        cases[name](sys.argv[1])


if __name__ == "__main__":
    main()
