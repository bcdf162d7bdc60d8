#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures and builds the project into DIR.
# A new build folder uses Ninja where it is installed; an existing one keeps its generator.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
generator=()
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
