#!/bin/sh
# huevora on X11 as a script or a desktop shortcut starts it, on a display of
# its own: the background a chequer of two colours drawn by xsetroot, the
# pointer and keys driven by xdotool.
#
# Usage: pick_command_x11.sh pick|start-picking HUEVORA HUEVORA_SCHEME
#   pick           huevora --pick: a click on a known pixel prints its code
#                  (exit 0), in oklch the bytes huevora-scheme prints; with
#                  standard output closed it exits with 2 and says why; Esc
#                  exits with 1 and prints nothing.
#   start-picking  huevora --start-picking: the window opens with the pick
#                  under way, and a click keeps the pixel's colour.
set -eu
fail() { echo "FAIL: $*" >&2; exit 1; }

mode=$1
huevora=$2
scheme=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/huevora-pick.XXXXXX")
pid=
cleanup()
{
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A 2x2 tile: (x + y) even is the foreground, odd the background, from the
# screen's top left corner on.
cat > "$work/chequer.xbm" <<'XBM'
#define chequer_width 2
#define chequer_height 2
static unsigned char chequer_bits[] = {
   0x01, 0x02};
XBM
even=#3C7D2A
odd=#C81E5A
xsetroot -bitmap "$work/chequer.xbm" -fg "$even" -bg "$odd"

# wait_until WHAT COMMAND... : runs COMMAND every 0.1 s until it succeeds;
# fails naming WHAT (evaluated then, so it may show the last state) after
# 15 s, or at once when huevora has ended.
wait_until()
{
    what=$1
    shift
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ "$tries" -le 150 ] || fail "$(eval "echo \"$what\"")"
        kill -0 "$pid" 2>/dev/null || fail "huevora ended"
        sleep 0.1
    done
}

# Repeats the xdotool command "$@" until process $pid has ended: a press
# before the pick holds the pointer and keyboard goes to the background,
# where it does nothing, so no sign of the pick's start is needed. Leaves
# its exit status in $status.
until_ended()
{
    tries=0
    while kill -0 "$pid" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -le 50 ] || fail "huevora --pick did not end"
        xdotool "$@" || true
        sleep 0.2
    done
    status=0
    wait "$pid" || status=$?
    pid=
}

# pick ARGUMENT... : huevora --pick ARGUMENT... with the pointer on (101,
# 100), an odd pixel, ended by the xdotool command in $end.
pick()
{
    xdotool mousemove 101 100
    "$huevora" --pick "$@" > "$work/out" 2> "$work/err" &
    pid=$!
    # shellcheck disable=SC2086
    until_ended $end
}

case $mode in
pick)
    end="click 1"
    pick
    [ "$status" -eq 0 ] || fail "a click: exit status $status ($(cat "$work/err"))"
    [ "$(cat "$work/out")" = "$odd" ] || fail "a click printed '$(cat "$work/out")', not $odd"
    [ "$(wc -c < "$work/out")" -eq 8 ] || fail "a click printed more than the code and a newline"

    end="click 1"
    pick --notation=oklch
    expected=$("$scheme" -f css --notation=oklch "$odd" | sed -n 's/.*--huevora-primary: \(.*\);/\1/p')
    [ "$status" -eq 0 ] || fail "--notation=oklch: exit status $status"
    [ "$(cat "$work/out")" = "$expected" ] || fail "--notation=oklch printed '$(cat "$work/out")', not '$expected'"

    # Standard output closed: the code cannot be written, which is an error
    # (exit 2) and not a hang on whatever took the descriptor's number.
    xdotool mousemove 101 100
    "$huevora" --pick >&- 2> "$work/err" &
    pid=$!
    until_ended click 1
    [ "$status" -eq 2 ] || fail "standard output closed: exit status $status, not 2"
    grep -q "^huevora: " "$work/err" || fail "standard output closed: no message ($(cat "$work/err"))"

    end="key Escape"
    pick
    [ "$status" -eq 1 ] || fail "Esc: exit status $status, not 1"
    [ ! -s "$work/out" ] || fail "Esc printed '$(cat "$work/out")'"
    echo "PASS: huevora --pick on X11"
    ;;
start-picking)
    xdotool mousemove 101 100
    "$huevora" --start-picking &
    pid=$!
    # --all: by default xdotool takes a window that meets any one of the
    # conditions, so every window of huevora would pass for any name, the
    # loupe among them.
    visible() { xdotool search --all --pid "$pid" --onlyvisible --name "$1" >/dev/null 2>&1; }
    # What huevora shows, for a failure.
    shown()
    {
        for shown_window in $(xdotool search --all --pid "$pid" --onlyvisible --name . 2>/dev/null); do
            printf '%s "%s"; ' "$shown_window" "$(xdotool getwindowname "$shown_window" 2>&1)"
        done
    }
    wait_until "the window did not open with a pick under way" visible "Pick a desktop color"
    # The loupe shows once the pick has read the screen: only then is there
    # a colour for the click to keep.
    wait_until "no loupe followed the pointer" visible "^Loupe\$"
    xdotool click 1
    # The pick is over and its colour the primary: Ctrl+C copies its code.
    wait_until "the click did not end the pick" visible "^Huevora\$"
    window=$(xdotool search --all --pid "$pid" --onlyvisible --name "^Huevora\$")
    # The caption comes back before the window takes the keyboard focus back
    # from the pick: a key typed in between goes nowhere.
    focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
    wait_until "the window did not take the keyboard back after the pick (window $window; focus on \$(xdotool getwindowfocus 2>&1); shown: \$(shown))" focused
    xdotool key ctrl+c
    copied() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$odd" ]; }
    wait_until "the primary is '\$(xclip -selection clipboard -o 2>/dev/null)', not $odd" copied
    echo "PASS: huevora --start-picking"
    ;;
*) fail "unknown mode $mode" ;;
esac
