#!/usr/bin/env bash
# make-bench-media.sh OUTDIR: the 720x480 MPEG-2 + AC-3 files of the on-screen benchmarks.
# The picture is a moving test pattern with its colours toned down, so that one fully
# saturated box (green in a.mpg, blue in b.mpg) is a colour nothing else on the screen
# has: the probe knows a file's first picture is shown when it sees that box.
set -euo pipefail
D=${1:?usage: make-bench-media.sh OUTDIR}
mkdir -p "$D"
make() {  # name colour
  [ -s "$D/$1" ] && return 0
  ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "testsrc2=s=720x480:r=30000/1001:d=20" -f lavfi -i "sine=f=440:r=48000:d=20" \
    -vf "hue=s=0.35,drawbox=x=440:y=280:w=240:h=160:color=$2:t=fill" \
    -c:v mpeg2video -b:v 5000k -maxrate 8000k -bufsize 1835k -g 15 -bf 2 \
    -c:a ac3 -b:a 192k -ac 2 -f dvd "$D/$1.part"
  mv "$D/$1.part" "$D/$1"
}
make a.mpg 0x00FF00
make b.mpg 0x0000FF

# A VideoCD image of one 20-s MPEG-1 track with the same green box, and that track as a
# plain file, ripped back out of the image, for the peer.
if [ ! -s "$D/vcd/bench.cue" ] || [ ! -s "$D/vcd/avseq01.mpg" ]; then
  rm -rf "$D/vcd"; mkdir -p "$D/vcd"
  ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "testsrc2=s=352x240:r=30000/1001:d=20" -f lavfi -i "sine=f=440:r=44100:d=20" \
    -vf "hue=s=0.35,drawbox=x=216:y=140:w=120:h=80:color=0x00FF00:t=fill" \
    -target ntsc-vcd "$D/vcd/track.mpg"
  (cd "$D/vcd" && vcdimager -q -t vcd2 -c bench.cue -b bench.bin track.mpg >/dev/null &&
     vcdxrip -q --cue-file=bench.cue -p >/dev/null 2>&1)
  rm -f "$D/vcd/track.mpg" "$D/vcd/videocd.xml"
fi
