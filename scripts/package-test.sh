#!/usr/bin/env bash
# Builds Tarnwick's Debian package, checks its desktop entry and AppStream metadata, installs it
# into a fresh Debian 12 root made with debootstrap (apt-get brings in its dependencies there),
# and starts the installed program in that root as an ordinary user: offscreen with the demo,
# which must open on a map, and without a window, listing the demo's maps. Then it checks that
# the install tree is as the package left it and that the user's copy of the demo was made.
#
# Needs root or sudo for debootstrap and chroot. TARNWICK_DEBIAN_MIRROR names another mirror.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --with-packaging

app_id=org.tarnwick.Tarnwick
mirror=${TARNWICK_DEBIAN_MIRROR:-http://deb.debian.org/debian}
build=build-package
as_root=()
if [[ $(id -u) -ne 0 ]]; then
    as_root=(sudo)
fi

echo "== Desktop entry and AppStream metadata"
desktop-file-validate "packaging/$app_id.desktop"
appstreamcli validate --no-net "packaging/$app_id.metainfo.xml"

echo "== Building the package"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/tarnwick_*.deb
(cd "$build" && cpack -G DEB)
deb=$(echo "$build"/tarnwick_*.deb)
dpkg-deb --info "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
    if [[ "$depends" != *"$library"* ]]; then
        echo "The package does not depend on $library: $depends" >&2
        exit 1
    fi
done

echo "== A clean Debian 12 root"
root=$(mktemp -d /var/tmp/tarnwick-root.XXXXXX)
# The root of a system: everyone may enter it.
chmod 755 "$root"
cleanup() {
    if mountpoint -q "$root/proc"; then
        "${as_root[@]}" umount "$root/proc"
    fi
    "${as_root[@]}" rm -rf --one-file-system "$root"
}
trap cleanup EXIT
"${as_root[@]}" debootstrap --variant=minbase bookworm "$root" "$mirror" > "$build/debootstrap.log" ||
    { tail -20 "$build/debootstrap.log"; exit 1; }
"${as_root[@]}" mount -t proc proc "$root/proc"
"${as_root[@]}" cp "$deb" "$root/tmp/tarnwick.deb"
in_root() { "${as_root[@]}" chroot "$@"; }

echo "== Installing the package there"
in_root "$root" apt-get -qq update
in_root "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends /tmp/tarnwick.deb > "$build/install.log" ||
    { tail -20 "$build/install.log"; exit 1; }
in_root "$root" dpkg-query --show tarnwick
in_root "$root" useradd --create-home player

as_player() {
    in_root --userspec=player:player "$root" env HOME=/home/player QT_QPA_PLATFORM=offscreen \
        "$@"
}

echo "== The installed program opens the demo on a map"
# The probe quits the program once its first screen is shown, and prints its caption.
as_player TARNWICK_STARTUP_PROBE=1 timeout 60 /usr/bin/tarnwick > "$build/start.log" 2>&1 || true
cat "$build/start.log"
grep -q '^startup-probe: window "Tarnwick - Fernhollow Town' "$build/start.log" ||
    { echo "The installed program did not open the demo's first map." >&2; exit 1; }

echo "== The installed program lists the demo's maps without a window"
as_player timeout 60 /usr/bin/tarnwick --list-maps > "$build/maps.log"
grep -q "Fernhollow Town" "$build/maps.log" ||
    { cat "$build/maps.log"; echo "The demo's maps were not listed." >&2; exit 1; }

echo "== Nothing was written into the install tree; the demo was copied for the user"
in_root "$root" dpkg --verify tarnwick
in_root "$root" test -f /home/player/.local/share/Tarnwick/demo/Demo.gbc
in_root "$root" test -f /home/player/.config/Tarnwick/Tarnwick.conf
echo "== The package installs on a clean Debian 12 and the installed program opens the demo"
