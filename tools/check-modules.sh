#!/usr/bin/env bash
# Checks that the modules under src/ depend one way only: a file includes only its own module's
# headers and those of the modules listed before it (the order of docs/architecture.md), a screen
# family never includes another, and every library's CMake dependencies point the same way.
# Prints each breach and fails when there is one.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

{
  # One line a use: "include <file>:<line> <user folder> <used folder>".
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+/' src --include='*.h' --include='*.cpp' |
    sed -E 's|^src/(([^:]*)/[^/:]+):([0-9]+):[^"]*"([^"]+)/[^/"]+".*|include src/\1:\3 \2 \4|'
  # One line a dependency: "cmake <file> <library> <dependency>".
  for cmake in $(find src -name CMakeLists.txt | sort); do
    sed 's/#.*//' "$cmake" | tr '\n' ' ' |
      { grep -oE 'ostrel_add_(qml_)?library\([^)]*\)' || true; } |
      awk -v file="$cmake" '{
        sub(/^ostrel_add_(qml_)?library\( */, ""); own = $1
        for (i = 2; i <= NF; i++)
          if ($i ~ /^ostrel::/) { dep = $i; sub(/^ostrel::/, "", dep); sub(/[^A-Za-z0-9_].*$/, "", dep); print "cmake", file, own, dep }
      }'
  done
} | awk '
  BEGIN {
    n = split("foundation platform config net nimbrel api store content station account analytics context ui screens app", order, " ")
    for (i = 1; i <= n; i++) rank[order[i]] = i
    # Libraries that live in a module subfolder, and the app library.
    folder["images"] = "net/images"; folder["playback"] = "nimbrel/playback"
    folder["tiles"] = "ui/tiles"; folder["shell"] = "app"
  }
  # The module of a folder below src/, and for a screen its family ("screens/player").
  function module(path,   parts) {
    split(path, parts, "/")
    if (!(parts[1] in rank)) return ""
    return parts[1] == "screens" ? parts[1] "/" parts[2] : parts[1]
  }
  function library(name) {
    sub(/_plugin$/, "", name)
    if (name in folder) return module(folder[name])
    return (name in rank) ? module(name) : module("screens/" name)
  }
  function allowed(user, used,   a, b) {
    split(user, a, "/"); split(used, b, "/")
    if (rank[b[1]] > rank[a[1]]) return 0
    return !(a[1] == "screens" && b[1] == "screens" && user != used)
  }
  $1 == "include" {
    user = module($3); used = module($4)
    if (user != "" && used != "" && !allowed(user, used)) { print $2 ": includes " $4 "/"; bad = 1 }
  }
  $1 == "cmake" {
    user = library($3); used = library($4)
    if (user == "" || used == "" || !allowed(user, used)) { print $2 ": " $3 " depends on ostrel::" $4; bad = 1 }
  }
  END { exit bad }
'
