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
# Qt's Wayland plugin sets up Mesa's EGL even for a window drawn in software,
# and a driver Mesa loads itself keeps an allocation to the process's end.
# The suppression names libEGL_mesa, which a leak report shows only with the
# full stack: fast unwinding stops in the driver, which has no frame pointers.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
    export ASAN_OPTIONS
fi

weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config \
    --log="$scratch/weston.log" &
server=$!
wait_for_server weston "$scratch/weston.log" test -S "$scratch/$WAYLAND_DISPLAY"
status=0
"$@" || status=$?
exit "$status"
