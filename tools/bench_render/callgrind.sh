#!/usr/bin/env bash
# Instruction counts of bench_render's measured routines: one callgrind run per routine,
# collecting only inside it, divided by the number of calls.
# Usage: tools/bench_render/callgrind.sh [path/to/bench_render] [calls]
set -euo pipefail
bench=${1:-build/release/bin/bench_render}
calls=${2:-8}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for routine in measureNearest measureBilinear measureNearestTinted measureBilinearTinted \
               measureSnapshot measurePosedSnapshot measureSceneSnapshot measureBreathingFrame measureBreathingFrameAfterAnother measureWalkingFrame measureWalkingOffer measureLivelyFrameSeenBefore measureLivelyIdleStep measureLivelyIdleStepPosed measureHitMaskBuild measureHitTest; do
    valgrind --tool=callgrind --callgrind-out-file="$out/$routine" --collect-atstart=no \
        --toggle-collect="(anonymous namespace)::$routine(*" "$bench" --callgrind="$calls" >/dev/null 2>&1
    total=$(grep -E '^summary:|^totals:' "$out/$routine" | head -1 | awk '{print $2}')
    echo "$routine: $((total / calls)) instructions per call"
done
