#!/usr/bin/env bash
# Installs what is missing, builds MiniQuorvel and the controller simulator (nothing else) and
# starts MiniQuorvel. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build -- MiniQuorvel quorvel-sim
exec ./build/src/MiniQuorvel "$@"
