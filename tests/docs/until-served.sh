#!/usr/bin/env bash
# Runs a command that serves the page on this machine until it prints URL,
# asks for the page there, and ends the command and everything it started.
# It runs in a network namespace of its own, with only a loopback, so it can
# take its port whatever else serves on this machine (a user namespace too,
# so it needs no root).
#
#   until-served.sh URL COMMAND [ARGUMENT...]
set -uo pipefail
if [ -z "${QUORVANE_OWN_NETWORK:-}" ]; then
    exec env QUORVANE_OWN_NETWORK=1 unshare --map-root-user --net bash "$0" "$@"
fi
url=$1
shift
ip link set lo up

work=$(mktemp -d)
command_pid=""
cleanup() {
    [ -n "$command_pid" ] && kill -- -"$command_pid" 2>/dev/null && wait "$command_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkfifo "$work/output"
setsid "$@" >"$work/output" 2>&1 &
command_pid=$!

served=""
while IFS= read -r line; do
    echo "$line"
    if [[ $line == *"$url"* ]]; then
        served=yes
        break
    fi
done <"$work/output"
if [ -z "$served" ]; then
    echo "until-served.sh: '$*' ended without serving $url" >&2
    exit 1
fi
node -e '
  const url = process.argv[1];
  fetch(url).then(async (response) => {
    const page = await response.text();
    if (response.status !== 200 || !page.includes("<canvas")) {
      console.error(`until-served.sh: ${url} answered ${response.status} without the display`);
      process.exit(1);
    }
    console.log(`until-served.sh: ${url} answers with the page`);
  }, (error) => { console.error(`until-served.sh: ${url}: ${error.message}`); process.exit(1); });
' "$url"
