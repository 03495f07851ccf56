#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Runs apt-get as root directly, otherwise through sudo. `deps.sh fuzz` adds what the fuzz
# targets need (clang and its sanitizer runtimes), which the game and the tests do not.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libx11-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libglm-dev
  libfontconfig-dev libfreetype-dev libharfbuzz-dev libfribidi-dev fonts-noto-core fonts-noto-cjk
  libstb-dev libpng-dev libjpeg62-turbo-dev libopenal-dev libsqlite3-dev libcurl4-openssl-dev ca-certificates
  libpugixml-dev libcpp-httplib-dev libtomlplusplus-dev libbox2d-dev
  libnotify-bin libsystemd-dev
  libpq-dev libssl-dev postgresql chromium util-linux
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb
)
if [ "${1:-}" = fuzz ]; then
  # libclang-rt-dev follows Debian's default clang, whose libFuzzer and sanitizer runtimes it holds.
  PACKAGES+=(clang libclang-rt-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update
"${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
