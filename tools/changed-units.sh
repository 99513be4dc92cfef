#!/usr/bin/env bash
# Prints the translation units of src/ and sandbox/ that a change touched: those whose source, or a
# header they include (as the last build saw them), differs from where the branch left its base, in a
# commit or in the working tree. The base is the branch's upstream, else origin/main, else main; a
# tree with none of them prints every unit.
#   tools/changed-units.sh [--build DIR] [BASE]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/release
if [ "${1:-}" = --build ]; then build=$(cd "$2" && pwd); shift 2; fi
cd "$root"
base=${1:-}
if [ -z "$base" ]; then
  for ref in '@{upstream}' origin/main main; do
    if git rev-parse -q --verify "$ref^{commit}" >/dev/null 2>&1; then base=$ref; break; fi
  done
fi
units() { sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" | grep -E "^$root/(src|sandbox)/" | sort -u; }
if [ -z "$base" ]; then units; exit 0; fi
fork=$(git merge-base HEAD "$base")
changed=$( { git diff --name-only "$fork"; git ls-files --others --exclude-standard; } | sed "s|^|$root/|" | sort -u)
[ -n "$changed" ] || exit 0
# Each object's first dependency is its source; the ones after it are what it includes.
ninja -C "$build" -t deps 2>/dev/null | awk -v build="$build" '
  # A path relative to the build folder, made absolute and without its ".." steps.
  function absolute(path,    parts, n, i, out, depth, kept) {
    if (path !~ /^\//) path = build "/" path
    n = split(path, parts, "/")
    depth = 0
    for (i = 2; i <= n; ++i) {
      if (parts[i] == "..") { if (depth > 0) --depth }
      else if (parts[i] != "." && parts[i] != "") kept[++depth] = parts[i]
    }
    out = ""
    for (i = 1; i <= depth; ++i) out = out "/" kept[i]
    return out
  }
  NR == FNR { changed[$0] = 1; next }
  /^[^ ].*: #deps/ { source = ""; next }
  /^    / {
    path = absolute(substr($0, 5))
    if (source == "") source = path
    if (path in changed) hit[source] = 1
  }
  END { for (s in hit) print s }
' <(printf '%s\n' "$changed") - | sort -u | comm -12 - <(units)
# A source the last build has not seen yet.
printf '%s\n' "$changed" | grep -E '\.cpp$' | comm -12 - <(units) || true
