#!/usr/bin/env bash
# What the idling companion costs the whole process: runs fablewisp on a virtual X display (as
# tools/run-headless.sh does), lets it settle, then reads the process's user and system time
# from /proc/<pid>/stat before and after a measured stretch and prints the share of one core.
# Usage: tools/bench_render/idle-cost.sh [build-dir] [seconds]
#   build-dir  defaults to build/release (build the fablewisp target there first)
#   seconds    the measured stretch, default 60
# Environment: PLUMORA_IDLE_SETTLE (seconds before measuring, default 8); QT_QUICK_BACKEND and
# the like pass through to the app, e.g. QT_QUICK_BACKEND=software for the processor path.
set -euo pipefail

build_dir=$(cd "${1:-build/release}" && pwd)
seconds=${2:-60}
settle=${PLUMORA_IDLE_SETTLE:-8}
app="$build_dir/bin/fablewisp"
[[ -x "$app" ]] || { echo "missing $app: build the fablewisp target" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../virtual-display.sh"
# A private home: the measured run reads and writes nothing of the user's.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME"

compositor="none"
for candidate in xcompmgr picom; do
    if command -v "$candidate" >/dev/null; then
        "$candidate" >"$work/$candidate.log" 2>&1 &
        pids+=($!)
        compositor=$candidate
        break
    fi
done
sleep 1

"$app" >"$work/app.log" 2>&1 &
app_pid=$!
sleep "$settle"
kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; echo "fablewisp exited early" >&2; exit 1; }

# Fields 14 and 15 of /proc/<pid>/stat: user and system time of every thread, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$app_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(cpu_ticks)
start_ns=$(date +%s%N)
sleep "$seconds"
after=$(cpu_ticks)
end_ns=$(date +%s%N)

awk -v ticks=$((after - before)) -v hz="$hz" -v ns=$((end_ns - start_ns)) -v comp="$compositor" \
    -v backend="${QT_QUICK_BACKEND:-default}" '
    BEGIN {
        wall = ns / 1e9
        printf "fablewisp idle: %.2f s of CPU in %.1f s wall = %.2f%% of one core (compositor %s, Qt Quick backend %s)\n",
               ticks / hz, wall, 100 * ticks / hz / wall, comp, backend
    }'
