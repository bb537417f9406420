#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
m3_install_deps
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DM3_SANITIZE=ON >/dev/null
cmake --build build/asan --parallel
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build/asan
ctest --output-on-failure --parallel "$(nproc)" "$@"
