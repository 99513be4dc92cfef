#!/usr/bin/env bash
# Configures and builds one preset (release by default).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-release}
jobs=${OSTREL_JOBS:-$(nproc)}
cd "$root"
build="build/$preset"
# A build folder copied with the tree still names the tree it was configured for: building in it
# would regenerate into that tree and build its sources. Such a folder is configured afresh.
cache="$build/CMakeCache.txt"
if [ -f "$cache" ]; then
  home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
  if [ -z "$home" ] || [ "$(cd "$home" 2>/dev/null && pwd -P)" != "$(pwd -P)" ]; then
    echo "build.sh: $build was configured for ${home:-another tree}; configuring it afresh" >&2
    rm -rf "$build"
  fi
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" -j "$jobs"
