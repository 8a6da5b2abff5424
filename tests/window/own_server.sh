# Sourced by the scripts that run a test against a server of its own (an X
# server, a Wayland compositor): the server is stopped and its scratch
# folder removed however the script ends.
# shellcheck shell=sh

server=
scratch=

stop_server()
{
    if [ -n "$server" ] && kill "$server" 2>/dev/null; then
        wait "$server" 2>/dev/null || true
    fi
    [ -z "$scratch" ] || rm -rf "$scratch"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# wait_for_server WHAT LOG COMMAND...: runs COMMAND every tenth of a second
# until it succeeds; fails with the server's LOG when the server has ended
# or 20 seconds have passed.
wait_for_server()
{
    what=$1
    log=$2
    shift 2
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 200 ] || ! kill -0 "$server" 2>/dev/null; then
            echo "$what did not start:" >&2
            cat "$log" >&2
            exit 1
        fi
        sleep 0.1
    done
}
