#!/bin/sh
# Runs a command as a native Wayland client of a compositor of its own
# (weston, headless), in a runtime folder of its own, and stops the
# compositor afterwards. Usage: weston_session.sh COMMAND [ARG...]
set -eu
# shellcheck source=tests/window/own_server.sh
. "$(dirname "$0")/own_server.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/huevora-wl.XXXXXX")
chmod 700 "$scratch"
XDG_RUNTIME_DIR=$scratch
WAYLAND_DISPLAY=huevora-$$
QT_QPA_PLATFORM=wayland
export XDG_RUNTIME_DIR WAYLAND_DISPLAY QT_QPA_PLATFORM
unset DISPLAY

weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config \
    --log="$scratch/weston.log" &
server=$!
wait_for_server weston "$scratch/weston.log" test -S "$scratch/$WAYLAND_DISPLAY"
status=0
"$@" || status=$?
exit "$status"
