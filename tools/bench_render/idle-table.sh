#!/usr/bin/env bash
# The idle table: each state measured by idle-cost.sh in a run of its own, beside one walking
# penguin (Debian package xpenguins), with the frame log off (the program as a person runs it),
# printed as one Markdown table with the goal of each row. The breathing rows name the idles that
# played, since two idles of one companion draw at different rates.
# Usage: tools/bench_render/idle-table.sh [build-dir] [seconds]
#   build-dir  defaults to build/release (built as idle-cost.sh asks)
#   seconds    each state's measured stretch, default 90
# Environment: PLUMORA_TABLE_LAUNCH=1 also counts the launch's instructions (launch-cost.sh, a few
# minutes under callgrind).
set -euo pipefail

build_dir=${1:-build/release}
seconds=${2:-90}
here=$(dirname "${BASH_SOURCE[0]}")
command -v xpenguins >/dev/null || { echo "xpenguins is not installed (Debian package xpenguins)" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

beside=""
# One state: its name, its goal, then the environment idle-cost.sh reads for it.
measure() {
    local name=$1 goal=$2
    shift 2
    local log="$out/state.log"
    if ! env "$@" PLUMORA_IDLE_BESIDE=xpenguins PLUMORA_IDLE_FRAMES=0 PLUMORA_IDLE_SCREENSHOT=0 \
        "$here/idle-cost.sh" "$build_dir" "$seconds" >"$log" 2>&1; then
        echo "| $name | failed: $(tail -n 1 "$log") | | | | $goal |"
        return
    fi
    local line cpu wakeups dirty clips
    line=$(grep -m1 '^fablewisp idle (' "$log")
    cpu=$(sed -n 's/.* = \([0-9.]*%\) of one core.*/\1/p' <<<"$line")
    wakeups=$(sed -n 's/.*of one core, \([0-9.]*\) wake-ups\/s.*/\1/p' <<<"$line")
    dirty=$(sed -n 's/.*wake-ups\/s, \([0-9.]* MB\) private dirty.*/\1/p' <<<"$line")
    # A run whose clips went unlogged leaves the column empty rather than ending the table.
    clips=$(sed -n 's/^figure clip: //p' "$log" | { grep -oE '[^ ,]+ (looping|once)' || true; } | cut -d' ' -f1 |
        sort -u | paste -sd ' ' -)
    echo "| $name | $cpu | $wakeups | $dirty | ${clips:-} | $goal |"
    beside=$(sed -n 's/^beside it, xpenguins (one penguin): //p' "$log")
}

echo "| state | CPU of one core | wake-ups/s | private dirty | clips | goal |"
echo "|---|---|---|---|---|---|"
measure "breathing, fresh start" "≤ 0.2%, ≤ 60 MB"
measure "breathing after the panel was used" "≤ 0.2%, within 5 MB of fresh" PLUMORA_IDLE_PANEL=used
measure "roaming" "≤ 0.5%" PLUMORA_IDLE_ROAMING=1
measure "panel open" "≤ 4%" PLUMORA_IDLE_PANEL=open
measure "hidden (a fullscreen window)" "≤ 2 wake-ups/s" PLUMORA_IDLE_HIDDEN=1
# The penguin of the last run, for scale.
if [[ -n "$beside" ]]; then
    penguin=$(sed -n 's/^\([0-9.]*%\) of one core, \([0-9.]*\) wake-ups\/s, \([0-9.]* MB\) private dirty.*/\1 | \2 | \3/p' \
        <<<"$beside")
    echo "| xpenguins, one penguin walking | ${penguin:-$beside} | | — |"
fi
if [[ -n "${PLUMORA_TABLE_LAUNCH:-}" ]]; then
    echo
    "$here/launch-cost.sh" "$build_dir" 2>&1 | tail -n 3
fi
