#!/usr/bin/env bash
# Instructions from launch to the first drawn companion frame, counted by callgrind: signs up a
# local account once (tools/headless-sign-up.sh) so the next launch starts signed in, then
# launches fablewisp again under callgrind in the same private home and reads the counts up to
# the first frame a figure view hands to the scene graph (the first return from
# NativeSpineRenderView::frameDrawn).
# Usage: tools/bench_render/launch-cost.sh [build-dir]
#   build-dir  defaults to build/release (build the fablewisp, default_companion_pack,
#              third_companion_pack and plumora_resources targets there first: without the bundled
#              fonts the count comes out lower, and without the third pack, the companion a first
#              start prefers, another companion is measured)
# Environment: PLUMORA_LAUNCH_TIMEOUT (seconds to wait for the frame under callgrind, default
# 600); PLUMORA_LAUNCH_PROFILE=<file> keeps the callgrind profile there for callgrind_annotate;
# QT_QUICK_BACKEND passes through, e.g. software for the processor path.
set -euo pipefail

build_dir=$(cd "${1:-build/release}" && pwd)
timeout=${PLUMORA_LAUNCH_TIMEOUT:-600}
app="$build_dir/bin/fablewisp"
[[ -x "$app" ]] || { echo "missing $app: build the fablewisp target" >&2; exit 1; }
# Without a pack no figure is ever drawn, and the wait below would run to its time-out.
[[ -d "$build_dir/resources/CompanionPacks" ]] ||
    { echo "no companion packs in $build_dir/resources: build the default_companion_pack target" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed (Debian package valgrind)" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../virtual-display.sh"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache"
unset XDG_STATE_HOME
mkdir -p "$HOME"
if command -v xcompmgr >/dev/null; then
    xcompmgr >"$work/xcompmgr.log" 2>&1 &
    pids+=($!)
fi
sleep 1

# The first run makes the account and ends; its session stays in the home.
"$app" >"$work/app.log" 2>&1 &
app_pid=$!
sleep 4
# The sign-up reads the panel's pixels through the screenshot program.
grabber="$build_dir/bin/fablewisp-screenshot"
source "$(dirname "${BASH_SOURCE[0]}")/../headless-sign-up.sh"
kill -TERM "$app_pid"
wait "$app_pid" || true
app_pid=""

out="$work/callgrind"
mkdir -p "$out"
valgrind --tool=callgrind --callgrind-out-file="$out/launch.%p" \
    --dump-after='plumora::NativeSpineRenderView::frameDrawn*' "$app" >"$work/launch.log" 2>&1 &
app_pid=$!
for ((waited = 0; waited < timeout; waited++)); do
    compgen -G "$out/launch.*.1" >/dev/null && break
    kill -0 "$app_pid" 2>/dev/null || { cat "$work/launch.log" >&2; echo "fablewisp exited before a frame" >&2; exit 1; }
    sleep 1
done
dump=$(compgen -G "$out/launch.*.1" | head -n1) || { echo "no companion frame within $timeout s" >&2; exit 1; }
# The dump is written when the frame's call returns; give callgrind a moment to finish the file.
sleep 2
[[ -z "${PLUMORA_LAUNCH_PROFILE:-}" ]] || cp "$dump" "$PLUMORA_LAUNCH_PROFILE"
total=$(grep -E '^(summary|totals):' "$dump" | head -n1 | awk '{print $2}')
awk -v n="$total" -v backend="${QT_QUICK_BACKEND:-default}" 'BEGIN {
    printf "fablewisp launch to the first companion frame: %.0f M instructions (Qt Quick backend %s)\n", n / 1e6, backend
}'
