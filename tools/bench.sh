#!/usr/bin/env bash
# Builds the release preset and runs every benchmark in bench/, printing each figure beside its
# floor (the logging program's marked informative: it has none). The app's figures run under a
# private Xvfb unless DISPLAY is set; names given (launch, idle, scroll, play, rounds) choose among
# them. Exits non-zero when a figure misses or could not be measured.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/ensure-deps.sh"
"$root/tools/build.sh" release
bin="$root/build/release/bin"
status=0

echo "== the record store, decoding and logging"
for program in bench_log bench_api_decode; do
  "$bin/$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || status=1
done
# The store's program prints its own ratios beside their floors.
"$bin/bench_store" || status=1

echo "== the app"
if [ -z "${DISPLAY:-}" ]; then
  exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
  xvfb=$!
  read -r display <&3
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  export DISPLAY=":$display"
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
"$bin/bench_app" "$@" || status=1
exit $status
