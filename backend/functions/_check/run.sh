#!/usr/bin/env bash
# Checks the functions offline with the system's tsc and node.
#   run.sh typecheck   type-checks every function and shared module
#   run.sh test        also runs their tests (tests/*.test.mjs) under node's runner, the functions
#                      served as the runtime serves them over a fake of the engine's client
# It works on a copy whose relative imports end in ".js" instead of ".ts": the edge runtime wants
# the source's own ending, this tsc resolves ".js" to the source and refuses ".ts".
set -euo pipefail
mode="${1:-typecheck}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
functions="$(dirname "$here")"
tsc="${TSC:-tsc}"
node="${NODE:-node}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cp "$here"/tsconfig.json "$here"/*.d.ts "$work"/
mkdir "$work/functions"
(cd "$functions" && find . -name '*.ts' -not -path './_check/*' -print0) |
  while IFS= read -r -d '' file; do
    mkdir -p "$work/functions/$(dirname "$file")"
    sed -E 's#(from "\.{1,2}/[^"]*)\.ts"#\1.js"#' "$functions/$file" > "$work/functions/$file"
  done

case "$mode" in
typecheck)
  "$tsc" -p "$work/tsconfig.json"
  echo "the functions type-check"
  ;;
test)
  "$tsc" -p "$work/tsconfig.json" --noEmit false --outDir "$work/out" --rootDir "$work"
  echo '{"type": "module"}' > "$work/out/package.json"
  cp -r "$here/tests" "$work/out/tests"
  # The engine's client is the tests' fake, one folder down from every function's modules.
  find "$work/out/functions" -name '*.js' -exec \
    sed -i 's#"npm:@supabase/supabase-js@2"#"../../tests/support/fakeEngine.mjs"#' {} +
  "$node" --test "$work"/out/tests/*.test.mjs
  ;;
*)
  echo "usage: $0 typecheck|test" >&2
  exit 2
  ;;
esac
