#!/usr/bin/env bash
# Builds the .deb and checks it on a clean Debian 12: a fresh root made by debootstrap (minbase,
# bookworm) in a temporary folder, where "apt-get install ./duvelin_*.deb" must pull in every
# run-time dependency and the installed program must start (--exit-after-start under Xvfb) as
# an ordinary user, on that user's own copy of the program folder, and speak English. Needs root and the network
# (the Debian mirror); takes a few minutes. Usage: scripts/check_deb.sh [MIRROR]
set -euo pipefail
root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DUVELIN_BUILD_DIR:-$root_dir/build}"
mirror="${1:-http://deb.debian.org/debian}"
[ "$(id -u)" -eq 0 ] || { echo "check_deb: run as root (debootstrap and chroot need it)" >&2; exit 2; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap

"$root_dir/scripts/build.sh"
(cd "$build" && rm -f duvelin_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/duvelin_*.deb)

fresh=$(mktemp -d /tmp/duvelin-deb-root.XXXXXX)
chmod 755 "$fresh"  # the root of the new system, which its users must be able to enter
cleanup() {
  for mount in dev/shm dev/pts proc sys dev; do umount -l "$fresh/$mount" 2>/dev/null || true; done
  rm -rf "$fresh"
}
trap cleanup EXIT
echo "check_deb: making a clean Debian 12 in $fresh"
debootstrap --variant=minbase bookworm "$fresh" "$mirror" >/dev/null
mount --bind /dev "$fresh/dev"
mount -t proc proc "$fresh/proc"
mount -t sysfs sys "$fresh/sys"
mount -t devpts devpts "$fresh/dev/pts" 2>/dev/null || true
mount -t tmpfs tmpfs "$fresh/dev/shm"
cp /etc/resolv.conf "$fresh/etc/resolv.conf"
cp "$deb" "$fresh/tmp/"

echo "check_deb: apt-get install ./$(basename "$deb")"
chroot "$fresh" /usr/bin/env DEBIAN_FRONTEND=noninteractive sh -c \
  "apt-get update -qq && apt-get install -y -qq ./tmp/$(basename "$deb") xvfb xauth >/dev/null"
chroot "$fresh" useradd -m learner
echo "check_deb: starting the installed program as a user"
output=$(chroot "$fresh" /usr/sbin/runuser -u learner -- env HOME=/home/learner QTWEBENGINE_DISABLE_SANDBOX=1 \
  DUVELIN_AUDIO_OUTPUT=null xvfb-run -a /usr/bin/duvelin --exit-after-start 2>&1 || true)
echo "$output" | grep '^started in ' || { echo "$output" >&2; echo "check_deb: the program did not start" >&2; exit 1; }
[ -f "$fresh/home/learner/.local/share/duvelin/dat/new.dat" ] || { echo "check_deb: no user copy" >&2; exit 1; }
# espeak-ng is opened at run time, not linked: the package must still bring it and its voices.
chroot "$fresh" /usr/sbin/runuser -u learner -- /usr/bin/duvelin-tool voices | grep -q ' English (America)$' ||
  { echo "check_deb: the installed program has no English voice" >&2; exit 1; }
echo "check_deb: ok"
