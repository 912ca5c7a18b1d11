# Sourced by the tests that open real windows: `with_x WxH command...` runs the command on
# a fresh virtual X server of that screen size. The server picks a free display itself
# (-displayfd), so tests running at the same time never share or kill each other's server.
with_x() {
  local size="$1"; shift
  local tmp; tmp=$(mktemp -d /tmp/volley-x-XXXXXX)
  # -noreset: a client that leaves while another arrives must not reset the server under it.
  Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp -noreset 5>"$tmp/display" 2>"$tmp/xvfb.log" &
  local xpid=$!
  for _ in $(seq 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
  if [ ! -s "$tmp/display" ]; then
    echo "no virtual X server: $(tail -3 "$tmp/xvfb.log")" >&2
    kill $xpid 2>/dev/null; rm -rf "$tmp"; return 1
  fi
  local rc=0
  DISPLAY=":$(cat "$tmp/display")" "$@" || rc=$?
  kill $xpid 2>/dev/null; wait $xpid 2>/dev/null || true
  rm -rf "$tmp"
  return $rc
}
