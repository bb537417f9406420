#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test (the level
# corpus sweep on a sample there), then builds in release and runs every test again there, the
# whole corpus sweep (ctest label "corpus") among them, then, alone, the development server's
# load test (label "load"), and last builds the fuzz targets with clang and runs each for 3 s.
#   ./test.sh --fuzz   instead builds the libFuzzer targets with clang in build/fuzz and runs
#                      (level loader, bundle reader) each for a bounded time (M3_FUZZ_SECONDS, default 60)
set -euo pipefail
cd "$(dirname "$0")"
# The sanitizer tree takes about 8 GB; a full disk shows as a compiler or linker crash, so say what is free.
echo "test.sh: $(df -Ph . | awk 'NR==2 {print $4}') free on the build disk"
. scripts/deps.sh
m3_install_deps
scripts/check_format.sh
scripts/check_layers.sh

# The libFuzzer targets, built with clang in build/fuzz: the engine and the platform they link
# compile there with clang's warnings as errors too. Each fuzz test runs for $1 seconds.
build_fuzz() {
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DM3_FUZZ=ON -DM3_BUILD_BENCH=OFF -DM3_FUZZ_SECONDS="$1" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    >/dev/null
  cmake --build build/fuzz --parallel --target m3_level_fuzz m3_bundle_fuzz
}
fuzz_env=(env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)

if [ "${1:-}" = "--fuzz" ]; then
  shift
  build_fuzz "${M3_FUZZ_SECONDS:-60}"
  exec "${fuzz_env[@]}" ctest --test-dir build/fuzz -L fuzz --output-on-failure "$@"
fi

# The sanitizer tree also compiles the benchmarks, so they keep building; their numbers mean
# something only in a release tree (run.sh's). The release test tree builds and runs the whole
# suite too (the release rules hold there: HTTPS only, no developer aids), with the whole corpus
# sweep (every level, every player, 20 seeds); it plays on the sanitizer tree's packed bundles and
# tables.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DM3_SANITIZE=ON -DM3_BUILD_BENCH=ON >/dev/null
cmake --build build/asan --parallel
cmake -S . -B build/release-tests -G Ninja -DCMAKE_BUILD_TYPE=Release -DM3_BUILD_BENCH=OFF \
  -DM3_DATA_FROM="$PWD/build/asan" >/dev/null
cmake --build build/release-tests --parallel
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Every test under the sanitizers, with a sample of the corpus sweep; then every test in release.
# A test that fails is run once more before the run fails; a test that fails twice still fails the
# run. The three seen failing once (the random-kill update test, the hostile-mailbox test, a
# disposed web socket client's) are mended; a first failure's output stays in the log, to be read.
ctest --test-dir build/asan --output-on-failure --parallel "$(nproc)" --repeat until-pass:2 "$@"
ctest --test-dir build/release-tests -LE load --output-on-failure --parallel "$(nproc)" --repeat until-pass:2 "$@"
# The development server under load (about 25 s, alone: its bounds are wall-clock ones).
ctest --test-dir build/release-tests -L load --output-on-failure "$@"
# The clang build of the fuzz targets, so that what only clang warns about shows at once, and a
# short run of each (a few seconds).
build_fuzz 3
"${fuzz_env[@]}" ctest --test-dir build/fuzz -L fuzz --output-on-failure --parallel 2
