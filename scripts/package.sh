#!/usr/bin/env bash
# Makes the Debian package build/package/qor-editor_<version>_<arch>.deb from a
# Release build of its own (installed under /usr), then checks what it holds and
# runs its programs from the unpacked package.
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
"$project/scripts/ensure-deps.sh"

build_dir="$project/build/package"
cmake -S "$project" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DQOR_BUILD_TESTS=OFF \
    -DQOR_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
rm -f "$build_dir"/qor-editor_*.deb
(cd "$build_dir" && cpack -G DEB)
python3 "$project/tests/package/check_package.py" "$build_dir"/qor-editor_*.deb
