#!/usr/bin/env bash
# Runs one test case for ctest, and once more, alone, when it fails: the journeys drive a real window,
# real decoding and a real sandbox on whatever else the machine is doing. A case that fails twice
# fails; one that passed only at its second try passes, and leaves in DIR its name and what its first
# try said, which ./test prints at its end so that a case that fails now and then is seen.
#   tools/run-case.sh --name NAME --record DIR [--limit SECONDS] [--once] -- COMMAND...
# SECONDS bounds each try. --once gives no second try (the fault suites: a fault that showed once
# has been found, whatever a second try says).
set -uo pipefail
name= record= limit=0 once=0
while [ $# -gt 0 ]; do
  case $1 in
    --name) name=$2; shift 2 ;;
    --record) record=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    --once) once=1; shift ;;
    --) shift; break ;;
    *) echo "run-case.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -n "$name" ] && [ -n "$record" ] && [ $# -gt 0 ] || { echo "usage: $0 --name NAME --record DIR [--limit S] [--once] -- COMMAND..." >&2; exit 2; }

first=$(mktemp)
trap 'rm -f "$first"' EXIT

# One try, its output shown as it comes and kept in $1; its status is the command's (124 when it ran
# out of time). `timeout` signals the command's whole process group, an X server under it too.
try() {
  local log=$1
  shift
  if [ "$limit" -gt 0 ]; then
    timeout --kill-after=15 "$limit" "$@" 2>&1 | tee "$log"
  else
    "$@" 2>&1 | tee "$log"
  fi
  return "${PIPESTATUS[0]}"
}

# What a try said about its failure: each failed expectation with the lines after it, or how it ended.
why() {
  local log=$1 status=$2 said
  said=$(awk '/: Failure$/ { context = 6 } /^\[/ { context = 0 } context > 0 { print "    " $0; --context; next }
              /^\[  FAILED  \] .*\([0-9]+ ms\)$/ { print "    " $0 }' "$log" | head -n 30)
  if [ -n "$said" ]; then
    printf '%s\n' "$said"
  elif [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "    ran out of its $limit s; its last lines:"
    tail -n 8 "$log" | sed 's/^/    /'
  else
    echo "    ended with status $status; its last lines:"
    tail -n 8 "$log" | sed 's/^/    /'
  fi
}

try "$first" "$@"
status=$?
[ "$status" -ne 0 ] || exit 0
if [ "$once" -eq 1 ]; then
  exit "$status"
fi
echo
echo "=== $name failed (status $status); its second try, alone:"
second=$(mktemp)
trap 'rm -f "$first" "$second"' EXIT
try "$second" "$@"
again=$?
if [ "$again" -eq 0 ]; then
  mkdir -p "$record"
  { echo "$name"; why "$first" "$status"; } >"$record/$(printf %s "$name" | tr -c 'A-Za-z0-9._-' '_').txt"
  exit 0
fi
echo "=== $name failed at both tries"
exit "$again"
