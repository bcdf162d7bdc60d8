#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice: once plain (build) and
# once under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan).
# Both builds run side by side, the sanitizer build first in line for the processors, and each
# suite starts as soon as its own build is done; so the plain build fills the time in which the
# sanitizer build or suite leaves processors idle. Each side writes to its own log (test.log in
# its build folder), shown in full when that side ends. At the end: the times of the phases.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

zeiten=$(mktemp)
trap 'rm -f "$zeiten"' EXIT
jetzt() { date +%s.%N; }
anfang=$(jetzt)

# phase NAME COMMAND...: runs the command and notes when it began and ended.
phase() {
  local name=$1 von rc=0
  shift
  von=$(jetzt)
  "$@" || rc=$?
  printf '%s\t%s\t%s\t%s\n' "$name" "$von" "$(jetzt)" "$rc" >>"$zeiten"
  awk -v n="$name" -v a="$anfang" -v v="$von" -v b="$(jetzt)" -v rc="$rc" 'BEGIN {
    printf "== %-16s %s after %.1f s (%.1f s from the start)\n", n, (rc == 0 ? "done" : "FAILED"), b - v, b - a }' >&3
  return "$rc"
}

# seite NAME DIR NICENESS TARGET TESTS [cmake options...]: configures DIR, builds TARGET at the
# given niceness, runs the suite with TESTS tests at a time.
seite() {
  local name=$1 dir=$2 nice=$3 ziel=$4 tests=$5
  shift 5
  phase "configure $name" bash scripts/build.sh --configure-only "$dir" "$@" &&
    phase "build $name" nice -n "$nice" cmake --build "$dir" -j"$jobs" --target "$ziel" &&
    phase "suite $name" ctest --test-dir "$dir" --output-on-failure -j"$tests"
}

exec 3>&1
mkdir -p build build-asan
echo "== plain build and suite in build (log build/test.log), sanitizer build and suite in build-asan (log build-asan/test.log)"
# The plain side builds everything, the tools too; the sanitizer side what the suite needs.
# The plain tests wait more than they compute: twice as many as processors run at a time.
seite plain build 10 all $((2 * jobs)) >build/test.log 2>&1 &
plain=$!
seite sanitizer build-asan 0 mq_testprogramme "$jobs" -DMQ_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >build-asan/test.log 2>&1 &
asan=$!

fehler=0
declare -A logs=([$plain]=build/test.log [$asan]=build-asan/test.log)
# The log of each side as it ends.
while [ ${#logs[@]} -gt 0 ]; do
  rc=0
  wait -n -p fertig "${!logs[@]}" || rc=$?
  echo "== ${logs[$fertig]}"
  cat "${logs[$fertig]}"
  unset "logs[$fertig]"
  [ "$rc" -eq 0 ] || fehler=1
done

echo "== phases (seconds from the start)"
sort -t$'\t' -k2,2n "$zeiten" | awk -F'\t' -v a="$anfang" '{
  printf "   %-20s %7.1f %7.1f %7.1f s%s\n", $1, $2 - a, $3 - a, $3 - $2, ($4 == 0 ? "" : "  FAILED") }'
awk -v a="$anfang" -v b="$(jetzt)" 'BEGIN { printf "   %-20s %7.1f %7.1f %7.1f s\n", "total", 0, b - a, b - a }'
exit "$fehler"
