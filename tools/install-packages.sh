#!/usr/bin/env bash
# install-packages.sh PACKAGE...: installs those of the Debian packages that are missing, with
# apt-get and without recommended packages; through sudo when not root. A user who is not root
# and may not use sudo is told in one line which packages to have installed, and it stops with
# status 2.
set -euo pipefail

# A name without an architecture is this machine's (or an architecture-independent) package, also
# where the same package of another architecture is installed beside it (NAME:armhf).
native=$(dpkg --print-architecture)
installed() {
  local wanted=(-e "$1 install ok installed")
  [[ $1 == *:* ]] || wanted=(-e "$1:$native install ok installed" -e "$1:all install ok installed")
  dpkg-query -W -f='${Package}:${Architecture} ${Status}\n' "$1" 2>/dev/null | grep -qxF "${wanted[@]}"
}
missing=()
for package in "$@"; do
  installed "$package" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

# sudo without a password, or membership of a group that Debian's sudoers lets in (sudo then asks
# for the password).
may_use_sudo() {
  command -v sudo >/dev/null || return 1
  sudo -n true 2>/dev/null && return 0
  id -nG | tr ' ' '\n' | grep -qx -e sudo -e admin -e wheel
}

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  if ! may_use_sudo; then
    echo "install-packages.sh: $(id -un) is not root and may not use sudo; have root run" \
      "'apt-get install --no-install-recommends ${missing[*]}', then try again" >&2
    exit 2
  fi
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
# A package named NAME:ARCH of another architecture needs that architecture known to dpkg first.
for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\([a-z0-9]*\)$/\1/p' | sort -u); do
  [[ $arch == "$native" ]] && continue
  dpkg --print-foreign-architectures | grep -qx "$arch" || "${as_root[@]}" dpkg --add-architecture "$arch"
done
# env sets the variable past sudo; the lock timeout waits for another install to finish.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
"${as_root[@]}" "${apt[@]}" update -qq
"${as_root[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
