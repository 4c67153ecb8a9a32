#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that a desktop finds the player:
# program, desktop entry, metainfo, icons and help book in their standard places.
set -euo pipefail
build_dir="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

fail=0
need() { [ -e "$prefix/$1" ] || { echo "missing after install: $1" >&2; fail=1; }; }
need bin/brenlodvd
need share/applications/com.brenlo.BrenloDVD.desktop
need share/metainfo/com.brenlo.BrenloDVD.metainfo.xml
for size in 16 24 32 48 64 128 256; do
  need "share/icons/hicolor/${size}x${size}/apps/com.brenlo.BrenloDVD.png"
done
need share/brenlodvd/help/index.html
[ -x "$prefix/bin/brenlodvd" ] || { echo "bin/brenlodvd is not executable" >&2; fail=1; }

entry="$prefix/share/applications/com.brenlo.BrenloDVD.desktop"
grep -q '^Exec=brenlodvd %U$' "$entry" || { echo "Exec line is not 'brenlodvd %U'" >&2; fail=1; }
grep -q '^MimeType=.*video/mpeg;' "$entry" || { echo "video/mpeg is not among the types" >&2; fail=1; }
grep -q 'x-content/video-dvd;' "$entry" || { echo "no disc auto-play type" >&2; fail=1; }
desktop-file-validate "$entry" || fail=1
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/com.brenlo.BrenloDVD.metainfo.xml" \
    >/dev/null || { appstreamcli validate --no-net \
      "$prefix/share/metainfo/com.brenlo.BrenloDVD.metainfo.xml" >&2; fail=1; }
fi
# Each icon is the size its folder says.
for size in 16 48 256; do
  got=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/com.brenlo.BrenloDVD.png")
  [ "$got" = "${size}x${size}" ] || { echo "icon ${size}: $got" >&2; fail=1; }
done
exit $fail
