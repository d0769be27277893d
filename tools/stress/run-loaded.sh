#!/usr/bin/env bash
# Runs some of a preset's tests several times in a row while every core is
# kept busy, and says per test how many runs passed and failed:
#
#   tools/stress/run-loaded.sh PRESET RUNS CTEST-SELECTION...
#   tools/stress/run-loaded.sh linux 20 -L xserver
#   tools/stress/run-loaded.sh web 5 -R 'AccessTest|BrowserTest'
#
# The preset must be configured and built. The load is one busy loop per core
# at the tests' own priority, started before the first run and ended after
# the last, however the script ends; each loop also ends by itself once this
# script is gone. Each run's output is kept in build/stress/PRESET/run-N.log.
# Exits non-zero if any test failed in any run, or a run found no test.
set -uo pipefail
if [ $# -lt 3 ] || ! [[ $2 =~ ^[1-9][0-9]*$ ]]; then
    sed -n '2,8s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
cd "$(dirname "$0")/../.."
preset=$1
runs=$2
shift 2
logs=build/stress/$preset
mkdir -p "$logs"

loops=()
stop_load() {
    local pid
    for pid in "${loops[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    loops=()
}
trap stop_load EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
for _ in $(seq "$(nproc)"); do
    bash -c 'while kill -0 "$1" 2>/dev/null; do :; done' busy-loop $$ &
    loops+=($!)
done
echo "load: ${#loops[@]} busy loops (${loops[*]}); $runs runs of ctest --preset $preset $*"

declare -A passed failed how slowest
order=()
empty_runs=0
for run in $(seq "$runs"); do
    log=$logs/run-$run.log
    ctest --preset "$preset" "$@" >"$log" 2>&1
    results=0
    # ctest's result lines: "1/2 Test #1: QtScreenTest ......   Passed   30.12 sec"; a name
    # may hold spaces and dots, never a space followed by dots.
    while IFS='|' read -r name outcome seconds; do
        results=$((results + 1))
        if [ -z "${passed[$name]+set}" ]; then
            order+=("$name")
            passed[$name]=0 failed[$name]=0 how[$name]="" slowest[$name]=0
        fi
        if [ "$outcome" = Passed ] || [ "$outcome" = Skipped ]; then # a test that skips itself skips every run
            passed[$name]=$((passed[$name] + 1))
        else
            failed[$name]=$((failed[$name] + 1))
            how[$name]+=" run $run: $outcome;"
        fi
        slowest[$name]=$(awk -v a="${slowest[$name]}" -v b="$seconds" 'BEGIN { print (b + 0 > a + 0) ? b : a }')
    done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: (.*[^ ]) \.+ *(\*\*\*)?([A-Za-z]+)[^0-9]*([0-9.]+) sec.*/\1|\3|\4/p' "$log")
    if [ "$results" -eq 0 ]; then
        empty_runs=$((empty_runs + 1))
        echo "run $run: no test ran (see $log)"
    else
        echo "run $run: $(grep -E 'tests passed|tests failed' "$log" | tail -n1)"
    fi
done
stop_load

status=0
printf '\n%-48s %6s %6s %9s  %s\n' test passed failed slowest failures
for name in "${order[@]}"; do
    printf '%-48s %6d %6d %8ss %s\n' "$name" "${passed[$name]}" "${failed[$name]}" "${slowest[$name]}" "${how[$name]}"
    [ "${failed[$name]}" -eq 0 ] || status=1
done
[ "$empty_runs" -eq 0 ] || status=1
[ "$status" -eq 0 ] || echo "logs: $logs/run-N.log"
exit "$status"
