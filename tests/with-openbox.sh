#!/bin/sh
# with-openbox.sh COMMAND [ARGS...]: runs the command on this X display under
# openbox, once openbox has started and frames new windows, then ends openbox
# and exits with the command's status. Arguments may not contain spaces.
set -u
if [ "${1:-}" = --inside ]; then
    status_file=$2
    shift 2
    "$@"
    echo $? >"$status_file"
    openbox --exit
    exit 0
fi
status_file=$(mktemp)
openbox --sm-disable --startup "sh $0 --inside $status_file $*"
status=$(cat "$status_file" 2>/dev/null)
rm -f "$status_file"
exit "${status:-1}"
