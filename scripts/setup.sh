#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine lacks. Safe to run again:
# apt-get only installs what is missing and npm ci follows the lock file.
set -euo pipefail
cd "$(dirname "$0")/.."

# Runs a command as root: directly when this is root (a fresh machine often has no sudo),
# else through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "setup: installing packages needs root; run this as root or install sudo" >&2
    exit 1
  fi
}

mapfile -t wanted < <(grep -vE '^\s*(#|$)' scripts/apt-packages.txt)
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
# Node.js and npm run the npm scripts (which then use the Node.js the lock file pins); Debian's
# packages are enough when no other Node.js is installed.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ -f package-lock.json ]; then
  # Skip the reinstall when node_modules already matches the lock file.
  stamp=node_modules/.lock-stamp
  if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
    npm ci --no-audit --no-fund
    cp package-lock.json "$stamp"
  fi
fi
