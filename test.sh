#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test (the level
# corpus sweep on a sample there), then, in a release build, the whole corpus sweep (ctest label
# "corpus") and the network and task tests, which meet the release rules there (HTTPS only).
#   ./test.sh --fuzz   instead builds the libFuzzer targets with clang in build/fuzz and runs
#                      (level loader, bundle reader) each for a bounded time (M3_FUZZ_SECONDS, default 60)
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
m3_install_deps
scripts/check_format.sh
scripts/check_layers.sh

if [ "${1:-}" = "--fuzz" ]; then
  shift
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DM3_FUZZ=ON -DM3_BUILD_BENCH=OFF -DM3_FUZZ_SECONDS="${M3_FUZZ_SECONDS:-60}" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    >/dev/null
  cmake --build build/fuzz --parallel --target m3_level_fuzz m3_bundle_fuzz
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  exec ctest --test-dir build/fuzz -L fuzz --output-on-failure "$@"
fi
# The sanitizer tree also compiles the benchmarks, so they keep building; their numbers mean
# something only in a release tree (run.sh's). The release test tree builds just the corpus sweep
# (every level, every player, 20 seeds), the campaign road (the game headless over the first
# levels) and the network and task tests, and plays on the sanitizer tree's packed bundles and
# tables, so it never builds the packer and the table tool.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DM3_SANITIZE=ON -DM3_BUILD_BENCH=ON >/dev/null
cmake --build build/asan --parallel
cmake -S . -B build/release-tests -G Ninja -DCMAKE_BUILD_TYPE=Release -DM3_BUILD_BENCH=OFF \
  -DM3_DATA_FROM="$PWD/build/asan" >/dev/null
cmake --build build/release-tests --parallel \
  --target m3sim_corpus_tests m3battle_corpus_tests m3_app_road_tests m3_platform_tests m3_net_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Every test under the sanitizers, with a sample of the corpus sweep; then the whole sweep.
ctest --test-dir build/asan --output-on-failure --parallel "$(nproc)" "$@"
ctest --test-dir build/release-tests -L corpus --output-on-failure --parallel "$(nproc)" "$@"
ctest --test-dir build/release-tests --output-on-failure --parallel "$(nproc)" "$@" \
  -R '^(WebRequestTest|WebRequestLimitTest|WebClientTest|WebClientHopTest|WebClientTimeoutTest|WebClientUploadTest|FileUploadHandlerTest|FileUploadHandlerTimeoutTest|UdpSocketTest|TaskSchedulerTest|HttpClientTest|HttpClientRetryTest|HttpDownloadTest|HttpDownloadTimeoutTest|DownloaderTest|DownloaderTimeoutTest|CountryCodeHandlerTest|FileRuntimeTest)\.'
