#!/bin/sh
# Runs a command on an X server of its own (Xvfb, SIZE e.g. 2560x2048x24),
# so that nothing else moves its pointer or paints its background, and stops
# the server afterwards. Usage: private_display.sh SIZE COMMAND [ARG...]
set -eu
# shellcheck source=tests/window/own_server.sh
. "$(dirname "$0")/own_server.sh"
size=$1
shift
scratch=$(mktemp -d "${TMPDIR:-/tmp}/huevora-x.XXXXXX")

# The server picks a free display itself and writes its number when ready.
Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$scratch/display" 2>"$scratch/log" &
server=$!
wait_for_server Xvfb "$scratch/log" test -s "$scratch/display"
DISPLAY=:$(head -n1 "$scratch/display")
export DISPLAY
unset WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"
