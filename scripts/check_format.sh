#!/usr/bin/env bash
# Fails when a C++ source is not formatted as .clang-format says, naming the files to fix.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -co --exclude-standard -z -- '*.h' '*.cpp'; }
else
  list() { find . -path ./build -prune -o \( -name '*.h' -o -name '*.cpp' \) -print0; }
fi
if ! out=$(list | xargs -0 -r -P "$(nproc)" -n 16 clang-format --dry-run --Werror 2>&1); then
  echo "not formatted (run clang-format -i on them):" >&2
  grep -o '^[^:]*\.\(h\|cpp\)' <<<"$out" | sort -u | sed 's/^/  /' >&2
  exit 1
fi
