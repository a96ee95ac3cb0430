#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh             the normal build and suite (build/)
#   scripts/test.sh --sanitize  clang with AddressSanitizer and UBSan (build-sanitize/),
#                               every test that needs no web engine
#   scripts/test.sh --all       both, the normal suite first (what CI runs)
# The normal suite ends with the end-to-end suite (tests/e2e): the programs as
# scripts/run.sh builds them, driven from their windows on a virtual screen.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=normal
case "${1:-}" in
  --sanitize) mode=sanitize ;;
  --all) mode=all ;;
  "") ;;
  *) echo "usage: $0 [--sanitize|--all]" >&2; exit 2 ;;
esac

scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

run_normal() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$jobs"
  (cd build && ctest --output-on-failure -j "$jobs" --timeout 300)
  # Its own screen, window manager and session bus; screenshots of the roads
  # (and of any failure) go to build/e2e-shots.
  timeout 900 /usr/bin/python3 tests/e2e/run_e2e.py --build build --shots build/e2e-shots
}

run_sanitize() {
  CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DRL_SANITIZE=ON -DRL_FUZZ=ON >/dev/null
  cmake --build build-sanitize -j "$jobs"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_odr_violation=0"
  export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/cmake/ubsan.supp"
  (cd build-sanitize && ctest --output-on-failure -j "$jobs" --timeout 600 -LE browser)
}

case "$mode" in
  normal) run_normal ;;
  sanitize) run_sanitize ;;
  all) run_normal; run_sanitize ;;
esac
