#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs each for a while.
#   tools/fuzz.sh [SECONDS] [documents|links|search|help_page_scripts ...]   (default: 180 s each, all)
# Inputs that crash or hang land in build/fuzz/findings/; the corpus grows in build/fuzz/corpus/,
# seeded from fuzz/corpus/. Replay one finding: build/fuzz/bin/fuzz_<target> <file>. The test suite
# replays the seeds and every finding kept here (fuzz_replay_<target>), with the project's compiler.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-180}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(documents links search help_page_scripts)

# clang 16 and its sanitizer and fuzzer runtimes, beside what ./run installs.
missing=()
while read -r package; do
  case "$package" in ''|'#'*) continue ;; esac
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done < tools/fuzz-packages.txt
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=(); [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
fi
"$root/tools/ensure-deps.sh"

if [ ! -f build/fuzz/build.ninja ]; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
    -DOSTREL_FUZZ=ON -DOSTREL_BUILD_TESTS=OFF -DOSTREL_BUILD_BENCH=OFF >/dev/null
fi
cmake --build build/fuzz -j "${OSTREL_JOBS:-3}" --target "${targets[@]/#/fuzz_}"

mkdir -p build/fuzz/findings
# Undefined behaviour would otherwise be printed and passed over: stop on it, so that the input is
# kept among the findings like a crash.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
status=0
for target in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$target"
  dict=(); [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
  echo "fuzz_$target: ${seconds} s"
  QT_QPA_PLATFORM=offscreen "build/fuzz/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="build/fuzz/findings/$target-" "build/fuzz/corpus/$target" "fuzz/corpus/$target" || status=1
done
exit $status
