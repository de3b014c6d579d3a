# Sourced by run-headless.sh with FABLEWISP_SIGN_UP=1, once the app runs: opens the tray panel,
# creates a local account through its e-mail form with synthetic input (xdotool) and waits for
# the companion. The account lives in the run's temporary home and goes with it.
command -v xdotool >/dev/null || { echo "xdotool is not installed (Debian package xdotool)" >&2; exit 1; }

# The panel: the largest visible window the app calls "Fablewisp" (before the companion shows;
# the desktop overlay is called that too). Prints its window id, then its left and top.
panel_window() {
    local window best="" best_area=0 width height area
    for window in $(xdotool search --onlyvisible --name '^Fablewisp$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        area=$((WIDTH * HEIGHT))
        if ((area > best_area)); then
            best_area=$area
            best="$window $X $Y"
        fi
    done
    [[ -n "$best" ]] || { echo "the panel did not open" >&2; return 1; }
    echo "$best"
}

panel_geometry() {
    local window left top
    read -r window left top <<<"$(panel_window)" || return 1
    [[ -n "$window" ]] || return 1
    echo "$left $top"
}

# Whether the window `$1` is still shown.
window_visible() {
    xdotool search --onlyvisible --name '^Fablewisp$' 2>/dev/null | grep -qx "$1"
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
    sleep 0.4 # the field takes the focus before the keys arrive
    xdotool type --delay 15 "$3"
}

# The row of the form's filled blue button, as an offset from the panel's top, and which form it
# submits ("create" on the right, "signin" on the left): the fields stand in rows above it, and
# the status line above the tiles moves them all when it shows a line.
form_button_row() {
    local origin
    origin=$(panel_geometry) || exit 1
    read -r left top <<<"$origin"
    "$grabber" "$work/form.ppm" || exit 1
    python3 - "$work/form.ppm" "$left" "$top" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields, at = [], 0
while len(fields) < 4:  # magic, width, height, maximum
    while data[at:at + 1].isspace():
        at += 1
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
width, height = int(fields[1]), int(fields[2])
pixels = data[at + 1:]
left, top = int(sys.argv[2]), int(sys.argv[3])
rows, x_sum, count = [], 0, 0
for y in range(top, height):
    row = pixels[(y * width + left) * 3:(y * width + min(width, left + 420)) * 3]
    xs = [i // 3 for i in range(0, len(row), 3) if row[i + 2] > 200 and row[i] < 120 and 110 < row[i + 1] < 200]
    if len(xs) >= 100:
        rows.append(y - top)
        x_sum += sum(xs)
        count += len(xs)
if not rows:
    sys.exit("the e-mail form's buttons are not there")
print(rows[-1] if len(rows) < 2 else (rows[0] + rows[-1]) // 2, "create" if x_sum / count > 210 else "signin")
PY
}

"$app" >>"$work/app.log" 2>&1 || echo "the second launch could not reach the running app" >&2
# A fresh home opens the panel on the companion picker: Mochi chosen there leads to the sign-in
# page, and comes once the account exists. A loaded machine may take seconds to show it.
picker_shown=""
for _ in $(seq 1 16); do
    sleep 0.5
    if find "$HOME" -name events.ndjson -exec grep -qs 'Choose a companion' {} +; then
        picker_shown=1
        break
    fi
done
if [ -n "$picker_shown" ]; then
    click_in_panel 74 446 # Mochi's tile, in the Snugglets' row under the Pebble Pals
    sleep 1.5
    echo "chose Mochi in the companion picker" >&2
fi
click_in_panel 341 327 # the e-mail tile, in the settings page's user section
# The panel grows to hold the form: its rows are read once it has settled.
settled_form() {
    local last="" now
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        sleep 0.5
        now=$(form_button_row 2>/dev/null) || continue
        [[ "$now" == "$last" ]] && break
        last=$now
    done
    [[ -n "$last" ]] || { echo "the e-mail form's buttons are not there" >&2; exit 1; }
    echo "$last"
}
read -r button_row form <<<"$(settled_form)"
[[ -n "$button_row" ]] || exit 1
# The panel that opens itself at start-up shows the sign-in form; its "Create Account" switches.
if [[ "$form" != create ]]; then
    click_in_panel 320 "$button_row"
    read -r button_row form <<<"$(settled_form)"
    [[ "$form" == create ]] || { echo "the e-mail form did not switch to a new account" >&2; exit 1; }
fi
type_into_panel 220 $((button_row - 150)) "Demo"
type_into_panel 220 $((button_row - 100)) "demo@fablewisp.local"
type_into_panel 220 $((button_row - 50)) "$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"
# The panel's window, for whoever waits for it to close: once the companion shows, its overlay is
# the largest window of the app.
signed_up_panel=$(panel_window | cut -d' ' -f1)
click_in_panel 320 "$button_row" # "Create Account"
sleep 6
# The companion chosen in the picker walks in from the left edge once the account exists and the
# panel has closed.
if window_visible "$signed_up_panel"; then
    xdotool key Escape
    sleep 5
fi
echo "signed up demo@fablewisp.local in the local backend of this run" >&2
