#!/usr/bin/env bash
# The README's two commands on a bare Debian, as a new user's machine is: a minimal system
# made by debootstrap with only git, ca-certificates and sudo added, this checkout's HEAD
# cloned into it, then, as root, scripts/run.sh without a display (it must build and say that
# there is none; then its build installs with cmake --install) and scripts/test.sh (it must
# pass).
#   bare_debian_test.sh [release] [folder]
# release is trixie (Debian 13, the default: what a new computer has) or bookworm (Debian 12);
# folder defaults to build-bare-<release>/, made anew on every run. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:-trixie}
case "$release" in
  bookworm) version=12 ;;
  trixie) version=13 ;;
  *) echo "bare: usage: bare_debian_test.sh [trixie|bookworm] [folder]" >&2; exit 2 ;;
esac
dir=${2:-build-bare-$release}
root=$PWD/$dir/root
[ "$(id -u)" -eq 0 ] || { echo "bare: needs root (debootstrap, chroot and mounts)" >&2; exit 1; }
bash scripts/setup.sh bare

# The system's packages come from the Debian mirrors this machine's apt uses, read from its
# sources now: the release, its updates and its security suite, as an installed Debian has,
# each from the mirror that serves this machine's own release's suite of that kind.
repositories() {
  apt-get indextargets 'Created-By: Packages' 'Origin: Debian' \
    --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' | awk '$2 ~ /^[a-z]+(-updates|-security)?$/' | sort -u
}
[ -n "$(repositories)" ] || apt-get update -qq
mapfile -t sources < <(repositories | awk -v r="$release" '{ sub(/^[a-z]+/, r, $2); print }' | sort -u)
mirror=$(printf '%s\n' "${sources[@]}" | awk -v r="$release" '$2 == r { print $1; exit }')
[ -n "$mirror" ] || { echo "bare: this machine's apt has no Debian source to take $release from" >&2; exit 1; }

# A system left from an interrupted run is removed, never one with something still mounted.
if [ -d "$dir" ]; then
  if findmnt -rn -o TARGET | grep -q "^$root"; then
    echo "bare: something is still mounted under $root; not removing it" >&2
    exit 1
  fi
  rm -rf "$dir"
fi
mkdir -p "$dir"
start=$(date +%s)
debootstrap --variant=minbase --include=git,ca-certificates,sudo "$release" "$root" "$mirror" \
  >"$dir/debootstrap.log" 2>&1 || { tail -n 30 "$dir/debootstrap.log" >&2; exit 1; }
printf 'deb %s\n' "${sources[@]}" >"$root/etc/apt/sources.list"
# This network's TLS is signed by the machine's own authorities, which npm must trust: they
# are copied in, and nothing else of the host's.
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
git clone --quiet --no-hardlinks "$PWD" "$root/root/trimbol"
echo "bare: a bare Debian $version ($release) of $(chroot "$root" dpkg-query -W | wc -l) packages in $(($(date +%s) - start)) s"

# Everything below runs in a mount namespace of its own: what it mounts goes with it.
export root
exec unshare --mount --propagation private bash -euo pipefail -c '
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount -t tmpfs -o mode=755 tmpfs "$root/run"
# The system shares the host'"'"'s network and so its abstract X sockets: a display number the
# host uses would be refused to the system'"'"'s X servers or, worse, reached by its clients.
# xvfb-run -a takes the first number from 99 up with no lock file: locks for 0 to 999, and for
# any higher number the host has, keep the system'"'"'s displays at 1000 and up, clear of them.
{ seq 0 999; sed -n "s|.*@/tmp/.X11-unix/X\([0-9]*\)$|\1|p" /proc/net/unix; } |
  while read -r n; do echo host >"$root/tmp/.X$n-lock"; done
inside() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${CI:+CI=$CI} bash -c "cd /root/trimbol && $1"
}
inside "update-ca-certificates >/dev/null 2>&1"

start=$(date +%s)
status=0
inside "scripts/run.sh" >"$root/tmp/run.log" 2>&1 || status=$?
if [ "$status" -ne 1 ] || ! grep -q "there is no display" "$root/tmp/run.log"; then
  cat "$root/tmp/run.log" >&2
  echo "bare: scripts/run.sh without a display exited $status, not 1 naming the display" >&2
  exit 1
fi
echo "bare: scripts/run.sh built the window and said: $(grep -m1 "there is no display" "$root/tmp/run.log")"
echo "bare: scripts/run.sh took $(($(date +%s) - start)) s"
# The install without a package that the README gives, from what scripts/run.sh built.
inside "cmake --install build --prefix /tmp/local >/dev/null && test -x /tmp/local/bin/trimbol &&
  test -f /tmp/local/share/man/man1/trimbol.1.gz" ||
  { echo "bare: cmake --install build after scripts/run.sh failed" >&2; exit 1; }
echo "bare: cmake --install build --prefix ~/.local works after scripts/run.sh"

start=$(date +%s)
inside "scripts/test.sh" || { echo "bare: scripts/test.sh failed" >&2; exit 1; }
echo "bare: scripts/test.sh passed in $(($(date +%s) - start)) s"
# With everything installed, a user who may not use sudo runs both commands: neither asks
# apt or sudo for anything. (A sudo that is called fails loudly, password or not.)
inside "useradd --create-home student && git clone --quiet /root/trimbol /home/student/trimbol &&
  chown -R student: /home/student/trimbol"
inside "su student -c \"cd ~/trimbol && bash scripts/setup.sh window && bash scripts/setup.sh\" </dev/null" ||
  { echo "bare: with everything installed, the setup asked a user without sudo for more" >&2; exit 1; }
echo "bare: with everything installed, a user without sudo passes the setup of both commands"
'
