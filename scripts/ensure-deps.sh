#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the editor need, but only
# those that are missing, so a machine that has them all is left alone. Given
# package names, installs those instead.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    libgtest-dev
    nlohmann-json3-dev
    libgraphviz-dev graphviz libigraph-dev
    libhunspell-dev hunspell-en-us hunspell-en-gb
    qt6-base-dev qt6-base-dev-tools libgl-dev
    fonts-liberation
    xvfb xdotool xclip x11-utils openbox
    python3
    cmark-gfm
    neovim
    help2man dpkg-dev file
)
(($#)) && packages=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
