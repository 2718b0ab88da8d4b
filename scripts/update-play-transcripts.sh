#!/usr/bin/env bash
# Writes the golden transcripts tests/cli/play/*.txt anew from qor-story's --play as
# it is now. Read every changed transcript (git diff) before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${QOR_TEST_BUILD_DIR:-build/test}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DQOR_BUILD_TESTS=ON -DQOR_SANITIZE=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target qor-story
python3 tests/cli/run_play_tests.py "$build_dir/src/cli/qor-story" tests/cli/play --update
git status --short tests/cli/play
