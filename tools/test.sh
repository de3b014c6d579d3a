#!/usr/bin/env bash
# Checks module boundaries and formatting, builds everything, lints every QML module and runs
# the whole test suite with CTest. Installs missing Debian packages first. Usage:
# tools/test.sh [preset]; without one it uses `ci` (the dev build with warnings as errors) when
# CI=true, otherwise `dev`. The `asan` preset installs clang and its sanitiser runtime too. Each
# stage prints how long it took, and the build its summed step time (tools/build-step-time.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

preset=${1:-dev}
[ $# -eq 0 ] && [ "${CI:-}" = "true" ] && preset=ci

stage_started=$(date +%s)
stage_done() {
    local now
    now=$(date +%s)
    echo "== stage $1: $((now - stage_started)) s"
    stage_started=$now
}

lists=("$root/tools/debian-packages.txt")
[ "$preset" = "asan" ] && lists+=("$root/tools/debian-packages-asan.txt")
"$root/tools/install-deps.sh" "${lists[@]}"
stage_done packages

"$root/tools/check-module-boundaries.sh"
# CI checks every file: on a clean clone of main nothing differs from main.
if [ "${CI:-}" = "true" ]; then
    PLUMORA_FORMAT_CHECK_ALL=1 "$root/tools/check-format.sh"
else
    "$root/tools/check-format.sh"
fi
stage_done checks

jobs=$(nproc)
available_gb=$(( $(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo) / 1024 / 1024 ))
# A test program's unity batch takes up to about 3 GB of compiler memory.
build_jobs=$(( available_gb / 3 ))
(( build_jobs > jobs )) && build_jobs=$jobs
(( build_jobs < 1 )) && build_jobs=1
cmake --preset "$preset" >/dev/null
stage_done configure
cmake --build --preset "$preset" -j "$build_jobs"
stage_done build
# What the build costs on one core, so its growth stays in view.
"$root/tools/build-step-time.sh" "$root/build/$preset"
# qmllint's warnings fail the run like the compiler's do in CI.
cmake --build --preset "$preset" -j "$jobs" --target all_qmllint
stage_done qmllint
# The user journeys (label e2e) are one entry each, each on a desktop of its own: a display
# server, a window manager, a compositor, a sound server and the program. They mostly wait on the
# program's animations and timers: measured, one takes about 0.4 of a core and under 500 MB, so
# two run per core, as far as the memory holds one per gigabyte. They run after the other tests;
# `ctest -LE e2e` skips them.
ctest --preset "$preset" -j "$jobs" -LE e2e
stage_done tests
available_gb=$(( $(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo) / 1024 / 1024 ))
journeys=$(( jobs * 2 ))
(( journeys > available_gb )) && journeys=$available_gb
(( journeys < 1 )) && journeys=1
echo "== journeys: $journeys at once"
# A journey that fails beside the others prints what it saw, runs once more alone, and is named:
# each such one is a timing defect to find, but one desktop starved by its neighbours must not
# hide the rest.
if ! ctest --preset "$preset" -j "$journeys" -L e2e --output-on-failure; then
    echo "== journeys that failed beside the others, run again alone (find out why):"
    ctest --preset "$preset" -L e2e --rerun-failed --output-on-failure
fi
stage_done journeys
