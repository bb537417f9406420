#!/usr/bin/env bash
# Installs the Debian packages the build needs; sourced by run.sh and test.sh.
m3_packages=(
  cmake g++ make ninja-build pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libyaml-cpp-dev
  clang libclang-rt-14-dev clang-format
  libssl-dev zlib1g-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-dejavu-core fonts-droid-fallback fonts-font-awesome xvfb xauth
  libcurl4-openssl-dev libcpp-httplib-dev libzip-dev libboost-dev libsqlite3-dev
  libsystemd-dev dbus-daemon
  libicu-dev
)

m3_install_deps() {
  local missing=()
  local p
  for p in "${m3_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
      sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "missing packages; run as root:" >&2
    # A fresh machine has no package lists yet: the line fetches them first.
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    return 1
  fi
}
