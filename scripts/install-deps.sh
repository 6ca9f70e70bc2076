#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Tarnwick need.
# Does nothing when they are all present; uses sudo when not run as root.
set -euo pipefail

# clang and its runtime libraries build the libFuzzer targets.
packages=(qt6-base-dev cmake ninja-build g++ libgtest-dev xvfb xauth fonts-dejavu-core clang
    libclang-rt-14-dev zlib1g-dev)
for option in "$@"; do
    case "$option" in
        --with-benchmarks) packages+=(libbenchmark-dev) ;;
        # Building the Debian package and installing it into a clean root.
        --with-packaging) packages+=(dpkg-dev debootstrap appstream desktop-file-utils) ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
    as_root=(sudo)
fi
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y \
    --no-install-recommends "${missing[@]}"
