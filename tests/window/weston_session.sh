#!/bin/sh
# Runs a command as a native Wayland client of a compositor of its own
# (weston, headless), in a runtime folder of its own, and stops the
# compositor afterwards. Usage: weston_session.sh COMMAND [ARG...]
set -eu
XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/huevora-wl.XXXXXX")
export XDG_RUNTIME_DIR
chmod 700 "$XDG_RUNTIME_DIR"
socket=huevora-$$
compositor=
cleanup()
{
    [ -n "$compositor" ] && kill "$compositor" 2>/dev/null && wait "$compositor" 2>/dev/null
    rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
    --log="$XDG_RUNTIME_DIR/weston.log" &
compositor=$!
tries=0
until [ -S "$XDG_RUNTIME_DIR/$socket" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$compositor" 2>/dev/null; then
        echo "weston did not start:" >&2
        cat "$XDG_RUNTIME_DIR/weston.log" >&2
        exit 1
    fi
    sleep 0.1
done
WAYLAND_DISPLAY=$socket
QT_QPA_PLATFORM=wayland
export WAYLAND_DISPLAY QT_QPA_PLATFORM
unset DISPLAY
status=0
"$@" || status=$?
exit "$status"
