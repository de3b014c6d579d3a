#!/usr/bin/env bash
# The build's summed step time: the seconds every step of the build tree took when it last ran,
# added up from ninja's log, with the longest steps and the number of unity batches. On a clean
# build without the compiler cache this is the build's cost on one core; it is watched as the
# code grows. Usage: tools/build-step-time.sh [build-dir] [longest-count]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build=${1:-$root/build/dev}
longest=${2:-10}
log=$build/.ninja_log
if [ ! -f "$log" ]; then
    echo "build-step-time: no ninja log in $build" >&2
    exit 1
fi

# Recompacting drops the lines of outputs the build no longer has (renumbered unity batches).
if command -v ninja >/dev/null 2>&1; then
    ninja -C "$build" -t recompact >/dev/null 2>&1 || true
fi

# Each line: start and end in ms, mtime, output, command hash. A step that ran again appends a
# line, so the last line of an output counts; a step with several outputs writes one line each
# with the same command hash and times, so it counts once.
steps=$(awk -F '\t' '
    /^#/ { next }
    { took[$4] = $2 - $1; command[$4] = $5 "/" $1 "/" $2 }
    END {
        for (output in took)
            if (!seen[command[output]]++)
                print took[output] "\t" output
    }' "$log" | sort -rn)

awk -F '\t' '
    { total += $1; count++ }
    $2 ~ /\/Unity\/unity_[^\/]*\.cxx\.o$/ { batches++ }
    END { printf "== build steps: %d, %d of them unity batches; summed step time %.0f s\n", count, batches, total / 1000 }
' <<<"$steps"
head -n "$longest" <<<"$steps" | awk -F '\t' '{ printf "   %6.1f s  %s\n", $1 / 1000, $2 }'
