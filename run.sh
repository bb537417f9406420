#!/usr/bin/env bash
# Builds in release mode, packs the assets (build/release/packed) and runs the main job.
#   ./run.sh          plays every level of assets/levels/ (in name order) with m3sim's first-move
#                     player: one result line per level; exits non-zero when any level fails
#   ./run.sh ARGS     runs m3sim ARGS (m3sim --help shows them)
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
m3_install_deps
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --parallel >&2  # stdout is for the results
# The shipped data first: the resource bundles, their list and the built-in store.
build/release/tools/m3pack/m3pack --assets assets --out build/release/packed >&2
if [ $# -gt 0 ]; then
  exec build/release/tools/m3sim/m3sim "$@"
fi
status=0
export LC_ALL=C  # name order independent of the locale
for level in assets/levels/*.json; do
  build/release/tools/m3sim/m3sim play "$level" --player first || status=1
done
exit "$status"
