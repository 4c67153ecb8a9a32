#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# This is the one place that lists them. Safe to run again: apt-get skips what is there.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config ccache clang-14 clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # user interface
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev libx11-dev libxext-dev libxss-dev
  # playback
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libgstreamer-plugins-bad1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-x gstreamer1.0-gl
  gstreamer1.0-pulseaudio gstreamer1.0-alsa gstreamer1.0-tools
  # benchmarks: gst-play-1.0, the bare player our figures are compared with
  gstreamer1.0-plugins-base-apps
  libdvdnav-dev libdvdread-dev libcdio-dev libvcdinfo-dev libiso9660-dev libpulse-dev
  # closed captions: the CEA-608 decoder and page renderer
  libzvbi-dev
  # parental password hashing
  libsodium-dev
  # tests: an X server (and XTEST, for the pointer tests), a sound server and the tools
  # that author test media
  xvfb xauth x11-utils libxtst-dev pulseaudio ffmpeg dvdauthor genisoimage vcdimager imagemagick fonts-dejavu-core
  # tests of the installation: the desktop entry and metainfo checkers
  desktop-file-utils appstream
  # tests of D-Bus services (a private session bus)
  dbus
  python3
  # the artwork generator draws its texts in DejaVu Sans Condensed
  fonts-dejavu-extra
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
