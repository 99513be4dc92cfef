#!/usr/bin/env bash
# Fails when a built program's library path has an empty or relative entry, which the loader reads
# against the current folder: only absolute folders and folders beside the program may stand there.
set -uo pipefail
bin=${1:?usage: runpath-test.sh <folder of built programs>}
checked=0 bad=0
for f in "$bin"/*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  head -c 4 "$f" | grep -q 'ELF' || continue
  checked=$((checked + 1))
  paths=$(readelf -d "$f" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\2/p')
  [ -n "$paths" ] || continue
  IFS=: read -r -a entries <<<"$paths:"
  [[ "$paths" == *: || "$paths" == :* || "$paths" == *::* ]] && { echo "$f: empty entry in '$paths'"; bad=1; continue; }
  for e in "${entries[@]}"; do
    case $e in /* | '$ORIGIN' | '$ORIGIN/'*) ;; *) echo "$f: relative entry '$e' in '$paths'"; bad=1 ;; esac
  done
done
[ "$checked" -gt 0 ] || { echo "no programs in $bin"; exit 1; }
echo "$checked programs checked"
exit $bad
