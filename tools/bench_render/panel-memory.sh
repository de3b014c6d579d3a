#!/usr/bin/env bash
# What the menu panel costs in memory, and how long it takes to open, in one signed-in program:
# runs fablewisp on a virtual X display as idle-cost.sh does (a sign-up, then a fresh launch
# signed in, holding the companion still), lets it settle, then opens the panel a few times
# through a second launch (as the tray's click does), each time reading the private dirty memory
# with the panel open and again once it has been closed long enough to hand back what it no
# longer needs. The opening time is the program's own: from the request to show the panel to the
# end of its first frame (the shell's debug line), so the second launch's own start is not in it.
# Beside each reading it lists the media and codec libraries the program maps.
# Usage: tools/bench_render/panel-memory.sh [build-dir] [openings]
#   build-dir  defaults to build/release (built as idle-cost.sh asks)
#   openings   how many times the panel opens, default 4
# Environment: PLUMORA_PANEL_SETTLE (seconds before the first reading, default 20);
# PLUMORA_PANEL_OPEN_FOR (seconds the panel stays open, default 5); PLUMORA_PANEL_CLOSED_FOR
# (seconds after the close before the reading, default 10: the panel hands back 5 s after it
# closed); PLUMORA_PANEL_MAPPINGS=1 also prints where the private dirty memory lies, by mapping,
# fresh and after the last close, and what the allocator holds then (gdb calls malloc_stats), and
# last how much a malloc_trim would still give back: freed memory the allocator keeps in pages
# it could return, against holes in pages still partly in use, which no trim returns.
# The companion's own kept pictures grow as it plays new clips (the panel's opening makes it
# react), so the figure's clips are printed beside the readings. They are let go 256 drawn frames
# after their clip stopped, which a figure breathing at about 8 frames a second reaches some 30 s
# after its reaction: PLUMORA_PANEL_CLOSED_FOR=40 reads the program after that. So that the
# panel's own share reads apart from theirs, each reading also gives the bytes the figure's kept
# pictures hold then (the render view's own debug line, last one before the reading, summed over
# its views) and the private dirty memory without them.
# Beside it, whether Qt Quick Controls is mapped: the home page opened and closed loads none of it.
set -euo pipefail

build_dir=$(cd "${1:-build/release}" && pwd)
openings=${2:-4}
settle=${PLUMORA_PANEL_SETTLE:-20}
open_for=${PLUMORA_PANEL_OPEN_FOR:-5}
closed_for=${PLUMORA_PANEL_CLOSED_FOR:-10}
app="$build_dir/bin/fablewisp"
[[ -x "$app" ]] || { echo "missing $app: build the fablewisp target" >&2; exit 1; }
sync "$app"
[[ -d "$build_dir/resources/CompanionPacks" ]] ||
    { echo "no companion packs in $build_dir/resources: build the default_companion_pack target" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../virtual-display.sh"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache"
unset XDG_STATE_HOME
mkdir -p "$HOME"
export PLUMORA_HOLD_STILL=1
export QT_LOGGING_RULES="${QT_LOGGING_RULES:+$QT_LOGGING_RULES;}com.plumora.app.shell.debug=true;com.plumora.app.companion.clips.debug=true;com.plumora.app.rendering.frames.debug=true"

for candidate in xcompmgr picom; do
    if command -v "$candidate" >/dev/null; then
        "$candidate" >"$work/$candidate.log" 2>&1 &
        pids+=($!)
        break
    fi
done
sleep 1

"$app" >"$work/app.log" 2>&1 &
app_pid=$!
sleep 4
kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; echo "fablewisp exited early" >&2; exit 1; }
grabber="$build_dir/bin/fablewisp-screenshot"
source "$(dirname "${BASH_SOURCE[0]}")/../headless-sign-up.sh"
kill -TERM "$app_pid"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && { echo "fablewisp did not quit" >&2; exit 1; }
"$app" >"$work/app.log" 2>&1 &
app_pid=$!
sleep "$settle"
kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; echo "fablewisp exited early" >&2; exit 1; }

private_dirty_mb() {
    awk '/^Private_Dirty:|^Swap:/ { n += $2 } END { printf "%.1f", n / 1024 }' "/proc/$app_pid/smaps_rollup"
}
shown_windows() { { xdotool search --onlyvisible --name '^Fablewisp$' 2>/dev/null || true; } | sort; }
clips_since() { tail -n +"$(($1 + 1))" "$work/app.log" | sed -n 's/.*figure clip \([^ ]*\) .*/\1/p' | paste -sd ' ' -; }
# The media and codec libraries mapped now (Qt Multimedia, its plugins, FFmpeg's, GStreamer's),
# by file name: the header's video is decoded in a child process, so opening the panel adds none.
media_libraries() {
    awk '$6 ~ /(Multimedia|multimedia|ffmpegmedia|libav(codec|format|util|filter|device)|libsw(scale|resample)|gst)/ { n = split($6, path, "/"); print path[n] }' \
        "/proc/$app_pid/maps" | sort -u | paste -sd ' ' -
}
# The figure's kept pictures now, in MB: each view's last "figure picture <view> ... <n> KB" line.
kept_pictures_mb() {
    sed -n 's/.*figure picture \([^ ]*\) .* holding [0-9]* pictures \([0-9]*\) KB.*/\1 \2/p' "$work/app.log" |
        awk '{ kb[$1] = $2 } END { for (view in kb) n += kb[view]; printf "%.1f", n / 1024 }'
}
# Private dirty memory less the figure's kept pictures, and the two parts, for one reading.
reading() {
    local total kept
    total=$(private_dirty_mb)
    kept=$(kept_pictures_mb)
    echo "$total MB ($(awk -v t="$total" -v k="$kept" 'BEGIN { printf "%.1f", t - k }') MB without the figure's $kept MB of kept pictures)"
}
# Qt Quick Controls' libraries and style plugins mapped now, by file name, or "none".
controls_libraries() {
    local found
    found=$(awk '$6 ~ /(QuickControls2|QuickTemplates2|qtquickcontrols2|qtquicktemplates2)/ { n = split($6, path, "/"); print path[n] }' \
        "/proc/$app_pid/maps" | sort -u | paste -sd ' ' -)
    echo "${found:-none}"
}
opening_ms() { tail -n +"$(($1 + 1))" "$work/app.log" | sed -n 's/.*the panel drew its first frame \([0-9.]*\) ms after.*/\1/p' | head -n1; }

# Private dirty memory (swapped included) by mapping, as idle-cost.sh groups it.
mappings_report() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ""; for (i = 6; i <= NF; i++) name = name (i > 6 ? " " : "") $i
            if (name == "") name = "[anonymous]"
            sub(/ \(deleted\)$/, "", name)
            if (name ~ /\.(ttf|otf|ttc|pfb)$/) name = "[fonts]"
            next }
        /^Private_Dirty:|^Swap:/ { by[name] += $2 }
        END { for (name in by) if (by[name] >= 256) printf "%9.1f MB  %s\n", by[name] / 1024, name }' \
        "/proc/$app_pid/smaps" | sort -rn
}
allocator_report() {
    command -v gdb >/dev/null || { echo "gdb is not installed (Debian package gdb)" >&2; return 0; }
    local lines
    lines=$(wc -l <"$work/app.log")
    gdb -p "$app_pid" -batch -ex 'call (void) malloc_stats()' >"$work/gdb.log" 2>&1 || true
    sleep 0.5
    tail -n +"$((lines + 1))" "$work/app.log" | awk '
        /^Arena 0:/ { part = "main heap"; next }
        /^Arena [0-9]+:/ { part = "other arenas"; next }
        /^Total/ { part = "total"; next }
        /^system bytes/ { fromSystem[part] += $NF }
        /^in use bytes/ { inUse[part] += $NF }
        END { for (part in fromSystem) printf "  %-12s %7.1f MB from the system, %7.1f MB in use\n", part, fromSystem[part] / 1048576, inUse[part] / 1048576 }' | sort
}

echo "fresh launch, panel never opened: $(reading) private dirty (swapped included)"
echo "  media libraries mapped: $(media_libraries)"
echo "  Qt Quick Controls mapped: $(controls_libraries)"
if [[ -n "${PLUMORA_PANEL_MAPPINGS:-}" ]]; then
    mappings_report
    allocator_report
fi
for use in $(seq "$openings"); do
    lines=$(wc -l <"$work/app.log")
    shown_windows >"$work/windows.before"
    "$app" >>"$work/app.log" 2>&1 || echo "the second launch could not reach the running app" >&2
    sleep "$open_for"
    panel=$(shown_windows | comm -13 "$work/windows.before" - | head -n1)
    [[ -n "$panel" ]] || { echo "the panel did not open" >&2; exit 1; }
    open_mb=$(reading)
    open_media=$(media_libraries)
    xdotool key Escape
    for _ in $(seq 30); do
        window_visible "$panel" || break
        sleep 0.2
    done
    window_visible "$panel" && { echo "the panel did not close" >&2; exit 1; }
    sleep "$closed_for"
    echo "opening $use: first frame after $(opening_ms "$lines") ms; open $open_mb; closed ${closed_for} s $(reading) (figure clips since the last reading: $(clips_since "$lines"))"
    echo "  media libraries mapped with the panel open: $open_media"
    echo "  Qt Quick Controls mapped after the close: $(controls_libraries)"
done
if [[ -n "${PLUMORA_PANEL_MAPPINGS:-}" ]]; then
    mappings_report
    echo "the allocator after the last close:"
    allocator_report
    if command -v gdb >/dev/null; then
        gdb -p "$app_pid" -batch -ex 'call (int) malloc_trim(0)' >/dev/null 2>&1 || true
        echo "after a malloc_trim (not part of the readings above): $(private_dirty_mb) MB private dirty"
    fi
fi
