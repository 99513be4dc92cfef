#!/usr/bin/env bash
# Prints why the named tests failed, from ctest's log of the last run: each failed expectation with
# the lines that follow it, and the cases that failed, at each try (tools/run-case.sh). The test run
# prints it last, so that the end of its output says what went wrong without the whole log. A test
# that failed without saying so (a crash, a wrapper's own failure) shows its output's last lines.
# Usage: tools/failure-excerpt.sh <LastTest.log> <test>...
set -euo pipefail
log=$1
shift
[ -f "$log" ] || exit 0
for name in "$@"; do
  echo "--- $name"
  awk -v name="$name" '
    /^[0-9]+\/[0-9]+ Test: / { current = $3; context = 0; next }
    current != name { next }
    { last[seen++ % 12] = $0 }
    /^=== .* its second try, alone:$/ { print "  at its second try:"; context = 0; next }
    /: Failure$/ { context = 5 }
    /^\[/ { context = 0 }
    context > 0 { print "  " $0; --context; ++said; next }
    /\[  FAILED  \] .*\([0-9]+ ms\)$/ { print "  " $0; ++said }
    END {
      if (said || !seen) exit
      print "  no failure named; its last lines:"
      for (i = (seen > 12 ? seen - 12 : 0); i < seen; ++i) print "  " last[i % 12]
    }
  ' "$log" | head -n 40
done
