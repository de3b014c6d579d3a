# Sourced by run-headless.sh with FABLEWISP_SIGN_UP=1, once the app runs: opens the tray panel,
# creates a local account through its e-mail form with synthetic input (xdotool) and waits for
# the companion. The account lives in the run's temporary home and goes with it.
command -v xdotool >/dev/null || { echo "xdotool is not installed (Debian package xdotool)" >&2; exit 1; }

# The panel: the largest visible window the app calls "Fablewisp".
panel_geometry() {
    local window best="" best_area=0 width height area
    for window in $(xdotool search --onlyvisible --name '^Fablewisp$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        area=$((WIDTH * HEIGHT))
        if ((area > best_area)); then
            best_area=$area
            best="$X $Y"
        fi
    done
    [[ -n "$best" ]] || { echo "the panel did not open" >&2; return 1; }
    echo "$best"
}

# Clicks at an offset from the panel's top-left corner, wherever the panel sits now.
click_in_panel() {
    local origin
    origin=$(panel_geometry) || exit 1
    read -r left top <<<"$origin"
    xdotool mousemove $((left + $1)) $((top + $2)) click 1
    sleep 0.8
}

type_into_panel() {
    click_in_panel "$1" "$2"
    xdotool type --delay 15 "$3"
}

"$app" >>"$work/app.log" 2>&1 || echo "the second launch could not reach the running app" >&2
sleep 1.5
click_in_panel 362 198 # the e-mail tile
type_into_panel 220 268 "Demo"
type_into_panel 220 318 "demo@fablewisp.local"
type_into_panel 220 368 "$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"
click_in_panel 320 418 # "Create Account"
sleep 6
echo "signed up demo@fablewisp.local in the local backend of this run" >&2
