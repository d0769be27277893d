#!/usr/bin/env bash
# Writes the fuzzer's seed inputs into tests/fuzz/corpus/: a few short event
# sequences, one for each kind of event, in the byte format that
# tests/fuzz/EventFuzzer.cpp describes. Run it again after changing that format.
set -euo pipefail
cd "$(dirname "$0")/corpus"

# Command keys: the key's index (F1 F2 F3 F5 Up Down Left Right = 0-7), and
# the key held for 1, 4 or 16 key-downs.
F1=00 F2=01 F3=02 F5=03 Up=04 Down=05 Left=06 Right=07
Up4=74 Down4=75 Up16=7c Left16=7e Right16=7f
SETTLED=c1 PENDING=c0 REPAINT=e8 SETTLE=f8 RESTART=fd

# A side of 0 to 511 as its two bytes.
side() { printf '%02x %02x' $(($1 >> 8)) $(($1 & 255)); }

write() {
    local name=$1
    shift
    printf "$(printf '\\x%s' $*)" >"$name"
}

write traces-and-arrows $F1 $F2 $F3 $Up16 $Right16 $Right16 $Right16 $Left16 $Down4 $Right $F5 $F1
write small-windows $SETTLED $(side 300) $(side 400) $F2 $F3 $F2 \
    $PENDING $(side 1) $(side 91) $F5 $Up \
    $SETTLED $(side 19) $(side 500) $F1 $F2 $F3 $REPAINT $F5
# Two refusals answered Retry; three, answered Retry then Cancel; one, Cancel.
write refused-timer $RESTART e2 $F1 $RESTART eb $F2 $RESTART e5
# F4 with Escape pressed three times in the dialog; then F4 held for 8 key-downs.
write supporting-text $F1 98 73 $F1 87 73
# The largest width and height, each with a small other side (a window of
# 8192 x 8192 takes seconds a step, and the fuzzer finds it from these),
# nothing at all, and 1000 x 700.
write extreme-sides $SETTLED fe ff $(side 300) $F1 $Up4 $F5 $SETTLED $(side 100) fe ff $F2 \
    $SETTLED $(side 0) $(side 0) $F2 $SETTLED f7 e8 f6 bc $F5
# The rules step against a width of 0 (the pulse and the period go to 0), and
# the width comes back before a repaint: not the width of the last repaint.
write width-back-unpainted $SETTLED $(side 100) $(side 400) $SETTLED $(side 0) $(side 0) $Down $Left16 \
    $PENDING $(side 100) $(side 400) $Up
# Keys that are no command: Return, Escape, A held, 255 and 0; F1 by its code.
write other-keys 80 0d 80 1b 87 41 80 ff 80 00 80 70 $SETTLE

# Long runs of mixed events: 8192 bytes each from a fixed pseudo-random
# sequence (the ZX81's generator), so that a long fuzzing run starts from
# inputs of a thousand events and more, not from the dozen above, and the
# inputs made from them share each start of the program among many events.
for seed in 1 2 3; do
    LC_ALL=C awk -v x="$seed" 'BEGIN { for (i = 0; i < 8192; ++i) { x = (x * 75 + 74) % 65537; printf "%c", x % 256 } }' \
        >"mixed-$seed"
done
