#!/usr/bin/env bash
# bench.sh [ROUNDS] : builds the player and the on-screen benchmark tools, installs the peers
# (gst-play-1.0, cvlc), and measures the real `brenlodvd` side by side with them under an
# X server of its own. Every round runs every case once, in a rotated order, so a load on
# the machine falls on all sides alike; the figures are medians over the rounds.
# Results: build/bench/raw.txt (one line per process run) and build/bench/summary.txt.
# BMD_BENCH_BIN measures programs already built elsewhere (no build); BMD_BENCH_OUT moves
# the results; BMD_BENCH_CASES picks cases.
#
# Cores: BMD_BENCH_CPU (default 13) runs the measured program, BMD_BENCH_PROBE_CPU (12) the
# screen probe, BMD_BENCH_SERVER_CPU (14) the X and sound servers.
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-10}
CPU=${BMD_BENCH_CPU:-13}
PROBE_CPU=${BMD_BENCH_PROBE_CPU:-12}
SERVER_CPU=${BMD_BENCH_SERVER_CPU:-14}
ROOT=$PWD
OUT=${BMD_BENCH_OUT:-$ROOT/build/bench}
BIN=${BMD_BENCH_BIN:-$ROOT/build/bin}

bash bench/install-peers.sh
if [ -z "${BMD_BENCH_BIN:-}" ]; then
  if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBMD_BUILD_BENCH=ON >/dev/null
  fi
  cmake --build build -j "${BMD_BENCH_JOBS:-6}" --target brenlodvd screen_probe bare_qt_window \
    bmd_fixtures_dvd
fi
mkdir -p "$OUT"
bash bench/onscreen/make-bench-media.sh "$OUT/media"
DVD=$ROOT/build/fixtures/dvd/main/DISC

# VLC refuses to run as root; when we are root every measured program runs as "nobody",
# so all sides run alike.
RUNAS=()
WORK=$(mktemp -d /tmp/bmd-bench-XXXXXX)
if [ "$(id -u)" -eq 0 ]; then
  RUNAS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown 65534 "$WORK"
  chmod o+rx "$ROOT/build" "$ROOT/build/bin" 2>/dev/null || true
fi
chmod 700 "$WORK"
as_user() { "${RUNAS[@]}" env HOME="$WORK" XDG_RUNTIME_DIR="${BMD_RUN_DIR:-$WORK}" "$@"; }

pids=()
first_instance=
cleanup() {
  local p
  [ -n "$first_instance" ] && kill "$first_instance" 2>/dev/null
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

for n in $(seq 620 700); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
export DISPLAY=:$n
taskset -c "$SERVER_CPU" Xvfb "$DISPLAY" -screen 0 1280x1024x24 -br -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export PULSE_RUNTIME_PATH=$WORK/pulse
"${RUNAS[@]}" env HOME="$WORK" XDG_RUNTIME_DIR="$WORK" taskset -c "$SERVER_CPU" pulseaudio \
  --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
  --load="module-null-sink sink_name=bmd_null" --load="module-native-protocol-unix" \
  >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do as_user pactl info >/dev/null 2>&1 && break; sleep 0.1; done
# A session bus, as on a desktop: without one, every program that asks for it starts
# dbus-launch on its own, which costs tens of milliseconds at each start.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/bus
"${RUNAS[@]}" env HOME="$WORK" taskset -c "$SERVER_CPU" dbus-daemon --session --nofork \
  --address="$DBUS_SESSION_BUS_ADDRESS" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -S "$WORK/bus" ] && break; sleep 0.1; done

# Detectors (see bench/onscreen/screen_probe.cpp): anything on the black screen; the
# green box of a.mpg and of the VideoCD track; the blue box of b.mpg; the DVD menu's
# dark blue background; its yellow button highlight.
ANY=nonblack:200
GREEN=box:0-70,180-255,0-70:300
BLUE=box:0-70,0-70,180-255:300
MENU=box:16-48,32-64,80-112:2000
LIGHT=box:200-255,200-255,0-90:60
KEYS=Down,Down,Up

probe() { as_user taskset -c "$PROBE_CPU" "$BIN/screen_probe" --cpu="$CPU" "$@"; }

# A fresh settings folder for each start of the player: no first-run notes in the way.
fresh_player_home() {
  local home=$WORK/player
  rm -rf "$home"
  BMD_RUN_DIR= as_user mkdir -p "$home/cfg/Brenlo Technology Corp." "$home/run"
  BMD_RUN_DIR= as_user chmod 700 "$home/run"
  printf '[General]\nbDisplayHWWarning=0\nbDisplayFileTypesWarning=0\n' |
    as_user tee "$home/cfg/Brenlo Technology Corp./BrenloDVD Player.ini" >/dev/null
}
player() { XDG_CONFIG_HOME=$WORK/player/cfg BMD_RUN_DIR=$WORK/player/run "$@"; }
GST_PLAY=(gst-play-1.0 --no-interactive --videosink=ximagesink)
# cvlc: no S/PDIF pass-through (it would refuse the AC-3 track on a plain sound server), no
# VDPAU/VA probing (no such hardware here), and the plain X image output, as the others.
CVLC=(cvlc --play-and-exit --no-spdif --avcodec-hw=none --vout=xcb_x11)

# The cases. The player shows its splash for 1.7 s before it opens what it was given;
# its open is timed from the moment the splash goes by itself (what a user sees), and once
# more from a click on the splash at its first sight (the open then has nothing loaded
# ahead). The peers are timed from their fork.
SPLASH=nonblack:200@540,440,740,580  # the middle of the splash, centred on the screen
case_start_ours() { fresh_player_home; player probe --wait=$ANY -- "$BIN/brenlodvd"; }
case_start_bare() { probe --wait=$ANY -- "$BIN/bare_qt_window"; }
case_file_ours() {
  fresh_player_home
  player probe --after-gone=$SPLASH --wait=$GREEN --cpu-seconds=6 -- "$BIN/brenlodvd" \
    "$OUT/media/a.mpg"
}
case_fileclick_ours() {
  fresh_player_home
  player probe --dismiss=$ANY --wait=$GREEN -- "$BIN/brenlodvd" "$OUT/media/a.mpg"
}
case_file_gst() { probe --wait=$GREEN --cpu-seconds=6 -- "${GST_PLAY[@]}" "$OUT/media/a.mpg"; }
case_file_vlc() { probe --wait=$GREEN --cpu-seconds=6 -- "${CVLC[@]}" "$OUT/media/a.mpg"; }
case_handover_ours() {
  fresh_player_home
  local first pid
  first=$(player probe --after-gone=$SPLASH --wait=$GREEN --leave -- "$BIN/brenlodvd" \
    "$OUT/media/a.mpg")
  pid=$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$first")
  [ -n "$pid" ] || { echo "failed=1"; return; }
  first_instance=$pid
  sleep 1
  player probe --wait=$BLUE -- "$BIN/brenlodvd" "$OUT/media/b.mpg" || true
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -9 "$pid" 2>/dev/null || true
  first_instance=
}
case_dvd_ours() {
  fresh_player_home
  player probe --after-gone=$SPLASH --wait=$MENU --highlight=$LIGHT --keys=$KEYS --settle=2 \
    --cpu-seconds=6 -- "$BIN/brenlodvd" "$DVD"
}
case_dvd_gst() {
  probe --wait=$MENU --highlight=$LIGHT --keys=$KEYS --settle=2 --cpu-seconds=6 -- \
    "${GST_PLAY[@]}" "dvd://$DVD"
}
case_dvd_vlc() {
  probe --wait=$MENU --highlight=$LIGHT --keys=$KEYS --settle=2 --cpu-seconds=6 -- \
    "${CVLC[@]}" "dvd://$DVD"
}
case_vcd_ours() {
  fresh_player_home
  player probe --after-gone=$SPLASH --wait=$GREEN --cpu-seconds=6 -- "$BIN/brenlodvd" \
    "$OUT/media/vcd/bench.cue"
}
case_vcd_gst() {
  probe --wait=$GREEN --cpu-seconds=6 -- "${GST_PLAY[@]}" "$OUT/media/vcd/avseq01.mpg"
}

CASES=(${BMD_BENCH_CASES:-start_ours start_bare file_ours fileclick_ours file_gst file_vlc
       handover_ours dvd_ours dvd_gst dvd_vlc vcd_ours vcd_gst})
RAW=$OUT/raw.txt
: >"$RAW"
: >"$OUT/stderr.txt"
# One unrecorded run of every case first: the GStreamer registry and the font caches of
# this user are built here, not inside a measured start.
for c in "${CASES[@]}"; do "case_$c" >/dev/null 2>>"$OUT/stderr.txt" || true; done
for ((r = 0; r < ROUNDS; r++)); do
  for ((k = 0; k < ${#CASES[@]}; k++)); do
    c=${CASES[$(((k + r) % ${#CASES[@]}))]}
    line=$("case_$c" 2>>"$OUT/stderr.txt" || true)
    echo "$c round=$r $line" | tee -a "$RAW"
  done
done

# Medians per case and figure.
awk '
  { for (i = 3; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "pid" || kv[1] == "round") continue
      if (kv[1] == "failed") { fails[$1]++; continue }
      key = $1 " " kv[1]; n[key]++; v[key, n[key]] = kv[2] } }
  END {
    for (key in n) {
      m = n[key]; for (i = 1; i <= m; i++) a[i] = v[key, i]
      for (i = 2; i <= m; i++) { x = a[i]; j = i - 1; while (j > 0 && a[j] > x) { a[j + 1] = a[j]; j-- } a[j + 1] = x }
      med = (m % 2) ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
      printf "%-16s %-15s median %10.3f  min %10.3f  max %10.3f  n %d\n", substr(key, 1, index(key, " ") - 1), substr(key, index(key, " ") + 1), med, a[1], a[m], m
    }
    for (c in fails) printf "%-16s failed runs %d\n", c, fails[c]
  }' "$RAW" | sort >"$OUT/summary.txt"
cat "$OUT/summary.txt"
