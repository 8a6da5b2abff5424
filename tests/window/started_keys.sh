#!/bin/sh
# The program as a user starts it: its window takes the keyboard at once,
# even on a display with no window manager to hand it over, and the row's
# keys work there. Usage: started_keys.sh HUEVORA_BINARY (on an X display).
set -eu
fail() { echo "FAIL: $*" >&2; exit 1; }

"$1" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# Until the window is there and has the keyboard focus.
wid=
tries=0
while [ -z "$wid" ] || [ "$(xdotool getwindowfocus 2>/dev/null)" != "$wid" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || fail "the window did not take the keyboard focus"
    kill -0 "$pid" 2>/dev/null || fail "huevora ended"
    sleep 0.1
    wid=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -n 1 || true)
done

printf previous | xclip -selection clipboard -i
# Swatch 5 of the start row is black (the row is not worked out yet); of
# the black row it is white, whose second code is #B3B3B3.
xdotool key --delay 50 5 5 ctrl+2
tries=0
until [ "$(xclip -selection clipboard -o)" = "#B3B3B3" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || fail "clipboard holds '$(xclip -selection clipboard -o)', not #B3B3B3"
    sleep 0.1
done
echo "PASS: keys reach the started program"
