#!/usr/bin/env bash
# Builds and starts Fablewisp. Installs missing Debian packages first. Without a display it
# runs the app under a virtual X display for a few seconds, signs up a local account through the
# panel in a temporary home, and prints a screenshot's path.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/tools/install-deps.sh"

cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$root/build/dev/bin/fablewisp" "$@"
fi
"$root/tools/install-deps.sh" "$root/tools/debian-packages-headless.txt"
# A person watching a screenshot cannot sign up: a scripted run does, in a temporary home.
FABLEWISP_SIGN_UP="${FABLEWISP_SIGN_UP-1}" exec "$root/tools/run-headless.sh" "$root/build/dev"
