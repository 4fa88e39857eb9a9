#!/usr/bin/env bash
# Installs the Debian packages the build needs, and any given as arguments,
# when any is missing.
#
#   scripts/install-deps.sh [PACKAGE...]
set -euo pipefail

packages=(cmake g++ make pkg-config libpugixml-dev libtinyexr-dev libopenexr-dev libpng-dev
          libcairo2-dev nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
          locales libxml2-utils ninja-build "$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
