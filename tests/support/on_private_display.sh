#!/bin/sh
# Runs a command on an X display of its own: a private Xvfb, started here and
# stopped when the command ends. Usage: on_private_display.sh COMMAND [ARG...]
# The screen is 1280x1024x24 unless HUEVORA_DISPLAY_SIZE says otherwise (a
# scaled screen needs a larger one). The command sees no Wayland display, so
# Qt and the program treat the session as X11.
#
# Nothing is shared with other tests running at the same time: pointer,
# clipboard, keyboard focus and lock state all start fresh.
#
# Keyboard auto-repeat is off (-r). xdotool presses a key, waits, then
# releases it; on a busy machine that wait can stretch past the repeat delay
# (660 ms), and the server then sends repeats of the held key, which Qt tells
# apart from new presses only by racing to look ahead in its event queue: a
# key typed once could promote twice, or (a keypad key, once xdotool has let
# go of the Num_Lock it pressed with it) arrive as a navigation key the
# focused slider takes. A test types each key once; without repeats it
# arrives once, however long the press takes.
set -eu

work=$(mktemp -d "${TMPDIR:-/tmp}/huevora-display.XXXXXX")
server=
cleanup()
{
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# -noreset: the server would otherwise reset whenever its last client
# leaves, e.g. a probe that ends before the program under test has connected,
# which then finds no display.
# The server picks a free display number itself and writes it to fd 3 once
# clients can connect: no guessing, no race with other servers.
mkfifo "$work/ready"
Xvfb -displayfd 3 -screen 0 "${HUEVORA_DISPLAY_SIZE:-1280x1024x24}" -nolisten tcp -noreset -r \
    3>"$work/ready" 2>"$work/log" &
server=$!
number=
read -r number <"$work/ready" || true
if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/log" >&2
    exit 1
fi

unset WAYLAND_DISPLAY
status=0
DISPLAY=:$number "$@" || status=$?
exit "$status"
