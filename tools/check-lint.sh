#!/usr/bin/env bash
# Lints a built tree: clang-tidy (.clang-tidy) over every translation unit of src/ and sandbox/, and
# qmllint (.qmllint.ini) over the app's QML modules and the QML files its resources carry. Prints
# each finding and fails when there is one.
#   tools/check-lint.sh [--build DIR] [--jobs N] [cpp | qml]
# DIR is the built preset (build/release by default; it needs its compile_commands.json and its QML
# type information). N clang-tidy processes run at once, by default one per processor. ./test runs the
# clang-tidy part beside its tests.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/release
jobs=$(nproc)
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) break ;;
  esac
done
what=${1:-all}
tidy=${CLANG_TIDY:-clang-tidy-16}
qmllint=${QMLLINT:-/usr/lib/qt6/bin/qmllint}

out=
# An interrupted run leaves no logs behind.
trap '[ -z "$out" ] || rm -rf "$out"' EXIT
trap 'exit 130' INT TERM

lint_cpp() {
  [ -f "$build/compile_commands.json" ] || { echo "No $build/compile_commands.json: configure the preset first." >&2; return 1; }
  # Our own sources only: what the build generates (moc, resources, QML caches) lies under $build.
  mapfile -t units < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
    grep -E "^$root/(src|sandbox)/" | sort -u)
  [ ${#units[@]} -gt 0 ] || return 0
  out=$(mktemp -d)
  # One process per unit, its output kept apart so that findings do not interleave.
  printf '%s\n' "${units[@]}" | xargs -P "$jobs" -I{} sh -c '
    "$0" -p "$1" --quiet --extra-arg=-Wno-unknown-warning-option "$2" >"$3/$(printf %s "$2" | cksum | cut -d" " -f1).log" 2>&1 ||
      echo "$2" >>"$3/failed"' "$tidy" "$build" {} "$out"
  if [ -f "$out/failed" ]; then
    # A header's finding is reported by every unit that includes it: print each once.
    cat "$out"/*.log | grep -vE '^[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated\.$|^Suppressed |^Use -header-filter|^Error while processing' |
      awk '/: (warning|error): / { seen = ($0 in shown); shown[$0] = 1 } !seen' >&2 || true
    echo "clang-tidy: findings in $(wc -l <"$out/failed") of ${#units[@]} translation units." >&2
    rm -rf "$out"
    return 1
  fi
  rm -rf "$out"
}

lint_qml() {
  local status=0
  # Each module's own lint target knows its files, resources and import paths.
  cmake --build "$build" --target ostrel_qmllint -- -k 0 >"$build/qmllint.log" 2>&1 || status=1
  # The QML loaded from the resources (the splash's animation, the web page view) belongs to no module.
  "$qmllint" --bare -I "$build/qml" -I "$(qtpaths6 --query QT_INSTALL_QML)" \
    "$root"/resources/*/*.qml >>"$build/qmllint.log" 2>&1 || status=1
  if [ $status -ne 0 ]; then
    grep -vE '^\[[0-9]+/[0-9]+\]|^FAILED: |^ninja: |^cd .*qmllint ' "$build/qmllint.log" >&2 || true
    echo "qmllint: findings (all of them in $build/qmllint.log)." >&2
  fi
  return $status
}

case $what in
  cpp) lint_cpp ;;
  qml) lint_qml ;;
  all) status=0; lint_qml || status=1; lint_cpp || status=1; exit $status ;;
  *) echo "usage: $0 [--build DIR] [--jobs N] [cpp | qml]" >&2; exit 2 ;;
esac
