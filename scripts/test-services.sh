# The services the tests need: an X server (Xvfb) when no display is set, and a
# sound server when none answers. Sourced by the test and benchmark scripts.

_bmd_pids=()

start_test_services() {
  if [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks a free display number itself (-displayfd) and writes it once it takes
    # connections: two runs starting at the same moment never share a server, and no run
    # is left pointing at a display that another run's server held and then closed.
    # -noreset: by default the server resets when its last client leaves, and a test that
    # connects during that reset is refused ("could not connect to display"); with short
    # test processes that happened several times a run on two cores.
    _bmd_display_file=$(mktemp)
    Xvfb -displayfd 3 -noreset -screen 0 1600x1200x24 -nolisten tcp -maxclients 2048 \
      3>"$_bmd_display_file" >/dev/null 2>&1 &
    _bmd_pids+=($!)
    local n=""
    for _ in $(seq 1 100); do
      n=$(head -n 1 "$_bmd_display_file")
      [ -n "$n" ] && break
      sleep 0.1
    done
    rm -f "$_bmd_display_file"
    if [ -z "$n" ]; then
      echo "test-services: Xvfb did not start" >&2
      return 1
    fi
    export DISPLAY=":$n"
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
