#!/usr/bin/env bash
# Installs what ./fuzz.sh needs (clang and its libFuzzer and sanitizer runtimes),
# but only the packages that are missing.
set -euo pipefail
exec "$(dirname "$0")/ensure-deps.sh" cmake make clang libclang-rt-14-dev
