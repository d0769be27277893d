#!/usr/bin/env bash
# The Windows program as a user meets it: quorvane.exe under Wine on an X
# server of its own (Xvfb), found by its caption, driven with real key
# presses (xdotool, through XTest) and checked on the pixels of the X screen
# (ImageMagick's import). Shell tools rather than a C++ X client: they are
# Debian packages already needed to look at the program, and what they read
# is what a person would see on the screen.
#
#   program-test.sh BUILD_DIR [SCREENSHOT.png]
#
# The client area's place and size, and the system font's line height, are
# asked of the window system by quorvane_client_probe.exe; every expected
# position follows from them by the program's formulas. A check that waits
# for the program looks at the screen until the whole state it expects is
# there, each look one screenshot read by one ImageMagick run; its time-out
# is a safety net for a program that never gets there, not a measure of
# speed. Xvfb, the program and wineserver are ended whatever happens, and
# several copies can run at once: each has its own display and prefix.
set -uo pipefail

build=$(realpath "$1")
screenshot=${2:-}
exe="$build/quorvane.exe"
probe="$build/tests/quorvane_client_probe.exe"
wine=/usr/lib/wine/wine64

work=$(mktemp -d "$build/wine-program.XXXXXX")
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=""
program_pid=""

cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
    [ -d "$WINEPREFIX" ] && wineserver -w 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
why="" # what a failing predicate saw, said once by its check
check() { # description, then a command that succeeds when the check holds
    local description=$1
    shift
    why=""
    if "$@"; then
        passed=$((passed + 1))
        echo "ok      $description"
    else
        failed=$((failed + 1))
        echo "FAILED  $description"
        [ -n "$why" ] && echo "        $why"
    fi
}

# Runs a command until it succeeds, for at most a minute; between tries it
# gives the program a fifth of a second.
patience=60
wait_until() {
    local deadline=$((SECONDS + patience))
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.2
    done
}

finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}

# --- what the executable needs --------------------------------------------

imports_are_system_dlls() {
    local dlls
    dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort)
    echo "        imports: $(echo $dlls)"
    [ -n "$dlls" ] && ! grep -qvxE 'kernel32\.dll|user32\.dll|gdi32\.dll|msvcrt\.dll' <<<"$dlls"
}
check "quorvane.exe imports only system DLLs" imports_are_system_dlls

# --- the X server and the prefix --------------------------------------------

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
display_known() { [ -s "$work/display" ]; }
if ! wait_until display_known; then
    echo "Xvfb did not start"
    failed=$((failed + 1))
    finish
fi
export DISPLAY=":$(head -n1 "$work/display")"

# No window manager here: Wine must not wait for one on every close.
"$wine" wineboot -i >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
wineserver -w

# --- the program starts -----------------------------------------------------

"$wine" "$exe" >/dev/null 2>&1 &
program_pid=$!

window=""
find_window() { window=$(xdotool search --name '^Quorvane$' 2>/dev/null | head -n1) && [ -n "$window" ]; }
check "a window captioned Quorvane opens" wait_until find_window
[ -z "$window" ] && finish

outer_size_is_1000_by_700() {
    local geometry
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^\s*Geometry: //p')
    why="outer size: $geometry"
    [ "$geometry" = "1000x700" ]
}
check "the window's outer size is 1000 x 700" wait_until outer_size_is_1000_by_700

read -r left top W H L charWidth minimised < <("$wine" "$probe" | tr -d '\r')
echo "        client area: ${W} x ${H} at ($left, $top); system font line height $L, character width $charWidth"
client_is_inside_the_frame() { [ "$W" -gt 0 ] && [ "$W" -lt 1000 ] && [ "$H" -gt 0 ] && [ "$H" -lt 700 ]; }
check "the client area is the outer size less the frame" client_is_inside_the_frame
check "started plainly, the window is shown, not minimised" test "$minimised" -eq 0

# --- the screen, read from the X server -------------------------------------

base=$((3 * H / 4))
peak_top=$((base - H / 2))
middle=$(((peak_top + base) / 2))
x0=$((W / 4))
pulse=$(awk -v w="$W" 'BEGIN { printf "%d", w * 0.01 }')
period=$(awk -v w="$W" 'BEGIN { printf "%d", w * 0.05 }')
# The pulse's place and size as the rules leave them, by the program's formulas.
widened=$(awk -v w="$W" 'BEGIN { printf "%d", w * 0.01 + 3 }')
lengthened=$(awk -v w="$W" 'BEGIN { printf "%d", w * 0.05 + 2 }')
train=$((5 * lengthened))

# The parts of the client area the checks read: NAME X Y WIDTH HEIGHT each,
# a point being a box of 1 x 1.
boxes=()
box() { boxes+=("$@"); }
box client 0 0 "$W" "$H"
box heading $((W / 2 - 120)) 5 240 50
box left-of-heading 0 5 $((W / 2 - 150)) 50
box credit $((W - 310)) 5 300 "$L"
box right-margin $((W - 9)) 5 9 "$L"
for row in 7 6 5 4 3 2; do
    box left-row$row "$charWidth" $((H - row * L)) 300 "$L"
    box right-row$row $((W / 2)) $((H - row * L)) 300 "$L"
done
box left-margin 0 $((H - 6 * L)) "$charWidth" $((5 * L))
box first-pulse-top $((x0 + pulse / 2)) "$peak_top" 1 1
for width in "$pulse" $((pulse + 2)) "$widened" $((widened + 1)); do
    box top-ends-in$width $((x0 + width - 1)) "$peak_top" 1 1
    box top-ends-out$width $((x0 + width + 2)) "$peak_top" 1 1
done
for length in $((period + 1)) "$lengthened"; do
    box second-pulse-in$length $((x0 + length)) "$middle" 1 1
    box second-pulse-out$length $((x0 + length - 3)) "$middle" 1 1
done
envelope_points=()
envelope_colours=()
for i in 0 1 2 3 4; do
    start=$((x0 + i * period))
    envelope_points+=("$start" "$middle" $((start + pulse / 2)) "$peak_top")
    envelope_points+=($((start + pulse + 2)) "$peak_top" $((start + (pulse + period) / 2)) "$base")
    envelope_colours+=(0,0,0 0,0,0 255,255,255 0,0,0)
done
envelope_points+=($((x0 + 5 * period + 3)) "$base" $((x0 - 3)) "$base" "$x0" $((peak_top - 3)))
envelope_colours+=(255,255,255 255,255,255 255,255,255)
for i in "${!envelope_colours[@]}"; do
    box envelope$i "${envelope_points[@]:$((2 * i)):2}" 1 1
done
box peak-label $((W / 5 - 80)) "$peak_top" 80 30
box pulse-train "$x0" "$peak_top" "$train" $((H / 2 + 1))
box quasi-peak-curve "$x0" $((peak_top - 2)) "$train" $((H / 2))
box metered-line "$x0" "$peak_top" "$train" $((H / 2))
box quasi-peak-label $((W / 5 - 170)) $((H / 4 + H / 8)) 170 30
box metered-label $((W / 5 - 120)) $((H / 4 + H / 8 + 25)) 120 30
box average-line "$x0" "$peak_top" "$train" $((H / 2 + 2))
box average-label $((W / 5 - 130)) $((base - H / 4)) 130 30

shot="$work/shot.png"
declare -A seen

# Takes one screenshot and, in one ImageMagick run, counts in every box the
# pixels that are ink (not white), red, blue, green and magenta, and notes its
# commonest colour: seen[NAME.KIND] and seen[NAME.colour] ("R,G,B", 0 to 255).
look() {
    local crops=() name kind value
    set -- "${boxes[@]}"
    while [ $# -gt 0 ]; do
        crops+=("(" mpr:shot -crop "${4}x${5}+$((left + $2))+$((top + $3))" +repage
            -print "box $1\n" -write histogram:info:- ")")
        shift 5
    done
    import -window root "$shot" 2>/dev/null || return 1
    seen=()
    while read -r name kind value; do
        seen[$name.$kind]=$value
    done < <(convert "$shot" -depth 8 -write mpr:shot +delete -format %c "${crops[@]}" null: | awk '
        function flush() {
            if (box == "") return
            for (kind in n) print box, kind, n[kind]
            print box, "colour", commonest
        }
        /^box / {
            flush()
            box = $2; most = -1
            n["ink"] = n["red"] = n["blue"] = n["green"] = n["magenta"] = 0
            next
        }
        { # "  COUNT: (R,G,B) #RRGGBB name"
            count = $1 + 0
            match($0, /\([^)]*\)/)
            split(substr($0, RSTART + 1, RLENGTH - 2), c, ",")
            r = c[1] / 255; g = c[2] / 255; b = c[3] / 255
            if (r < 0.9 || g < 0.9 || b < 0.9) n["ink"] += count
            if (r > 0.7 && g < 0.35 && b < 0.35) n["red"] += count
            if (r < 0.2 && g < 0.2 && b > 0.8) n["blue"] += count
            if (r < 0.2 && g > 0.3 && g < 0.5 && b < 0.2) n["green"] += count
            if (r > 0.8 && g < 0.2 && b > 0.8) n["magenta"] += count
            if (count > most) { most = count; commonest = (c[1] + 0) "," (c[2] + 0) "," (c[3] + 0) }
        }
        END { flush() }')
    [ -n "${seen[client.colour]:-}" ]
}

# Looks at the screen, then asks a predicate about what it saw.
shows() { look && "$@"; }

colour_is() { [ "${seen[$1.colour]:-}" = "$2" ]; } # colour_is BOX R,G,B
more_than() { [ "${seen[$1]:-0}" -gt "$2" ]; }    # more_than BOX.KIND COUNT
none() { [ "${seen[$1]:-1}" -eq 0 ]; }            # none BOX.KIND

first_pulse_is() { colour_is first-pulse-top "$1"; }

heading_is_drawn() {
    why="heading: ${seen[heading.ink]:-?} ink pixels around ($((W / 2)), 5), ${seen[left-of-heading.ink]:-?} left of it"
    more_than heading.ink 500 && [ "${seen[left-of-heading.ink]:-20}" -lt 20 ]
}
credit_is_drawn() { more_than credit.ink 50 && none right-margin.ink; }

instruction_lines_are_drawn() {
    local row
    for row in 6 5 4 3; do
        more_than left-row$row.red 30 || return 1
    done
    for row in 6 5 4 3 2; do
        more_than right-row$row.red 30 || return 1
    done
    none right-row7.red && none left-margin.red
}

envelope_is_where_the_formulas_put_it() {
    local i
    for i in "${!envelope_colours[@]}"; do
        if ! colour_is envelope$i "${envelope_colours[$i]}"; then
            why="point ${envelope_points[*]:$((2 * i)):2}: ${seen[envelope$i.colour]:-?}, expected ${envelope_colours[$i]}"
            return 1
        fi
    done
}

first_screen_is_drawn() {
    first_pulse_is 0,0,0 && heading_is_drawn && credit_is_drawn && instruction_lines_are_drawn &&
        envelope_is_where_the_formulas_put_it
}
# One look that shows the whole first repaint; the checks below read it.
wait_until shows first_screen_is_drawn
check "the first repaint draws the envelope" first_pulse_is 0,0,0
check "the heading is centred at the top" heading_is_drawn
check "the credit line ends 10 pixels from the right edge" credit_is_drawn
check "nine red instruction lines sit above the bottom, one line apart" instruction_lines_are_drawn
echo "        envelope: from ($x0, $base), tops at $peak_top, pulses $pulse wide every $period"
check "the black envelope: five pulses from (W/4, 3H/4), tops at 3H/4 - H/2" envelope_is_where_the_formulas_put_it

if [ -n "$screenshot" ]; then
    convert "$shot" -crop "${W}x${H}+${left}+${top}" +repage "$screenshot"
fi

# F1 also makes Wine send WM_HELP, which default processing must shrug off.
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key F1
peak_label_is_red() { more_than peak-label.red 50; }
peak_is_shown() { first_pulse_is 255,0,0 && peak_label_is_red; }
wait_until shows peak_is_shown
check "F1 turns the envelope red" first_pulse_is 255,0,0
check "F1 draws the red Peak label" peak_label_is_red
xdotool key F1
check "F1 again turns it back to black" wait_until shows first_pulse_is 0,0,0

# --- the keyboard commands --------------------------------------------------

pulse_top_ends_at() { # the last inked column of the first pulse's top
    colour_is top-ends-in$1 0,0,0 && colour_is top-ends-out$1 255,255,255
}
xdotool key Up Up Up
check "Up three times widens the pulse to trunc(0.01 W + 3) = $widened" wait_until shows pulse_top_ends_at "$widened"
second_pulse_starts_at() {
    colour_is second-pulse-in$1 0,0,0 && colour_is second-pulse-out$1 255,255,255
}
xdotool key Right Right
check "Right twice lengthens the period to trunc(0.05 W + 2) = $lengthened" \
    wait_until shows second_pulse_starts_at "$lengthened"

quasi_peak_shown() {
    more_than quasi-peak-curve.blue 150 && more_than metered-line.green 150 &&
        more_than quasi-peak-label.blue 50 && more_than metered-label.green 10
}
average_shown() { more_than average-line.magenta 200 && more_than average-label.magenta 50; }
no_detector_colour_left() { none client.blue && none client.green && none client.magenta; }
xdotool key F2
check "F2 draws the blue quasi-peak curve, the green metered line and both labels" wait_until shows quasi_peak_shown
xdotool key F3
check "F3 draws the magenta average line and its label" wait_until shows average_shown
xdotool key Up
both_at_the_wider_pulse() { pulse_top_ends_at $((widened + 1)) && quasi_peak_shown && average_shown; }
wait_until shows both_at_the_wider_pulse
check "an arrow key keeps both traces in their colours" quasi_peak_shown
check "... and the average with them" average_shown
xdotool key F2 F3
check "F2 and F3 again take every trace and label off" wait_until shows no_detector_colour_left

dialog=""
find_dialog() { dialog=$(xdotool search --name '^Dialog$' 2>/dev/null | head -n1) && [ -n "$dialog" ]; }
dialog_gone() { ! xdotool search --name '^Dialog$' >/dev/null 2>&1; }
xdotool key F4
check "F4 opens the supporting-text dialog" wait_until find_dialog
if [ -n "$dialog" ]; then
    xdotool key Escape
    sleep 0.5 # nothing to wait for: the dialog must simply still be there
    check "Escape leaves it open" find_dialog
    read -r close_x close_y close_hit < <("$wine" "$probe" closebox Dialog | tr -d '\r')
    check "the dialog's caption has a close box" test "${close_hit:-0}" -eq 20
    xdotool mousemove "$close_x" "$close_y" click 1
    sleep 0.5 # nothing to wait for either: the dialog must still be there after the click
    check "its close box leaves it open" find_dialog
    xdotool key Return
    check "Enter closes it" wait_until dialog_gone
fi

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key F2 F3
check "the program takes keys again after the dialog" wait_until shows quasi_peak_shown
xdotool key F5
default_screen_is_back() {
    first_pulse_is 0,0,0 && pulse_top_ends_at "$pulse" && no_detector_colour_left
}
check "F5 clears the traces and brings back the default pulse" wait_until shows default_screen_is_back
xdotool key F3
check "after F5, F3 shows the average with a coloured label" wait_until shows average_shown

# --- keys typed behind F5, and a part of the window repainted ---------------

screen_is() { # the client area equals a saved one
    import -window root -crop "${W}x${H}+${left}+${top}" +repage "$work/now.png" 2>/dev/null &&
        [ "$(compare -metric AE "$work/now.png" "$1" null: 2>&1)" = "0" ]
}
two_traces_on_default_screen=$work/two-traces-on-default.png
xdotool key F3 F5
check "F3 and F5 leave the default screen" wait_until shows default_screen_is_back
xdotool key F1 F2
# Where the quasi-peak curve runs along the pulse tops, the envelope is
# told by its red uprights.
peak_and_quasi_peak_shown() {
    peak_label_is_red && more_than pulse-train.red 200 && quasi_peak_shown && none client.magenta
}
wait_until shows peak_and_quasi_peak_shown &&
    convert "$shot" -crop "${W}x${H}+${left}+${top}" +repage "$two_traces_on_default_screen"
xdotool key F5
wait_until shows default_screen_is_back
# F5's repaint comes before the keys behind it, so F1 and F2 after it draw on
# the clean screen and their traces stay; a repaint behind them would leave
# the clean screen with both flags on. Whether a key got in before a late
# repaint depended on when Wine read it, so the story is told four times.
typed_ahead_right=0
for try in 1 2 3 4; do
    xdotool key --delay 0 F1 F5 F1 F2
    wait_until screen_is "$two_traces_on_default_screen" && typed_ahead_right=$((typed_ahead_right + 1))
    xdotool key F5
    wait_until shows default_screen_is_back
done
check "F1 F5 F1 F2 typed at once leave peak and quasi-peak, as F1 F2 alone do: $typed_ahead_right of 4 tries" \
    test "$typed_ahead_right" -eq 4

# The system asks for a repaint of part of the window when only that part
# needs paint (dragged back on screen, restored without composition): here
# the left 320 columns, invalidated through USER32. The repaint resets the
# pulse, so it paints the whole window, all of it at the default pulse.
xdotool key Up Up Right
wider_pulse() { pulse_top_ends_at $((pulse + 2)) && second_pulse_starts_at $((period + 1)); }
check "Up Up Right widen the pulse and lengthen the period" wait_until shows wider_pulse
xdotool key F1 F2 F3
all_traces_shown() { peak_label_is_red && more_than pulse-train.red 200 && quasi_peak_shown && average_shown; }
check "F1 F2 F3 put the traces on at the wider pulse" wait_until shows all_traces_shown
"$wine" "$probe" invalidate 0 0 320 "$H" >/dev/null 2>&1
whole_repaint() { pulse_top_ends_at "$pulse" && no_detector_colour_left; }
check "a repaint of the left 320 columns repaints the whole window at the default pulse" \
    wait_until shows whole_repaint
xdotool key F5
wait_until shows default_screen_is_back

# --- closing -------------------------------------------------------------

xdotool key alt+F4
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
check "Alt+F4 closes the window and ends the program" wait_until program_ended
if program_ended; then
    wait "$program_pid"
    code=$?
    program_pid=""
    echo "        exit code: $code"
    check "the exit code is 0" test "$code" -eq 0
fi
no_window_left() { ! xdotool search --name '^Quorvane$' >/dev/null 2>&1; }
check "no window is left" no_window_left

# --- the show state the process was started with ------------------------

# start /min sets STARTF_USESHOWWINDOW with a minimising show state.
"$wine" start /wait /min /unix "$exe" >/dev/null 2>&1 &
program_pid=$!
probe_says_minimised() {
    local fields=()
    read -r -a fields < <("$wine" "$probe" 2>/dev/null | tr -d '\r')
    [ "${fields[6]:-0}" -eq 1 ]
}
check "started with start /min, the window opens minimised" wait_until probe_says_minimised
"$wine" "$probe" close >/dev/null 2>&1
check "asked to close, the minimised program ends" wait_until program_ended
if program_ended; then
    wait "$program_pid"
    code=$?
    program_pid=""
    check "its exit code is 0" test "$code" -eq 0
fi

finish
