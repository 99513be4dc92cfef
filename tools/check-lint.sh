#!/usr/bin/env bash
# Lints a built tree: clang-tidy (.clang-tidy) and clazy's level-1 checks over every translation unit
# of src/ and sandbox/, and qmllint (.qmllint.ini) over the app's QML modules and the QML files its
# resources carry. Prints each finding and fails when there is one.
#   tools/check-lint.sh [--build DIR] [--jobs N] [--units FILE] [cpp | qml]
# DIR is the built preset (build/release by default; it needs its compile_commands.json and its QML
# type information). N units are checked at once, by default one per processor. FILE names the units
# to check, one a line (tools/changed-units.sh prints those a change touched); by default every one.
# ./test runs the C++ part beside its tests.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/release
jobs=$(nproc)
only=
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --units) only=$2; shift 2 ;;
    *) break ;;
  esac
done
what=${1:-all}
tidy=${CLANG_TIDY:-clang-tidy-16}
qmllint=${QMLLINT:-/usr/lib/qt6/bin/qmllint}
clazy=${CLAZY:-clazy-standalone}
# clazy's level 0 and 1, less:
# - non-pod-global-static: it guards the start-up of libraries that many programs load; ours are
#   linked into one program each, and the sandbox's services register themselves with statics.
clazy_checks=level1,no-non-pod-global-static

out=
# An interrupted run leaves no logs behind.
trap '[ -z "$out" ] || rm -rf "$out"' EXIT
trap 'exit 130' INT TERM

lint_cpp() {
  [ -f "$build/compile_commands.json" ] || { echo "No $build/compile_commands.json: configure the preset first." >&2; return 1; }
  # Our own sources only: what the build generates (moc, resources, QML caches) lies under $build.
  mapfile -t units < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
    grep -E "^$root/(src|sandbox)/" | sort -u | { if [ -n "$only" ]; then grep -Fxf "$only" || true; else cat; fi; })
  [ ${#units[@]} -gt 0 ] || return 0
  command -v "$clazy" >/dev/null || { echo "No $clazy: install the package clazy (tools/packages.txt)." >&2; return 1; }
  out=$(mktemp -d)
  # Per unit, clang-tidy and then clazy, their output kept apart so that findings do not interleave.
  # clazy runs on clang 14, whose parser needs tools/clazy's stand-in for <source_location>.
  printf '%s\n' "${units[@]}" | xargs -P "$jobs" -I{} sh -c '
    log="$3/$(printf %s "$2" | cksum | cut -d" " -f1).log"
    "$0" -p "$1" --quiet --extra-arg=-Wno-unknown-warning-option "$2" >"$log" 2>&1 || echo "$2" >>"$3/failed"
    "$4" -p "$1" -checks="$5" -header-filter="/(src|sandbox)/" -ignore-dirs="$1" \
      --extra-arg-before=-isystem"$6/tools/clazy" --extra-arg=-Wno-unknown-warning-option "$2" >>"$log" 2>&1 ||
      echo "$2" >>"$3/failed"' "$tidy" "$build" {} "$out" "$clazy" "$clazy_checks" "$root"
  if [ -f "$out/failed" ]; then
    # A header's finding is reported by every unit that includes it: print each once.
    cat "$out"/*.log | grep -vE '^[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated\.$|^Suppressed |^Use -header-filter|^Error while processing' |
      awk '/: (warning|error): / { seen = ($0 in shown); shown[$0] = 1 } !seen' >&2 || true
    echo "clang-tidy and clazy: findings in $(sort -u "$out/failed" | wc -l) of ${#units[@]} translation units." >&2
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
    # A finding's message with its line of code and marker; the compiler's notes are left to the count.
    awk '/^(Warning|Info): / { shown = ($0 ~ /^Warning: /) } shown && !/^\[[0-9]+\/[0-9]+\]|^FAILED: |^ninja: |^cd .*qmllint / { print }' \
      "$build/qmllint.log" >&2 || true
    echo "qmllint: findings (all of them in $build/qmllint.log)." >&2
  fi
  # What the QML compiler leaves to the interpreter, by kind (.qmllint.ini says why they pass).
  grep -E '^Info: .*(Could not compile|won.t be compiled|without type annotation)' "$build/qmllint.log" |
    sed -E 's/^Info: [^ ]+: //; s/^Could not compile (binding for|function) [A-Za-z0-9_.]+: //' |
    sed -E 's/^Member .* can be shadowed$/a C++ member not declared FINAL/; s/"[^"]*"/…/g' |
    sed -E 's/(property|name|Instruction|Type) [A-Za-z0-9_…]+/\1 …/g; s/ (of|from|to) .*$/ \1 …/' |
    sort | uniq -c | sort -rn | awk 'NR == 1 { print "qmllint: the QML compiler leaves these to the interpreter:" } { print }'
  return $status
}

case $what in
  cpp) lint_cpp ;;
  qml) lint_qml ;;
  all) status=0; lint_qml || status=1; lint_cpp || status=1; exit $status ;;
  *) echo "usage: $0 [--build DIR] [--jobs N] [--units FILE] [cpp | qml]" >&2; exit 2 ;;
esac
