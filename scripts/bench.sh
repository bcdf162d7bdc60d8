#!/usr/bin/env bash
# bench.sh [RUNS]: times the README's two commands as a new user meets them, each from a fresh
# clone of the commit checked out here (changes not committed are not in it):
# - scripts/test.sh RUNS times (default 3): its total and the time of each of its phases
#   (configure, build and suite, plain and under the sanitizers; the two sides run side by side);
# - scripts/run.sh once: the time until the program starts (its build done) and until its first
#   window shows, on a display of its own (Xvfb), after which it is ended.
# Prints figures and asserts nothing; run it on an otherwise quiet machine. The clones are made
# below TMPDIR and removed afterwards.
set -euo pipefail
quelle=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
commit=$(git -C "$quelle" rev-parse HEAD)
arbeit=$(mktemp -d)
xvfb=
programm=
aufraeumen() {
  [ -z "$programm" ] || kill "$programm" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$arbeit"
}
trap aufraeumen EXIT

jetzt() { date +%s.%N; }
seit() { awk -v a="$1" -v b="$(jetzt)" 'BEGIN { printf "%.1f", b - a }'; }
klonen() {
  git clone --quiet "$quelle" "$1"
  git -C "$1" checkout --quiet --detach "$commit"
}

echo "== commit $commit, $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
bash "$quelle/scripts/deps.sh"

for ((i = 1; i <= runs; i++)); do
  klon=$arbeit/test$i
  klonen "$klon"
  anfang=$(jetzt)
  rc=0
  bash "$klon/scripts/test.sh" >"$arbeit/test$i.log" 2>&1 || rc=$?
  echo "== scripts/test.sh, run $i of $runs: $(seit "$anfang") s, exit status $rc"
  sed -n '/^== phases/,$p' "$arbeit/test$i.log"
  [ "$rc" -eq 0 ] || tail -n 60 "$arbeit/test$i.log"
  rm -rf "$klon"
done

# scripts/run.sh on a display of its own, with a user store of its own.
klon=$arbeit/run
klonen "$klon"
mkdir -p "$arbeit/store"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$arbeit/display" 2>/dev/null &
xvfb=$!
until [ -s "$arbeit/display" ]; do
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start"; exit 1; }
  sleep 0.05
done
export DISPLAY=:$(cat "$arbeit/display")
unset QT_QPA_PLATFORM
anfang=$(jetzt)
XDG_CONFIG_HOME=$arbeit/store bash "$klon/scripts/run.sh" >"$arbeit/run.log" 2>&1 &
programm=$!
# run.sh replaces itself with the program once it is built.
until [[ "$(readlink "/proc/$programm/exe" 2>/dev/null)" == */MiniQuorvel ]]; do
  kill -0 "$programm" 2>/dev/null || { echo "scripts/run.sh ended before the program started"; cat "$arbeit/run.log"; exit 1; }
  sleep 0.05
done
gebaut=$(seit "$anfang")
if timeout 120 xdotool search --sync --onlyvisible --pid "$programm" >/dev/null; then
  fenster=$(seit "$anfang")
else
  fenster="(no window within 120 s)"
fi
kill -TERM "$programm"
wait "$programm" || true
programm=
echo "== scripts/run.sh: program built and started after $gebaut s, window shown after $fenster s"
