#!/usr/bin/env bash
# Installs what the project needs on a Debian 12 machine; a second run installs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

debian_packages=(
  build-essential cmake pkg-config ninja-build clang-format clang
  libgtest-dev libgmock-dev libbenchmark-dev
  libwebkit2gtk-4.1-dev webkit2gtk-driver libayatana-appindicator3-dev libgeoclue-2-dev
  libsecret-1-dev gnome-keyring libsecret-tools
  nlohmann-json3-dev libbrotli-dev
  libcpp-httplib-dev libsqlite3-dev libsodium-dev libhowardhinnant-date-dev tzdata
  libx11-dev libxinerama-dev libxrandr-dev iproute2
  xvfb xauth x11-utils x11-xserver-utils xdotool wmctrl openbox dbus libglib2.0-bin python3-gi gir1.2-glib-2.0
  desktop-file-utils appstream dpkg-dev
  fonts-dejavu-core imagemagick
  chromium nodejs npm
)

missing=()
for pkg in "${debian_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
# npm may come from outside Debian on some machines; a working one is enough.
if command -v npm >/dev/null 2>&1; then
  filtered=()
  for pkg in "${missing[@]}"; do
    case "$pkg" in nodejs|npm) ;; *) filtered+=("$pkg") ;; esac
  done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# npm ci only when the lock file changed since the last install.
stamp=node_modules/.kova-lock-stamp
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
