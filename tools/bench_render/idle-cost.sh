#!/usr/bin/env bash
# What the idling companion costs the whole process: runs fablewisp on a virtual X display (as
# tools/run-headless.sh does), signs up a local account through the panel so the companion is on
# screen (tools/headless-sign-up.sh), quits and launches it again signed in (the measured program
# is a fresh launch, not the one the sign-up ran in), lets it settle, then over a measured stretch
# reads from /proc/<pid>: the user and system time of every thread (the share of one core), the
# context switches of every thread (wake-ups a second) and the private dirty memory at the end,
# and per frame the window drew: frames a second and wake-ups (the whole process and the main
# thread) per frame, the frames of the figure itself and the clip it played (with any it changed
# to through the stretch). The companion holds still, breathing where it stands
# (PLUMORA_HOLD_STILL), so every run measures a figure in place; which idle it breathes is its
# own pick (one of Mochi's moves fast enough to draw about 20 frames a second, the others
# about 11), hence the clip's name beside the figures, unless PLUMORA_IDLE_HOLD_IDLE names it.
# Usage: tools/bench_render/idle-cost.sh [build-dir] [seconds]
#   build-dir  defaults to build/release (build the fablewisp, fablewisp-screenshot,
#              default_companion_pack and plumora_resources targets there first: without the
#              bundled fonts the figures come out lower)
#   seconds    the measured stretch, default 60
# The screen at the end of the stretch is saved beside the build (screenshots/) when the
# fablewisp-screenshot target is built, so the figures can be matched to what was on screen.
# Environment: PLUMORA_IDLE_SETTLE (seconds before measuring, default 20: the first seconds after
# the sign-up still carry its own work); PLUMORA_IDLE_SCREENSHOT=0
# saves no screenshot; PLUMORA_IDLE_MEMORY_EVERY=<seconds> also prints the private dirty memory
# at that interval through the stretch (e.g. 60 with a stretch of 1800 for a 30-minute curve);
# PLUMORA_IDLE_HOLD_IDLE=<clip> has the still companion play only that idle clip (e.g.
# mochi_idle_C; PLUMORA_HOLD_IDLE, passed to the program), so that runs compare one idle with
# itself; a clip its pack has no idle of leaves the pick to the companion;
# PLUMORA_IDLE_ROAMING=1 lets the companion walk and play its ambient behaviours as it would;
# PLUMORA_IDLE_WALK_ROUTE=<points> has it walk between those floor points (0 to 1, e.g. 0.3,0.7)
# in turn at the plain walking pace, pausing 2 s at each, and do nothing else: the same walks on
# every run (PLUMORA_WALK_ROUTE, passed to the program);
# PLUMORA_IDLE_PANEL=used opens the panel of the fresh launch for a few seconds before the settle,
# PLUMORA_IDLE_PANEL=open keeps it open through the stretch; PLUMORA_IDLE_PANEL_EVERY=<seconds>
# opens the panel for a few seconds at that interval through the stretch and closes it again (an
# hour of use: does what the panel takes come back?); PLUMORA_IDLE_HIDDEN=1 covers the
# screen with a fullscreen window (tools/standin-desktop) before the settle, which hides the
# companion; PLUMORA_IDLE_IN_SIGN_UP_RUN=1 measures the program the sign-up ran in;
# PLUMORA_IDLE_BESIDE=xpenguins runs one walking penguin (Debian package xpenguins) on the same
# display through the same stretch and reports its share of a core and wake-ups beside ours;
# PLUMORA_IDLE_PERF=<file> records where the stretch's CPU goes (perf record --call-graph dwarf,
# on the measured program only) into that file for perf report, sampling as
# PLUMORA_IDLE_PERF_OPTIONS says (default -F 999; -e task-clock -c 20000 catches short wake-ups);
# PLUMORA_FIGURE_WINDOW=0 (passed to the program) keeps the figure in the overlay's scene where
# it would otherwise draw in a window of its own, to measure what that window saves;
# PLUMORA_IDLE_LOG=<file> keeps the program's log there (each figure frame names its view and
# how far the figure moved since the frame drawn before, and whether its picture was drawn or
# copied from the kept ones); PLUMORA_IDLE_FRAMES=0 leaves the
# per-frame log lines off, which cost 5–8 % of the idle CPU, and counts no frames;
# PLUMORA_IDLE_MAPPINGS=1 also prints, at the end, where the private dirty memory lies, grouped
# by mapping (the main heap, other threads' arenas and anonymous maps, the JS engine's heap and
# stack, each library's data, fonts): to compare two states, e.g. a fresh launch and one after
# the panel was used; PLUMORA_IDLE_MALLOC=1 also prints what the allocator holds (gdb calls
# malloc_stats in the program: in use against taken from the system, per arena) and then how much
# a malloc_trim would give back, which tells freed-but-kept heap from memory still in use (the
# figures above are read before it); PLUMORA_IDLE_HEAPTRACK=<file> runs the measured program
# under heaptrack (Debian package heaptrack) and ends it at the end of the stretch without letting
# it clean up, so what the trace counts as leaked is what was alive then, by call site: two runs
# (e.g. a fresh launch and one after the panel was used) compare with
# `heaptrack_print -d <first>.zst -f <second>.zst --print-leaks 1` (the measured program starts
# slower and draws more slowly under heaptrack; its memory figures include heaptrack's own);
# PLUMORA_IDLE_GUEST=1
# measures the signed-out program (no companion); PLUMORA_IDLE_LOOK_AWAY=1 moves the pointer to the
# screen's corner and the keyboard focus to the root window before the settle, as a person who
# went on to another program leaves the panel (without it the centred guest panel has both);
# QT_QUICK_BACKEND and the like pass through to
# the app, e.g. QT_QUICK_BACKEND=software for the processor path.
set -euo pipefail

build_dir=$(cd "${1:-build/release}" && pwd)
seconds=${2:-60}
settle=${PLUMORA_IDLE_SETTLE:-20}
app="$build_dir/bin/fablewisp"
[[ -x "$app" ]] || { echo "missing $app: build the fablewisp target" >&2; exit 1; }
# A program the linker has just written still has its pages unwritten in the page cache, and
# those count as the process's own dirty memory (some 30 MB): write them out first.
sync "$app"
[[ -d "$build_dir/resources/CompanionPacks" ]] ||
    { echo "no companion packs in $build_dir/resources: build the default_companion_pack target" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../virtual-display.sh"
# A private home: the measured run reads and writes nothing of the user's, and the account made
# below lives in this run's local backend only.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache"
unset XDG_STATE_HOME
mkdir -p "$HOME"
[[ -n "${PLUMORA_IDLE_ROAMING:-}" ]] || export PLUMORA_HOLD_STILL=1
# A walk on a fixed route: the companion holds still save for walking between these floor points.
if [[ -n "${PLUMORA_IDLE_WALK_ROUTE:-}" ]]; then
    export PLUMORA_HOLD_STILL=1 PLUMORA_WALK_ROUTE="$PLUMORA_IDLE_WALK_ROUTE"
fi
[[ -z "${PLUMORA_IDLE_HOLD_IDLE:-}" ]] || export PLUMORA_HOLD_IDLE="$PLUMORA_IDLE_HOLD_IDLE"
# Qt's render loops log one line per drawn frame of any window: the frames are counted from it.
# The figure's own view logs each frame it hands to the window.
# The figure's base clip is logged each time it changes: the figures name what it played, since
# two idles of one companion can move at different paces (and so draw at different rates).
# The two lines a frame cost the program 5–8 % of its idle CPU (formatting them, the
# render loop's clock reads, writing the log): PLUMORA_IDLE_FRAMES=0 leaves them off to measure
# the program as a person runs it, and counts no frames.
count_frames=${PLUMORA_IDLE_FRAMES:-1}
frame_rules="qt.scenegraph.time.renderloop.debug=true;com.plumora.app.rendering.frames.debug=true;"
[[ "$count_frames" != 0 ]] || frame_rules=""
export QT_LOGGING_RULES="${QT_LOGGING_RULES:+$QT_LOGGING_RULES;}${frame_rules}com.plumora.app.companion.clips.debug=true"
drawn_frames() { grep -ciE 'frame rendered' "$work/app.log" || true; }
figure_frames() { grep -c 'figure frame drawn' "$work/app.log" || true; }
# The clips of the log's lines after line $1, one line each ("<name> looping|once").
clips_after() { tail -n +"$(($1 + 1))" "$work/app.log" | sed -n 's/.*figure clip //p'; }

# The fullscreen window comes from a stand-in desktop that is there from the start, as a window
# manager would be.
standin_pid=""
if [[ -n "${PLUMORA_IDLE_HIDDEN:-}" ]]; then
    standin="$build_dir/bin/fablewisp-standin-desktop"
    [[ -x "$standin" ]] || { echo "missing $standin: build the fablewisp-standin-desktop target" >&2; exit 1; }
    "$standin" --panel 0 >"$work/standin.log" 2>&1 &
    standin_pid=$!
    pids+=("$standin_pid")
fi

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
sleep 4
kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; echo "fablewisp exited early" >&2; exit 1; }
state="signed out"
if [[ -z "${PLUMORA_IDLE_GUEST:-}" ]]; then
    # The sign-up reads the panel's pixels through the screenshot program.
    grabber="$build_dir/bin/fablewisp-screenshot"
    source "$(dirname "${BASH_SOURCE[0]}")/../headless-sign-up.sh"
    # The panel closes on Escape; the measured program shows the companion alone. The panel is
    # looked for by its own window: the companion's overlay is a larger window of the same name.
    close_panel() {
        xdotool key Escape
        for _ in $(seq 30); do
            window_visible "$1" || return 0
            sleep 0.2
        done
        echo "the panel is still open: the figures include it" >&2
    }
    shown_windows() { { xdotool search --onlyvisible --name '^Fablewisp$' 2>/dev/null || true; } | sort; }
    state="signed in, companion on screen"
    if [[ -n "${PLUMORA_IDLE_IN_SIGN_UP_RUN:-}" ]]; then
        close_panel "$signed_up_panel"
        state="$state, in the sign-up run"
    else
        # Quit as a session ends (the account and its keys stay in this run's home), then launch
        # again: the measured program starts signed in.
        kill -TERM "$app_pid"
        for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
        kill -0 "$app_pid" 2>/dev/null && { echo "fablewisp did not quit" >&2; exit 1; }
        if [[ -n "${PLUMORA_IDLE_HEAPTRACK:-}" ]]; then
            command -v heaptrack >/dev/null || { echo "heaptrack is not installed (Debian package heaptrack)" >&2; exit 1; }
            heaptrack -o "${PLUMORA_IDLE_HEAPTRACK%.zst}" "$app" >"$work/app.log" 2>&1 &
            heaptrack_pid=$!
            pids+=("$heaptrack_pid")
            # Traced, the program starts several times slower than the 6 s below, and a panel asked
            # for before it answers the second launch does not open: wait for its first figure clip.
            for _ in $(seq 120); do
                grep -q 'figure clip' "$work/app.log" && break
                sleep 1
            done
            sleep 5
            # heaptrack runs the program as its child.
            app_pid=$(pgrep -P "$heaptrack_pid" -x fablewisp | head -n1)
            [[ -n "$app_pid" ]] || { cat "$work/app.log" >&2; echo "fablewisp did not start under heaptrack" >&2; exit 1; }
        else
            "$app" >"$work/app.log" 2>&1 &
            app_pid=$!
            sleep 6
        fi
        kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; echo "fablewisp exited early" >&2; exit 1; }
        state="$state, fresh launch"
        case "${PLUMORA_IDLE_PANEL:-}" in
        used | open)
            # A second launch opens the running program's panel: the window it adds.
            shown_windows >"$work/windows.before"
            "$app" >>"$work/app.log" 2>&1 || echo "the second launch could not reach the running app" >&2
            sleep 5
            panel=$(shown_windows | comm -13 "$work/windows.before" - | head -n1)
            [[ -n "$panel" ]] || echo "the panel did not open" >&2
            if [[ "$PLUMORA_IDLE_PANEL" == used ]]; then
                [[ -n "$panel" ]] && close_panel "$panel"
                state="$state, after the panel was used"
            else
                state="$state, panel open"
            fi
            ;;
        esac
    fi
    if [[ -n "${PLUMORA_WALK_ROUTE:-}" ]]; then
        state="$state, walking the route $PLUMORA_WALK_ROUTE"
    elif [[ -n "${PLUMORA_HOLD_STILL:-}" ]]; then
        state="$state, holding still"
    fi
fi
if [[ -n "${PLUMORA_IDLE_LOOK_AWAY:-}" ]]; then
    xdotool mousemove 0 0
    xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
    state="$state, looked away (pointer in the corner, focus on the root window)"
fi
if [[ -n "$standin_pid" ]]; then
    kill -USR1 "$standin_pid"
    state="$state, hidden behind a fullscreen window"
fi
sleep "$settle"
kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; echo "fablewisp exited early" >&2; exit 1; }
# A view that failed to load (a build that left a type out, say) shows nothing, and a program that
# shows nothing costs next to nothing: such figures would read as a success.
if grep -E 'view .* failed to load' "$work/app.log" >&2; then
    echo "a view of fablewisp failed to load: its figures would not measure the program" >&2
    exit 1
fi

# Fields 14 and 15 of /proc/<pid>/stat: user and system time of every thread, in clock ticks
# (exited threads included).
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$app_pid/stat"; }
# Every time a thread of the process was switched in, whether it had slept (voluntary) or was
# preempted: the wake-ups that keep a processor from resting. Threads come and go (Qt's pool
# lets idle ones expire), so the counts are read once a second and summed per thread.
# Each line: thread id, switches, thread name (names may hold spaces; they come last).
thread_switches() {
    local task
    for task in /proc/"$app_pid"/task/*; do
        awk -v tid="${task##*/}" '/^Name:/ { sub(/^Name:[ \t]*/, ""); name = $0 }
            /ctxt_switches/ { n += $2 } END { if (n != "") print tid, n, name }' \
            "$task/status" 2>/dev/null || true
    done
}
# Pages the kernel swapped out under the machine's other load are still the program's own: a busy
# machine would otherwise make the private memory look smaller than it is.
private_dirty_kb() { awk '/^Private_Dirty:|^Swap:/ { n += $2 } END { print n }' "/proc/$app_pid/smaps_rollup"; }
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"; }
thread_count() { find "/proc/$app_pid/task" -mindepth 1 -maxdepth 1 | wc -l; }
memory_every=${PLUMORA_IDLE_MEMORY_EVERY:-0}
panel_every=${PLUMORA_IDLE_PANEL_EVERY:-0}
panel_uses=0
# The panel opens through a second launch, as the tray's click would; it is closed again after a
# few seconds, so what it made while shown can be given back before the next use.
use_panel_once() {
    local panel
    shown_windows >"$work/windows.before"
    "$app" >>"$work/app.log" 2>&1 || { echo "the second launch could not reach the running app" >&2; return 0; }
    sleep 5
    panel=$(shown_windows | comm -13 "$work/windows.before" - | head -n1)
    if [[ -n "$panel" ]]; then
        close_panel "$panel"
        panel_uses=$((panel_uses + 1))
    else
        echo "the panel did not open" >&2
    fi
}
hz=$(getconf CLK_TCK)
# User and system ticks of each thread alive when read: with the switches, which threads cost what.
thread_ticks() {
    local task
    for task in /proc/"$app_pid"/task/*; do
        awk -v tid="${task##*/}" '{ line = $0; name = line; sub(/^[^(]*\(/, "", name); sub(/\) .*$/, "", name)
            sub(/^.*\) /, "", line); split(line, f, " "); print tid, f[12] + f[13], name }' \
            "$task/stat" 2>/dev/null || true
    done
}
thread_ticks >"$work/ticks.start"
thread_switches >"$work/switches.start"
cp "$work/switches.start" "$work/switches.last"
frames_before=$(drawn_frames)
figure_before=$(figure_frames)
log_lines_before=$(wc -l <"$work/app.log")
clip_at_start=$(clips_after 0 | tail -n1)
# The main thread's own sleeps, apart from preemptions, which follow the machine's other load.
main_voluntary() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$app_pid/task/$app_pid/status"; }
voluntary_before=$(main_voluntary)
before=$(cpu_ticks)
# The program measured beside ours, started now so that it walks through the whole stretch.
beside_pid=""
if [[ "${PLUMORA_IDLE_BESIDE:-}" == xpenguins ]]; then
    command -v xpenguins >/dev/null || { echo "xpenguins is not installed (Debian package xpenguins)" >&2; exit 1; }
    xpenguins -n 1 -q >"$work/xpenguins.log" 2>&1 &
    beside_pid=$!
    pids+=("$beside_pid")
    sleep 1
fi
process_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
process_switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'; }
if [[ -n "$beside_pid" ]]; then
    beside_ticks_before=$(process_ticks "$beside_pid")
    beside_switches_before=$(process_switches "$beside_pid")
    beside_start_ns=$(date +%s%N)
fi
perf_pid=""
if [[ -n "${PLUMORA_IDLE_PERF:-}" ]]; then
    command -v perf >/dev/null || { echo "perf is not installed (Debian package linux-perf)" >&2; exit 1; }
    perf record --call-graph dwarf,16384 ${PLUMORA_IDLE_PERF_OPTIONS:--F 999} -p "$app_pid" -o "$PLUMORA_IDLE_PERF" >"$work/perf.log" 2>&1 &
    perf_pid=$!
fi
start_ns=$(date +%s%N)
end_at=$(($(date +%s) + seconds))
next_memory_at=$(($(date +%s) + memory_every))
next_panel_at=$(($(date +%s) + panel_every))
while (($(date +%s) < end_at)); do
    sleep 1
    thread_switches >"$work/switches.now"
    # A thread's last count replaces its earlier one; a thread that ended keeps its last count.
    awk '{ tid = $1; last[tid] = $0 } END { for (tid in last) print last[tid] }' \
        "$work/switches.last" "$work/switches.now" >"$work/switches.merged"
    mv "$work/switches.merged" "$work/switches.last"
    if ((memory_every > 0 && $(date +%s) >= next_memory_at)); then
        next_memory_at=$((next_memory_at + memory_every))
        awk -v t=$((($(date +%s%N) - start_ns) / 1000000000)) -v kb="$(private_dirty_kb)" -v rss="$(resident_kb)" \
            -v uses="$panel_uses" -v threads="$(thread_count)" \
            'BEGIN { printf "after %4d s: %.1f MB private dirty (swapped included), %.1f MB resident, %d threads, panel used %d times\n", t, kb / 1024, rss / 1024, threads, uses }'
    fi
    if ((panel_every > 0 && $(date +%s) >= next_panel_at)); then
        next_panel_at=$((next_panel_at + panel_every))
        use_panel_once
    fi
done
after=$(cpu_ticks)
thread_ticks >"$work/ticks.end"
if [[ -n "$perf_pid" ]]; then
    kill -INT "$perf_pid" 2>/dev/null || true
    wait "$perf_pid" 2>/dev/null || true
fi
if [[ -n "$beside_pid" ]]; then
    beside_ticks=$(($(process_ticks "$beside_pid") - beside_ticks_before))
    beside_switches=$(($(process_switches "$beside_pid") - beside_switches_before))
    beside_ns=$(($(date +%s%N) - beside_start_ns))
    beside_dirty_kb=$(awk '/^Private_Dirty:/ { n += $2 } END { print n }' "/proc/$beside_pid/smaps_rollup")
fi
end_ns=$(date +%s%N)
[[ -z "${PLUMORA_IDLE_LOG:-}" ]] || cp "$work/app.log" "$PLUMORA_IDLE_LOG"
frames=$(($(drawn_frames) - frames_before))
figure=$(($(figure_frames) - figure_before))
voluntary=$(($(main_voluntary) - voluntary_before))
switches=$(awk 'NR == FNR { start[$1] = $2; next } { n += $2 - (($1 in start) ? start[$1] : 0) } END { print n }' \
    "$work/switches.start" "$work/switches.last")
# The main thread's id is the process's.
main_switches=$(awk -v tid="$app_pid" 'NR == FNR { if ($1 == tid) start = $2; next }
    $1 == tid { print $2 - start }' "$work/switches.start" "$work/switches.last")
dirty_kb=$(private_dirty_kb)
rss_kb=$(resident_kb)
# Private dirty memory (swapped included) by mapping: anonymous maps have no name; each
# library's or font's file is one group; the rest by the name the kernel gives.
mappings_report() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ""; for (i = 6; i <= NF; i++) name = name (i > 6 ? " " : "") $i
            if (name == "") name = "[anonymous]"
            sub(/ \(deleted\)$/, "", name)
            if (name ~ /\.(ttf|otf|ttc|pfb)$/) name = "[fonts]"
            next }
        /^Private_Dirty:|^Swap:/ { by[name] += $2; total += $2 }
        END { for (name in by) if (by[name] >= 64) printf "%9.1f MB  %s\n", by[name] / 1024, name
              printf "%9.1f MB  total\n", total / 1024 }' "/proc/$app_pid/smaps" | sort -rn
}
if [[ -n "${PLUMORA_IDLE_MAPPINGS:-}" ]]; then
    echo "private dirty by mapping (64 kB and more):"
    mappings_report
fi
if [[ -n "${PLUMORA_IDLE_MALLOC:-}" ]]; then
    command -v gdb >/dev/null || { echo "gdb is not installed (Debian package gdb)" >&2; exit 1; }
    malloc_lines=$(wc -l <"$work/app.log")
    gdb -p "$app_pid" -batch -ex 'call (void) malloc_stats()' >"$work/gdb.log" 2>&1 || true
    sleep 0.5
    echo "the allocator (malloc_stats; system bytes = taken from the system, in use = live allocations):"
    tail -n +"$((malloc_lines + 1))" "$work/app.log" | awk '
        /^Arena 0:/ { part = "main heap"; next }
        /^Arena [0-9]+:/ { part = "other arenas"; arenas++; next }
        /^Total/ { part = "total, large blocks included"; next }
        /^system bytes/ { fromSystem[part] += $NF }
        /^in use bytes/ { inUse[part] += $NF }
        END { for (part in fromSystem) printf "  %-29s %7.1f MB from the system, %7.1f MB in use\n", part, fromSystem[part] / 1048576, inUse[part] / 1048576
              printf "  (%d other arenas)\n", arenas }' | sort
    gdb -p "$app_pid" -batch -ex 'call (int) malloc_trim(0)' >"$work/gdb.log" 2>&1 || true
    awk -v before="$dirty_kb" -v after="$(private_dirty_kb)" 'BEGIN {
        printf "malloc_trim(0) then gives back %.1f MB (private dirty %.1f MB after it)\n", (before - after) / 1024, after / 1024 }'
fi
((panel_every > 0)) && state="$state, panel used every $panel_every s ($panel_uses times)"
# Threads alive at the end: a decoder or pool that outlived its use shows here even asleep.
threads=$(thread_count)
# Where the wake-ups happen: per thread name (Qt's pool threads share one), most first.
awk -v ns=$((end_ns - start_ns)) 'NR == FNR { start[$1] = $2; next }
    { tid = $1; n = $2 - ((tid in start) ? start[tid] : 0); $1 = ""; $2 = ""; sub(/^  /, "")
      by[$0] += n; threads[$0]++ }
    END { for (name in by) if (by[name] > 0) printf "%8.1f wake-ups/s  %s (%d thread%s)\n",
          by[name] / (ns / 1e9), name, threads[name], threads[name] == 1 ? "" : "s" }' \
    "$work/switches.start" "$work/switches.last" | sort -rn >&2
# Where the CPU goes: per thread name, of the threads alive at both ends (a pool thread that came
# and went within the stretch is counted only in the whole process's figure).
awk -v ns=$((end_ns - start_ns)) -v hz="$hz" 'NR == FNR { start[$1] = $2; next }
    ($1 in start) { n = $2 - start[$1]; $1 = ""; $2 = ""; sub(/^  /, ""); by[$0] += n }
    END { for (name in by) if (by[name] > 0) printf "%8.3f%% of one core  %s\n",
          100 * by[name] / hz / (ns / 1e9), name }' \
    "$work/ticks.start" "$work/ticks.end" | sort -rn >&2

# What was measured, to look at: the screen at the end of the stretch.
if [[ "${PLUMORA_IDLE_SCREENSHOT:-1}" != 0 && -x "$build_dir/bin/fablewisp-screenshot" ]]; then
    mkdir -p "$build_dir/screenshots"
    shot="$build_dir/screenshots/idle-cost-$(date +%Y%m%d-%H%M%S).png"
    "$build_dir/bin/fablewisp-screenshot" "$shot" >/dev/null 2>&1 && echo "screen at the end: $shot" >&2
fi

awk -v ticks=$((after - before)) -v hz="$hz" -v ns=$((end_ns - start_ns)) -v comp="$compositor" \
    -v backend="${QT_QUICK_BACKEND:-default}" -v sw="$switches" -v dirty="$dirty_kb" -v rss="$rss_kb" -v state="$state" \
    -v threads="$threads" '
    BEGIN {
        wall = ns / 1e9
        printf "fablewisp idle (%s): %.2f s of CPU in %.1f s wall = %.2f%% of one core, %.1f wake-ups/s, %.1f MB private dirty (swapped included), %.1f MB resident, %d threads (compositor %s, Qt Quick backend %s)\n",
               state, ticks / hz, wall, 100 * ticks / hz / wall, sw / wall, dirty / 1024, rss / 1024, threads, comp, backend
    }'
awk -v frames="$frames" -v figure="$figure" -v ns=$((end_ns - start_ns)) -v sw="$switches" -v main="$main_switches" \
    -v own="$voluntary" -v counted="$([[ "$count_frames" != 0 ]] && echo 1 || echo 0)" 'BEGIN {
    wall = ns / 1e9
    if (!counted) {
        print "drawn frames: not counted (PLUMORA_IDLE_FRAMES=0)"
        exit
    }
    if (frames > 0)
        printf "drawn frames: %.1f a second; per frame %.2f wake-ups (main thread %.2f, of them %.2f its own sleeps: %.1f a second)\n",
               frames / wall, sw / frames, main / frames, own / frames, own / wall
    else
        printf "drawn frames: none; main thread %.1f wake-ups/s (%.1f its own sleeps)\n", main / wall, own / wall
    printf "figure frames: %.1f a second\n", figure / wall
}'
# How far the figure moved between consecutive drawn frames (its largest vertex move, in device
# pixels; "changed" when more than its place changed, a colour or an attachment).
tail -n +"$((log_lines_before + 1))" "$work/app.log" | sed -n 's/.*figure frame drawn.* moved //p' | sort -g | awk '
    $1 == "changed" { changed++; next }
    { moved[++n] = $1 + 0; if ($1 + 0 < 0.5) below_half++; if ($1 + 0 < 1) below_one++ }
    END {
        if (n + changed == 0) exit
        if (n > 0) {
            printf "figure moves between drawn frames: median %.2f px (10%% %.2f, 90%% %.2f, largest %.2f); %d of %d under 1 px, %d under 0.5 px; %d changed more than the place\n",
                   moved[int((n + 1) / 2)], moved[int(n * 0.1) + 1], moved[(int(n * 0.9) > 0) ? int(n * 0.9) : 1], moved[n],
                   below_one, n, below_half, changed
        } else
            printf "figure moves between drawn frames: %d changed more than the place\n", changed
    }'
# How many of the drawn figure frames differ in their exact contents (a looping clip sampled on
# its grid draws the same frames every loop).
distinct_frames=$(tail -n +"$((log_lines_before + 1))" "$work/app.log" |
    sed -n 's/.*figure frame drawn.* frame \([0-9a-f]*\)$/\1/p' | sort | uniq -c | wc -l)
drawn_figure_frames=$(tail -n +"$((log_lines_before + 1))" "$work/app.log" | grep -c 'figure frame drawn' || true)
[[ "$count_frames" == 0 ]] ||
    echo "figure frames by exact contents: $distinct_frames distinct of $drawn_figure_frames drawn"
# How many of the figure's pictures the rasteriser drew and how many came from the kept ones, and
# what the kept ones held at the end (the default budget is 8 MB for every figure together).
picture_lines=$(tail -n +"$((log_lines_before + 1))" "$work/app.log" | grep 'figure picture' || true)
if [[ -n "$picture_lines" ]]; then
    echo "figure pictures: $(grep -c ' drawn size' <<<"$picture_lines") drawn, $(grep -c ' copied size' <<<"$picture_lines") copied from the kept ones, $(grep -c ' held size' <<<"$picture_lines") shown from the steps the X server holds; at the end $(tail -n 1 <<<"$picture_lines" | sed -n 's/.* size \(.*\)$/drawn part \1/p')"
fi
clips_in_stretch=$(clips_after "$log_lines_before" | paste -sd, - | sed 's/,/, then /g')
echo "figure clip: ${clip_at_start:-unknown}${clips_in_stretch:+, then $clips_in_stretch}"
if [[ -n "$beside_pid" ]]; then
    awk -v ticks="$beside_ticks" -v hz="$hz" -v ns="$beside_ns" -v sw="$beside_switches" -v dirty="$beside_dirty_kb" 'BEGIN {
        wall = ns / 1e9
        printf "beside it, xpenguins (one penguin): %.2f%% of one core, %.1f wake-ups/s, %.1f MB private dirty\n",
               100 * ticks / hz / wall, sw / wall, dirty / 1024
    }'
fi
if [[ -n "${PLUMORA_IDLE_HEAPTRACK:-}" && -n "${heaptrack_pid:-}" ]]; then
    # Killed rather than asked to quit: a quitting program frees what it holds, and the trace
    # would show nothing alive.
    kill -KILL "$app_pid" 2>/dev/null || true
    wait "$heaptrack_pid" 2>/dev/null || true
    echo "allocations alive at the end of the stretch: ${PLUMORA_IDLE_HEAPTRACK%.zst}.zst (heaptrack_print -f ... --print-leaks 1)"
fi
