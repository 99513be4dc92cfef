#!/usr/bin/env bash
# Builds the release preset and runs every benchmark in bench/, printing each figure beside its
# floor (the logging program's marked informative: it has none). The app's figures run under a
# private Xvfb unless DISPLAY is set; names given (launch, home, idle, scroll, favorites, schedule, play, cast, rounds, help) choose
# among them. Every row chosen prints every time: one that could not be measured (the build failed,
# no display, a program that ended early) prints NOT MEASURED with the reason. Exits non-zero when
# a figure misses or could not be measured. The players the app's playback is printed beside (mpv,
# gst-play-1.0, vlc) are installed from tools/bench-packages.txt; ./test needs none of them.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin="$root/build/release/bin"
status=0

# The app's rows, "name<TAB>unit<TAB>what" in the order they print, from the bench's own table.
app_rows() {
  sed -n 's/^BENCH_ROW([A-Za-z]*, "\([a-z]*\)", "\([^"]*\)", "\([^"]*\)")$/\1\t\2\t\3/p' \
    "$root/bench/app/Rows.def"
}

# Prints every app row chosen by the names given that is not in the output so far, as not measured
# with the reason, in the bench's own layout.
app_rows_not_measured() {
  local why=$1 printed=$2
  shift 2
  local load name unit what
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  while IFS=$'\t' read -r name unit what; do
    if [ $# -gt 0 ]; then
      local chosen=0 n
      for n in "$@"; do
        [ "$n" = "$name" ] || { [ "$n" = home ] && [ "$name" = launch ]; } && chosen=1
      done
      [ $chosen -eq 1 ] || continue
    fi
    awk -v row="  $what " 'index($0, row) == 1 { found = 1 } END { exit !found }' <<<"$printed" && continue
    printf '  %-58s %9s %-4s at most %9s  (%s; load %s)  NOT MEASURED\n' "$what" nan "$unit" nan "$why" "$load"
  done < <(app_rows)
}

# A program of Google Benchmark: its floors are its own last lines. One that could not run or ended
# early says so.
run_program() {
  local program=$1
  shift
  if [ ! -x "$bin/$program" ]; then
    echo "$program: NOT MEASURED (the program was not built)"
    status=1
    return
  fi
  "$bin/$program" "$@"
  local code=$?
  if [ $code -ne 0 ]; then
    [ $code -gt 128 ] && echo "$program: NOT MEASURED past this point (it ended on signal $((code - 128)))"
    status=1
  fi
}

built=1
# The players the app is printed beside; a row whose peer could not be installed is not measured.
"$root/tools/ensure-deps.sh" "$root/tools/bench-packages.txt" || echo "the peer players could not be installed"
if ! "$root/tools/ensure-deps.sh"; then
  built=0
  why="the packages it needs are missing"
elif ! "$root/tools/build.sh" release; then
  built=0
  why="the build failed"
fi

echo "== the record store, decoding, logging and search"
if [ $built -eq 1 ]; then
  for program in bench_log bench_api_decode; do
    run_program "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
  done
  # The store's program prints its own ratios beside their floors.
  run_program bench_store
  # Search over 5,000 shows: its own medians beside their floors.
  run_program bench_search
else
  echo "bench_log, bench_api_decode, bench_store, bench_search: NOT MEASURED ($why)"
  status=1
fi

echo "== the app"
printed=""
if [ $built -eq 1 ] && [ -z "${DISPLAY:-}" ]; then
  display=""
  if command -v Xvfb >/dev/null; then
    exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    read -r -t 30 display <&3 || display=""
  fi
  if [ -n "$display" ]; then
    export DISPLAY=":$display"
  else
    built=0
    why="Xvfb did not start"
  fi
fi
if [ $built -eq 1 ]; then
  export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
  # Each row prints as soon as it is measured; the output is kept to find the rows a bench that
  # ended early did not reach.
  output=$(mktemp)
  "$bin/bench_app" "$@" | tee "$output"
  code=${PIPESTATUS[0]}
  printed=$(cat "$output")
  rm -f "$output"
  [ $code -ne 0 ] && status=1
  if [ $code -eq 2 ]; then
    exit 2 # a name it does not know: nothing was measured
  elif [ $code -gt 128 ]; then
    why="the bench ended on signal $((code - 128)) before this row"
  elif [ $code -ne 0 ] && [ $code -ne 1 ]; then
    why="the bench ended with status $code before this row"
  else
    why="the bench did not reach this row"
  fi
else
  status=1
fi
missing=$(app_rows_not_measured "$why" "$printed" "$@")
if [ -n "$missing" ]; then
  echo "$missing"
  status=1
fi
exit $status
