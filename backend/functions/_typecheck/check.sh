#!/usr/bin/env bash
# Type-checks the functions offline with the system's tsc: a copy of them whose relative
# imports lose their ".ts" ending (the edge runtime wants it, this tsc refuses it), beside the
# declarations of the runtime and of the engine's client they use.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
functions="$(dirname "$here")"
tsc="${TSC:-tsc}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cp "$here"/tsconfig.json "$here"/*.d.ts "$work"/
mkdir "$work/functions"
(cd "$functions" && find . -name '*.ts' -not -path './_typecheck/*' -print0) |
  while IFS= read -r -d '' file; do
    mkdir -p "$work/functions/$(dirname "$file")"
    sed -E 's#(from "\.{1,2}/[^"]*)\.ts"#\1"#' "$functions/$file" > "$work/functions/$file"
  done
"$tsc" -p "$work/tsconfig.json"
echo "the functions type-check"
