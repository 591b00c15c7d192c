#!/usr/bin/env bash
# Installs the Debian packages listed in tools/packages/<group>.txt (all groups by default).
# Runs apt-get update once, then one apt-get install; needs root (or sudo).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
groups=("$@")
if [ ${#groups[@]} -eq 0 ]; then
  for f in "$here"/packages/*.txt; do groups+=("$(basename "$f" .txt)"); done
fi
packages=()
for g in "${groups[@]}"; do
  list="$here/packages/$g.txt"
  [ -f "$list" ] || { echo "install-deps: no package list '$g'" >&2; exit 1; }
  while read -r p; do packages+=("$p"); done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$list")
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages already installed"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
