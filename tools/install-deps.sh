#!/bin/sh
# Installs the Debian packages named in the list file that are not yet there.
set -eu
list=$1
missing=""
for pkg in $(grep -v '^#' "$list"); do
  # npm also comes inside Node.js packages from elsewhere (NodeSource).
  [ "$pkg" = npm ] && command -v npm >/dev/null 2>&1 && continue
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing="$missing $pkg"
done
[ -z "$missing" ] && exit 0
echo "Installing missing packages:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends $missing
