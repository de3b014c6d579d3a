#!/usr/bin/env bash
# Instruction counts of the local backend's answers to the program's idle polls: one callgrind
# run per routine of bench_local_backend --callgrind, collecting only inside it, divided by the
# number of calls.
# Usage: tools/bench_local_backend/callgrind.sh [path/to/bench_local_backend] [calls]
set -euo pipefail
bench=${1:-build/release/bin/bench_local_backend}
calls=${2:-20}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for routine in measureIdleGiftsPoll measureIdleCommunityPage measureIdleGiftsPollHandled \
               measureIdleCommunityPageHandled; do
    valgrind --tool=callgrind --callgrind-out-file="$out/$routine" --collect-atstart=no \
        --toggle-collect="(anonymous namespace)::$routine(*" "$bench" --callgrind="$calls" >/dev/null 2>&1
    total=$(grep -E '^summary:|^totals:' "$out/$routine" | head -1 | awk '{print $2}')
    echo "$routine: $((total / calls)) instructions per call"
    if [[ -n "${PLUMORA_CALLGRIND_KEEP:-}" ]]; then
        mkdir -p "$PLUMORA_CALLGRIND_KEEP"
        cp "$out/$routine" "$PLUMORA_CALLGRIND_KEEP/$routine.callgrind"
    fi
done
