#!/bin/sh
# Runs a command on an X server of its own (Xvfb, SIZE e.g. 2560x2048x24),
# so that nothing else moves its pointer or paints its background, and stops
# the server afterwards. Usage: private_display.sh SIZE COMMAND [ARG...]
set -eu
size=$1
shift
scratch=$(mktemp -d "${TMPDIR:-/tmp}/huevora-x.XXXXXX")
server=
cleanup()
{
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server picks a free display itself and writes its number when ready.
Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$scratch/display" 2>"$scratch/log" &
server=$!
tries=0
until [ -s "$scratch/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$scratch/log" >&2
        exit 1
    fi
    sleep 0.1
done
DISPLAY=:$(head -n1 "$scratch/display")
export DISPLAY
unset WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"
