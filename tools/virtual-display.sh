# Sourced by the scripts that run fablewisp on a private virtual X display (run-headless.sh,
# bench_render/idle-cost.sh). Starts Xvfb on a free display and points the app's environment at
# it; everything started is stopped again on exit, the app (`app_pid`, when set) first, asked
# to quit and killed after 5 s.
# Sets: work (a scratch folder removed on exit), pids, app_pid, DISPLAY, XDG_RUNTIME_DIR,
# DBUS_SESSION_BUS_ADDRESS.

command -v Xvfb >/dev/null || { echo "Xvfb is not installed (Debian package xvfb)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
app_pid=""
virtual_display_cleanup() {
    local pid
    if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then
        kill -TERM "$app_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$app_pid" 2>/dev/null || true
    fi
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap virtual_display_cleanup EXIT

# -displayfd picks a free display and writes its number once the server accepts clients.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    kill -0 "${pids[0]}" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
[[ -s "$work/display" ]] || { echo "Xvfb did not report a display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# The virtual display is all the app may see: the X11 platform, a private runtime folder, and
# no session bus. The bus address is set to a socket where nothing listens rather than removed:
# without an address, libdbus launches a bus through the X display (dbus-x11), which starts the
# keyring on demand, whose password prompt would cover the screen.
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-session-bus"
