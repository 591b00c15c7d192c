# tools/ci/xvfb.sh: sourced by the scripts that need an X server of their own
# (tools/ci/wine-session.sh, bench/startup.sh), started as tests/support/xvfb.py starts one for
# the Python tests: Xvfb picks a free display number itself (-displayfd), is ready once it has
# written that number and its line end, and is ended with TERM and waited for.
#   gribanol_xvfb_start [WIDTHxHEIGHT]   starts it (1024x768 by default) and exports DISPLAY
#   gribanol_xvfb_stop                   ends the one started, if it still runs (for exit traps)

gribanol_xvfb_start() {
  local dir number=""
  dir=$(mktemp -d)
  mkfifo "$dir/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset 3>"$dir/display" >/dev/null 2>&1 &
  _gribanol_xvfb_pid=$!
  # Up to the end of the line: Xvfb writes the number and its line end apart, and ends itself
  # when the pipe is closed between the two.
  read -r -t 60 number <"$dir/display" || number=""
  rm -rf "$dir"
  if [ -z "$number" ]; then
    gribanol_xvfb_stop
    return 1
  fi
  export DISPLAY=":$number"
}

gribanol_xvfb_stop() {
  if [ -n "${_gribanol_xvfb_pid:-}" ]; then
    kill "$_gribanol_xvfb_pid" 2>/dev/null || true
    wait "$_gribanol_xvfb_pid" 2>/dev/null || true
    _gribanol_xvfb_pid=""
  fi
}
