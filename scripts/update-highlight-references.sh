#!/usr/bin/env bash
# Writes the colouring reference files tests/core/highlight/*.qor.marked anew from
# the highlighter as it is now. Review the difference (git diff) before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${QOR_TEST_BUILD_DIR:-build/test}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DQOR_BUILD_TESTS=ON -DQOR_SANITIZE=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target core_tests
QOR_UPDATE_HIGHLIGHT_REFERENCES=1 "$build_dir/tests/core_tests" --gtest_filter='HighlightReferences.*'
git status --short tests/core/highlight
