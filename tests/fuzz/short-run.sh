#!/usr/bin/env bash
# The fuzzer's part of the test suite: a short run of a fixed number of
# inputs from a fixed seed, the seed corpus first, then inputs mutated from it.
# What the run adds to the corpus goes to a scratch folder of the build tree,
# made anew each time so the run's length stays the same from one suite run to
# the next; an input that finds a fault is written beside it.
# Usage: short-run.sh FUZZER SEED-CORPUS BUILD-DIR
set -euo pipefail
fuzzer=$1
seeds=$2
out=$3/fuzz-short
rm -rf "$out"
mkdir -p "$out/corpus"
# Edges alone count as progress, and slow inputs get less of the fuzzer's
# time: a taller window's loops count higher and each of its steps takes
# longer, so hit counts would steer the fuzzer to huge windows and keep it there.
"$fuzzer" -runs=600 -seed=1 -use_counters=0 -entropic_scale_per_exec_time=1 -max_len=64 -timeout=600 \
    -rss_limit_mb=3072 -artifact_prefix="$out/" "$out/corpus" "$seeds"
