#!/usr/bin/env bash
# What a key press costs a user: the Qt program on a real X server (Xvfb,
# the xcb platform, openbox as the window manager), with all three traces on,
# at a 1000 x 700 and a 3840 x 2160 client area. For each kind of key it
# sends batches of real key presses (xdotool, through XTest) and reports what
# the program and the X server spent per key.
#
#   bench/key-cost.sh [--instructions] [--rounds N] [PROGRAM]
#
# PROGRAM defaults to build/app/quorvane, the program as it ships (the app
# preset; build/linux compiles asserts in). By default the figures are CPU
# time, from the kernel's accounting of every thread of each process
# (/proc/PID/task/*/schedstat). That accounting has bursts on this build
# machine (a virtual one) that can add milliseconds to a batch, whatever the
# batch does, so the keys take turns over 15 rounds of 30 presses and each
# figure is the median of its rounds. With --instructions both processes run
# under callgrind and the figures are instructions, which are the same from
# run to run; they leave out what memory costs beyond an instruction, which
# copying pixels is mostly about, so they understate a full repaint.
#
# Keys are 30 ms apart, as key repeat sends them (longer under callgrind), so
# each press is drawn and shown before the next arrives. Each batch is
# counted from 0.3 s before its first key to 0.3 s after its last, so every
# batch spans about the same time and the idle cost (the program's 50 ms
# timer) is the same in each; an ignored key's figure is that cost plus what
# any key event costs. The ratio line gives what an arrow key (Up and Down in
# turn) and F1 cost above an ignored key (Shift), as a share of what a full
# repaint (F5) costs above it. Needs xvfb, openbox, xdotool, and valgrind
# for --instructions.
set -euo pipefail

mode=cpu
rounds=""
while [ $# -gt 0 ]; do
    case $1 in
    --instructions) mode=instructions && shift ;;
    --rounds)
        rounds=${2:-}
        [[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "key-cost.sh: --rounds takes a number of rounds, 1 or more" >&2 && exit 2; }
        shift 2
        ;;
    *) break ;;
    esac
done
program=$(realpath "${1:-build/app/quorvane}")
if [ "$mode" = cpu ]; then
    presses=30 rounds=${rounds:-15} unit="CPU ms"
else
    presses=10 rounds=${rounds:-1} unit="thousand instructions"
fi

for tool in Xvfb openbox xdotool $([ "$mode" = cpu ] || echo valgrind); do
    command -v "$tool" >/dev/null || {
        echo "key-cost.sh: $tool is missing (apt-get install xvfb openbox xdotool valgrind)" >&2
        exit 2
    }
done

work=$(mktemp -d)
xvfb_pid="" wm_pid="" app_pid=""
stop_all() {
    local pid
    for pid in $app_pid $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    app_pid="" wm_pid="" xvfb_pid=""
}
trap 'stop_all; rm -rf "$work"' EXIT

# Nanoseconds on a CPU, all threads of the process.
cpu_ns() {
    local total=0 task ns
    for task in /proc/"$1"/task/*/schedstat; do
        read -r ns _ <"$task" 2>/dev/null || continue
        total=$((total + ns))
    done
    echo "$total"
}

# Instructions callgrind has counted in the process since it last said.
dumps=0
instructions() {
    callgrind_control -d "$1" >/dev/null 2>&1
    dumps=$((dumps + 1))
    local file
    for _ in $(seq 100); do
        file=$(ls "$work"/callgrind.out."$1".* 2>/dev/null | sort -t. -k3 -n | tail -n 1)
        [ -n "$file" ] && [ "${file##*.}" -ge "$dumps" ] && grep -q '^totals:' "$file" && break
        sleep 0.2
    done
    grep -m 1 '^totals:' "$file" | awk '{ print $2 }'
    callgrind_control -z "$1" >/dev/null 2>&1
}

spent() {
    if [ "$mode" = cpu ]; then
        cpu_ns "$1"
    else
        instructions "$1"
    fi
}

# Presses the keys in turn, $presses presses in all, and appends what the
# program and the X server spent per press (microseconds, or instructions)
# to the samples of the batch's name.
declare -A samples
measure() {
    local name=$1
    shift
    local keys=() i
    for ((i = 0; i < presses; i++)); do
        keys+=("${@:$((i % $# + 1)):1}")
    done
    sleep "$pause"
    local app0 x0 app1 x1
    app0=$(spent "$app_pid")
    x0=$(spent "$xvfb_pid")
    xdotool key --delay "$delay_ms" "${keys[@]}"
    sleep "$pause"
    app1=$(spent "$app_pid")
    x1=$(spent "$xvfb_pid")
    if [ "$mode" = cpu ]; then
        samples[$name]+="$(((app1 - app0) / presses / 1000)) $(((x1 - x0) / presses / 1000))"$'\n'
    else
        samples[$name]+="$((app1 / presses)) $((x1 / presses))"$'\n'
    fi
}

# The middle value of a column of a batch's samples; column 3 is the sum.
median() {
    printf '%s' "${samples[$1]}" | awk -v c="$2" '{ print (c == 3 ? $1 + $2 : $c) }' | sort -n |
        awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

summarise() {
    local sums low high
    sums=$(printf '%s' "${samples[$1]}" | awk '{ print $1 + $2 }' | sort -n)
    low=$(head -n 1 <<<"$sums")
    high=$(tail -n 1 <<<"$sums")
    awk -v key="$1" -v p="$(median "$1" 1)" -v x="$(median "$1" 2)" -v t="$(median "$1" 3)" \
        -v lo="$low" -v hi="$high" \
        'BEGIN { printf "%-8s %10.3f %10.3f %10.3f %18s\n", key, p / 1000, x / 1000, t / 1000,
                 sprintf("%.3f-%.3f", lo / 1000, hi / 1000) }'
}

start_session() {
    local width=$1 height=$2
    local display=:$((90 + RANDOM % 100))
    local xvfb=(Xvfb "$display" -screen 0 "$((width + 200))x$((height + 200))x24" -nolisten tcp)
    local app=("$program")
    if [ "$mode" = instructions ]; then
        local callgrind=(valgrind --tool=callgrind --instr-atstart=no "--callgrind-out-file=$work/callgrind.out.%p")
        xvfb=("${callgrind[@]}" "${xvfb[@]}")
        app=("${callgrind[@]}" "${app[@]}")
    fi
    "${xvfb[@]}" >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=$display
    for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.2; done
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    sleep 0.5
    QT_QPA_PLATFORM=xcb "${app[@]}" >/dev/null 2>&1 &
    app_pid=$!
    local window
    window=$(xdotool search --sync --onlyvisible --name '^Quorvane$' | head -n 1)
    xdotool windowmove --sync "$window" 0 0
    xdotool windowsize --sync "$window" "$width" "$height"
    xdotool windowactivate --sync "$window"
    sleep "$pause"
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    xdotool key --delay 300 F1 F2 F3
    if [ "$mode" = instructions ]; then
        sleep 3
        callgrind_control -i on "$app_pid" >/dev/null 2>&1
        callgrind_control -i on "$xvfb_pid" >/dev/null 2>&1
    fi
}

run_size() {
    local width=$1 height=$2
    if [ "$mode" = cpu ]; then
        delay_ms=30 pause=0.3
    else
        delay_ms=$((width > 2000 ? 1500 : 300)) pause=3
    fi
    start_session "$width" "$height"
    samples=()
    for ((round = 0; round < rounds; round++)); do
        measure ignored Shift_L
        measure arrow Up Down
        measure F1 F1
        measure F5 F5
        xdotool key --delay "$delay_ms" F1 F2 F3
    done
    stop_all

    echo "client area $size, all traces on: $unit per key ($presses presses, median of $rounds rounds)"
    printf '%-8s %10s %10s %10s %18s\n' key program "X server" together "together, range"
    local table
    table=$(for key in ignored arrow F1 F5; do summarise "$key"; done)
    echo "$table"
    echo "$table" | awk '{ t[$1] = $4 } END {
        printf "above an ignored key, as a share of a full repaint (F5): arrow %.2f, F1 %.2f\n\n",
               (t["arrow"] - t["ignored"]) / (t["F5"] - t["ignored"]), (t["F1"] - t["ignored"]) / (t["F5"] - t["ignored"]) }'
}

echo "program: $program"
run_size 1000 700
run_size 3840 2160
