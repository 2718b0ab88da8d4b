#!/usr/bin/env bash
# Installs what is missing, builds the editor and its tests with AddressSanitizer and
# UBSan, and runs every test. The sanitizer options the programs carry (see
# tests/sanitizer/) can be added to through ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-deps.sh

build_dir=${QOR_TEST_BUILD_DIR:-build/test}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DQOR_BUILD_TESTS=ON -DQOR_SANITIZE=ON
cmake --build "$build_dir" -j"$(nproc)"
cd "$build_dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
