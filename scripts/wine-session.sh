#!/usr/bin/env bash
# Opens and closes the Wine session the Windows tests share:
#   wine-session.sh open PREFIX KEEPER.exe
#   wine-session.sh close PREFIX
# Between the two the keeper stays on the desktop, so every test starts and
# ends inside one session instead of racing one that is closing. The keeper,
# and the Wine server it starts, get none of the caller's output streams: a
# test holding them open would not end until the session did.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
export WINEPREFIX="$2"

end_session() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}

case $1 in
open)
    # What is left in the prefix ends first: the session that listed the
    # tests may still be closing, and a run cut short leaves its keeper.
    end_session
    log="$WINEPREFIX.keeper.log"
    # The last session's log says "ready" too: it goes before the keeper
    # starts, or the wait below could read it before the keeper writes anew.
    rm -f "$log"
    setsid "$here/wine-run.sh" "$WINEPREFIX" "$3" </dev/null >"$log" 2>&1 &
    keeper=$!
    # The first use of a prefix makes it, some ten to thirty seconds, and
    # longer on a busy machine: five minutes is a safety net.
    deadline=$((SECONDS + 300))
    while [ "$SECONDS" -lt "$deadline" ]; do
        grep -q "^ready" "$log" 2>/dev/null && exit 0
        kill -0 "$keeper" 2>/dev/null || break
        sleep 0.2
    done
    echo "the session keeper did not start:" >&2
    cat "$log" >&2
    exit 1
    ;;
close)
    end_session
    ;;
*)
    echo "usage: wine-session.sh open PREFIX KEEPER.exe | close PREFIX" >&2
    exit 2
    ;;
esac
