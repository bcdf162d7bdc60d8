#!/usr/bin/env bash
# build.sh [--configure-only] DIR [cmake options...] [-- targets...]: configures the project into
# DIR and builds the targets named (all without), on every processor.
# A new build folder uses Ninja where it is installed; an existing one keeps its generator.
set -euo pipefail
cd "$(dirname "$0")/.."
nur_konfigurieren=false
if [ "${1-}" = "--configure-only" ]; then
  nur_konfigurieren=true
  shift
fi
dir=$1; shift
optionen=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  optionen+=("$1")
  shift
done
[ $# -gt 0 ] && shift
ziele=()
for ziel in "$@"; do
  ziele+=(--target "$ziel")
done
generator=()
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${optionen[@]}" >/dev/null
if ! $nur_konfigurieren; then
  cmake --build "$dir" -j"$(nproc)" "${ziele[@]}"
fi
