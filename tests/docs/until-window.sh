#!/usr/bin/env bash
# Runs a command that opens the display's window, on an X server of its own
# (Xvfb), until a window whose name matches NAME shows; then ends the command
# and everything it started. Fails if the command ends before that.
#
#   until-window.sh NAME COMMAND [ARGUMENT...]
#
# Under Wine (WINEPREFIX set) it also ends that prefix's wineserver.
set -uo pipefail
name=$1
shift

# Xvfb writes its display number once it takes connections.
exec {xvfb_out}< <(exec Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
command_pid=""
cleanup() {
    [ -n "$command_pid" ] && kill -- -"$command_pid" 2>/dev/null && wait "$command_pid" 2>/dev/null
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
read -r display <&"$xvfb_out" || { echo "until-window.sh: Xvfb did not start" >&2 && exit 1; }
export DISPLAY=:$display

setsid "$@" &
command_pid=$!
xdotool search --sync --onlyvisible --name "$name" >/dev/null &
search_pid=$!
wait -n "$command_pid" "$search_pid"
status=$?
if kill -0 "$search_pid" 2>/dev/null; then
    kill "$search_pid"
    command_pid=""
    echo "until-window.sh: '$*' ended (status $status) before a window named '$name' showed" >&2
    exit 1
fi
echo "until-window.sh: the window '$name' shows"
