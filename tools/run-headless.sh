#!/usr/bin/env bash
# Runs fablewisp on a virtual X display for a few seconds, saves a screenshot of the whole
# screen and prints its path. Usage: tools/run-headless.sh <build-dir>
#
# Starts Xvfb on a free display, a compositing manager when one is installed (xcompmgr or
# picom: without one the overlay cannot be transparent and stays hidden), an XEmbed tray host
# when one is installed (stalonetray or trayer), then the app. Everything it started is stopped
# again; the app must exit with status 0 on SIGTERM. With FABLEWISP_SHOW_PANEL=1 a second launch
# asks the running app to open its tray panel before the screenshot. With FABLEWISP_SIGN_UP=1 the
# app runs in a temporary home and a scripted run creates a local account through the panel
# (tools/headless-sign-up.sh), so the screenshot shows the companion.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 <build-dir>" >&2
    exit 2
fi
build_dir=$(cd "$1" && pwd)
app="$build_dir/bin/fablewisp"
grabber="$build_dir/bin/fablewisp-screenshot"
for program in "$app" "$grabber"; do
    [[ -x "$program" ]] || { echo "missing $program: build the fablewisp and fablewisp-screenshot targets" >&2; exit 1; }
done
# The tray icon docks into the tray host started below rather than a real desktop's.
source "$(dirname "${BASH_SOURCE[0]}")/virtual-display.sh"
if [[ -n "${FABLEWISP_SIGN_UP:-}" ]]; then
    export HOME="$work/home"
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
    mkdir -p "$HOME"
fi

start_first_installed() {
    local candidate
    for candidate in "$@"; do
        local program=${candidate%% *}
        if command -v "$program" >/dev/null; then
            $candidate >"$work/$program.log" 2>&1 &
            pids+=($!)
            echo "started $program on $DISPLAY" >&2
            return 0
        fi
    done
    return 1
}
start_first_installed xcompmgr picom ||
    echo "no compositing manager installed (xcompmgr or picom): the overlay stays hidden" >&2
start_first_installed "stalonetray --icon-size 24" \
                      "trayer --edge top --align right --widthtype request --height 24 --transparent false" ||
    echo "no tray host installed (stalonetray or trayer): the tray icon will not show" >&2
sleep 1

"$app" >"$work/app.log" 2>&1 &
app_pid=$!
sleep 4
if ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid" && status=0 || status=$?
    app_pid=""
    cat "$work/app.log" >&2
    echo "fablewisp exited early with status $status" >&2
    exit 1
fi

if [[ -n "${FABLEWISP_SIGN_UP:-}" ]]; then
    source "$(dirname "${BASH_SOURCE[0]}")/headless-sign-up.sh"
elif [[ -n "${FABLEWISP_SHOW_PANEL:-}" ]]; then
    "$app" >>"$work/app.log" 2>&1 || echo "the second launch could not reach the running app" >&2
    sleep 1
fi

mkdir -p "$build_dir/screenshots"
shot="$build_dir/screenshots/fablewisp-$(date +%Y%m%d-%H%M%S).png"
"$grabber" "$shot"

kill -TERM "$app_pid"
status=0
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
    cat "$work/app.log" >&2
    echo "fablewisp did not exit within 10 s of SIGTERM" >&2
    exit 1
fi
wait "$app_pid" || status=$?
app_pid=""
if [[ $status -ne 0 ]]; then
    cat "$work/app.log" >&2
    echo "fablewisp exited with status $status after SIGTERM" >&2
    exit 1
fi
cat "$work/app.log" >&2
echo "$shot"
