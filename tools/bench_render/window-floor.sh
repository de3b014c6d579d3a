#!/usr/bin/env bash
# The floor under one frame of a figure on this display: runs bench_window_floor on a private
# virtual X display with the compositing manager the overlay needs (as idle-cost.sh does), in
# each form one after the other, and prints what each costs a frame and a second. The Qt Quick
# form is what any frame of the figure's processor view pays at the least; the plain form is
# what drawing the same pixels without a scene graph would pay through a backing store, the own
# form what the figure's own window pays for them. Against the figures of
# idle-cost.sh it tells how much of an idle's cost is the figure's own work.
# Usage: tools/bench_render/window-floor.sh [build-dir] [seconds]
#   build-dir  defaults to build/release (build the bench_window_floor target there first)
#   seconds    each form's measured stretch, default 30
# Environment: PLUMORA_FLOOR_RATE (frames a second, default 12: the most a slow idle draws),
# PLUMORA_FLOOR_TILES (changed 64-pixel tiles a frame, default 10: a breathing figure's share).
set -euo pipefail

build_dir=$(cd "${1:-build/release}" && pwd)
seconds=${2:-30}
bench="$build_dir/bin/bench_window_floor"
[[ -x "$bench" ]] || { echo "missing $bench: build the bench_window_floor target" >&2; exit 1; }
command -v xcompmgr >/dev/null || { echo "xcompmgr is not installed (Debian package xcompmgr)" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../virtual-display.sh"
xcompmgr >"$work/xcompmgr.log" 2>&1 &
pids+=($!)
sleep 1
for form in quick plain own; do
    "$bench" "$form" --rate="${PLUMORA_FLOOR_RATE:-12}" --tiles="${PLUMORA_FLOOR_TILES:-10}" --seconds="$seconds"
done
