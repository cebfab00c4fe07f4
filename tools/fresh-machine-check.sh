#!/usr/bin/env bash
# fresh-machine-check.sh [--user] [--keep] [--ref REF] [--with FILE]... COMMAND: runs one shell COMMAND (a README
# command such as 'make play ARGS="--headless --frames 2"') in a clone of this checkout on a fresh
# Debian 12 root, as a newcomer meets it, and prints what it cost: exit status, wall time, Debian
# packages installed, disk used.
#
# The root is a debootstrap minbase with git, make and sudo, with Debian's security and updates
# sources as an installed system has them. It is made once and kept as a tarball in the cache
# folder ($TESSERAVOLTIX_FRESH_CACHE, default ~/.cache/tesseravoltix-fresh); every run unpacks a
# copy of its own, so runs can go side by side. /proc, /sys, /dev, /dev/pts and /dev/shm are
# mounted in it and unmounted when the run ends, however it ends.
#   --user     run as "player", a user without sudo rights, instead of root
#   --keep     keep the root afterwards (its path is printed) instead of removing it
#   --ref REF  clone REF of this checkout (default HEAD; uncommitted changes are not seen)
#   --with FILE  copy FILE into the clone's folder first (a package to install, for example)
# Needs root, debootstrap and Debian's archive keyring on the machine that runs it.
set -euo pipefail

# The whole script is one function, read before it runs: a change to this file during a run (they
# take minutes) cannot change what the run does.
main() {
usage() {
  echo "usage: tools/fresh-machine-check.sh [--user] [--keep] [--ref REF] [--with FILE]... COMMAND" >&2
  exit 2
}

as_user=0
keep=0
ref=HEAD
files=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --user) as_user=1; shift ;;
    --keep) keep=1; shift ;;
    --ref) [[ $# -ge 2 ]] || usage; ref=$2; shift 2 ;;
    --with) [[ $# -ge 2 && -f $2 ]] || { echo "fresh-machine-check.sh: --with needs a file" >&2; usage; }
            files+=("$(realpath "$2")"); shift 2 ;;
    --) shift; break ;;
    -*) echo "fresh-machine-check.sh: unknown option $1" >&2; usage ;;
    *) break ;;
  esac
done
[[ $# -eq 1 ]] || usage
command=$1

if [[ $(id -u) -ne 0 ]]; then
  echo "fresh-machine-check.sh: needs root (debootstrap, chroot and mount); run it with sudo" >&2
  exit 2
fi
command -v debootstrap >/dev/null || {
  echo "fresh-machine-check.sh: needs debootstrap (apt-get install debootstrap)" >&2; exit 2; }

checkout=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$checkout" rev-parse --verify "$ref^{commit}") || {
  echo "fresh-machine-check.sh: $ref is no commit of $checkout" >&2; exit 2; }

cache=${TESSERAVOLTIX_FRESH_CACHE:-$HOME/.cache/tesseravoltix-fresh}
base="$cache/bookworm-minbase.tar"
mirror=http://deb.debian.org/debian
mkdir -p "$cache"

# The base root, made once; a lock lets parallel runs wait for the first one to make it.
make_base() {
  local fresh
  fresh=$(mktemp -d "$cache/debootstrap.XXXXXX")
  echo "Making the base Debian 12 root (once; cached as $base)"
  debootstrap --variant=minbase --include=git,make,sudo,ca-certificates bookworm "$fresh" "$mirror" \
    >"$cache/debootstrap.log" 2>&1 || { tail -n 20 "$cache/debootstrap.log"; rm -rf "$fresh"; return 1; }
  cat >"$fresh/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $mirror-security bookworm-security main
EOF
  rm -rf "$fresh"/var/cache/apt/archives/*.deb "$fresh"/var/lib/apt/lists/*
  tar -C "$fresh" -cf "$base.partial" . && mv "$base.partial" "$base"
  rm -rf "$fresh"
}
exec 9>"$cache/base.lock"
flock 9
[[ -f "$base" ]] || make_base
flock -u 9

root=$(mktemp -d "$cache/root.XXXXXX")
mounted=()
cleanup() {
  local point
  for (( i = ${#mounted[@]} - 1; i >= 0; i-- )); do
    point=${mounted[i]}
    umount "$point" 2>/dev/null || umount -l "$point" 2>/dev/null || echo "could not unmount $point" >&2
  done
  if [[ $keep -eq 1 ]]; then
    echo "The root stays in $root"
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

tar -C "$root" -xf "$base"
chmod 755 "$root"  # mktemp made the top folder (and the one packed) for its owner alone
mount_in() {  # mount_in POINT MOUNT-ARGUMENTS...
  local point="$root$1"
  shift
  mkdir -p "$point"
  mount "$@" "$point"
  mounted+=("$point")
}
mount_in /proc -t proc proc
mount_in /sys -t sysfs sysfs
mount_in /dev --bind /dev
mount_in /dev/pts -t devpts devpts
mount_in /dev/shm -t tmpfs -o mode=1777 shm
# The network as this machine has it: its name servers, and the certificate authorities it was
# given locally (a proxy that inspects TLS, for example), which npm's registry needs.
cp /etc/resolv.conf "$root/etc/resolv.conf"
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  chroot "$root" update-ca-certificates >/dev/null 2>&1
fi

if [[ $as_user -eq 1 ]]; then
  chroot "$root" useradd --create-home --shell /bin/bash player
  home=/home/player
  userspec=player:player
else
  home=/root
  userspec=root:root
fi
git clone --quiet --no-hardlinks "$checkout" "$root$home/tesseravoltix"
git -C "$root$home/tesseravoltix" checkout --quiet "$commit"
[[ ${#files[@]} -eq 0 ]] || cp "${files[@]}" "$root$home/tesseravoltix/"
chroot "$root" chown -R "$userspec" "$home/tesseravoltix"

packages() { chroot "$root" dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii'; }
disk_mb() { du -sxm "$root" | cut -f1; }
packages_before=$(packages)
disk_before=$(disk_mb)

echo "fresh-machine-check: running as ${userspec%%:*} in $home/tesseravoltix: $command"
start=$(date +%s)
status=0
# The environment a login gives, not the caller's; JOBS passes through so that parallel runs can
# share the machine's cores.
chroot --userspec="$userspec" "$root" /usr/bin/env -i HOME="$home" USER="${userspec%%:*}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/local/games:/usr/games LANG=C.UTF-8 TERM=dumb \
  ${JOBS:+JOBS=$JOBS} /bin/bash -c "cd ~/tesseravoltix || exit 1
$command" </dev/null || status=$?
seconds=$(( $(date +%s) - start ))

packages_after=$(packages)
disk_after=$(disk_mb)
echo "fresh-machine-check: '$command' as ${userspec%%:*}: exit $status, ${seconds} s," \
  "packages $packages_before -> $packages_after (+$((packages_after - packages_before)))," \
  "disk $disk_before MB -> $disk_after MB (+$((disk_after - disk_before)) MB)"
exit "$status"
}
main "$@"
