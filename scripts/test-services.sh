# The services the tests need: an X server (Xvfb) when no display is set, and a
# sound server when none answers. Sourced by the test and benchmark scripts.

_bmd_pids=()

start_test_services() {
  if [ -z "${DISPLAY:-}" ]; then
    local n
    for n in $(seq 90 400); do
      [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
      Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp -maxclients 2048 >/dev/null 2>&1 &
      _bmd_pids+=($!)
      export DISPLAY=":$n"
      break
    done
    for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  fi
  if command -v pulseaudio >/dev/null && ! pactl info >/dev/null 2>&1; then
    # A private sound server with a null sink: playback runs in real time, silently.
    export PULSE_RUNTIME_PATH="${XDG_RUNTIME_DIR:-/tmp}/bmd-pulse-$$"
    mkdir -p "$PULSE_RUNTIME_PATH"
    pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
      --load="module-null-sink sink_name=bmd_null" --load="module-native-protocol-unix" \
      >/dev/null 2>&1 &
    _bmd_pids+=($!)
    for _ in $(seq 1 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  fi
}

stop_test_services() {
  local pid
  for pid in "${_bmd_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
