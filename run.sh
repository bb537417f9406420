#!/usr/bin/env bash
# Builds in release mode and runs the main job.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
m3_install_deps
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --parallel
if [ $# -gt 0 ]; then
  exec build/release/tools/m3sim/m3sim "$@"
fi
exec build/release/tools/m3sim/m3sim config assets/engine/MatchThreeConfig.yaml
