#!/usr/bin/env bash
# Installs the programs the benchmarks compare the player with (gst-play-1.0, VLC's cvlc)
# and the tools they measure with. They are benchmark peers only, never the player's
# dependencies, so they stay out of scripts/install-deps.sh.
set -euo pipefail
packages=(gstreamer1.0-tools vlc-bin vlc-plugin-base vlc-plugin-video-output
          x11-utils vcdimager heaptrack time libxtst-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
