#!/bin/sh
# one-attempt.sh MARK COMMAND...: runs COMMAND unless MARK exists. The mark stands while the command
# runs and goes when it passes, so a run that failed, crashed or was stopped leaves it, and a second
# attempt in the same run fails at once instead of hiding the first.
mark=$1
shift
if [ -e "$mark" ]; then
    echo "$(basename "$mark") failed earlier in this run; a fault test gets no second attempt" >&2
    exit 1
fi
mkdir -p "$(dirname "$mark")" && : >"$mark"
"$@"
status=$?
[ "$status" -eq 0 ] && rm -f "$mark"
exit "$status"
