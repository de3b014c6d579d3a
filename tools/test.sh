#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Installs missing Debian packages first.
# With CI=true it uses the `ci` preset (warnings are errors), otherwise `dev`.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/tools/install-deps.sh"

preset=dev
[ "${CI:-}" = "true" ] && preset=ci
jobs=$(nproc)

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
