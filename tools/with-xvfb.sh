#!/usr/bin/env bash
# Runs a command against an X server of its own, headless: with-xvfb.sh [SERVER ARGUMENT...] -- COMMAND...
# The server picks its own free display (`-displayfd`), so that many of these started at once never
# race for one number, as `xvfb-run -a` can (the loser's server fails to start and its command never
# runs). The command's status is this script's; the server ends with it.
set -uo pipefail
server=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  server+=("$1")
  shift
done
[ $# -gt 1 ] || { echo "usage: $0 [SERVER ARGUMENT...] -- COMMAND..." >&2; exit 2; }
shift
exec 3< <(exec Xvfb -displayfd 1 "${server[@]}" -nolisten tcp 2>/dev/null)
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
display=
read -r -t 60 display <&3 || display=
exec 3<&-
if [ -z "$display" ]; then
  echo "with-xvfb.sh: the X server did not start" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
