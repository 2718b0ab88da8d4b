#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it with the given story
# (or the sample story). The settings file QOREditor.ini lives in the folder you
# start it from. qor-story, the checker without Qt, is built beside it.
set -euo pipefail
project=$(cd "$(dirname "$0")" && pwd)
"$project/scripts/ensure-deps.sh"

build_dir="$project/build/release"
cmake -S "$project" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DQOR_BUILD_TESTS=OFF \
    -DQOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target qor-editor qor-story manual -j"$(nproc)"

story=${1:-"$project/examples/sample.qor"}
exec "$build_dir/app/qor-editor" "$story"
