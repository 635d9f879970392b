# Sourced by the window benchmarks: own_display WxH starts a virtual X server of the
# benchmark's own on a free display number, makes a scratch folder $work, exports DISPLAY and
# OpenAL's null driver, and stops the server and removes $work when the script exits.
# Xvfb runs with -noreset: without it, it resets itself whenever its last client leaves, and the
# next client's glfwInit then takes three or four times as long, which would land on whichever
# program ran next.
own_display() {
  local size=$1 display="" n
  for n in $(seq 70 199); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      display=$n
      break
    fi
  done
  if [ -z "$display" ]; then
    echo "$(basename "$0"): no free X display number" >&2
    exit 1
  fi
  work="$(mktemp -d)"
  Xvfb ":$display" -screen 0 "${size}x24" -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
  own_display_pid=$!
  trap 'kill "$own_display_pid" 2>/dev/null || true; wait "$own_display_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.05
  done
  if [ ! -e "/tmp/.X11-unix/X$display" ]; then
    echo "$(basename "$0"): Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$display" ALSOFT_DRIVERS=null
}
