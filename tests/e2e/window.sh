#!/usr/bin/env bash
# A real window on a virtual X display: the first run opens at the default size and, when
# the system asks it to close (SIGTERM, as a desktop session does), quits with exit code
# 0 having saved the window's place and a sound player store. A second run reopens at the
# remembered (wide) shape and draws at it. Skipped without Xvfb.
set -euo pipefail
volley="$1"
fail() { echo "window: $*" >&2; exit 1; }
source "$(dirname "$0")/lib/xserver.sh"
command -v Xvfb >/dev/null || { echo "window: skipped, Xvfb is not installed"; exit 0; }
dir=$(mktemp -d /tmp/volley-window-XXXXXX)
trap 'rm -rf "$dir"' EXIT
export XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
settings="$XDG_CONFIG_HOME/volley/window.json"

# Run 1: no settings yet; closed by the system after a few seconds.
with_x 1600x1200 bash -c '
  env -u SDL_AUDIODRIVER "$0" --data-dir "$1" >"$2" 2>&1 &
  pid=$!
  sleep 4
  kill -TERM $pid
  wait $pid' "$volley" "$dir/data" "$dir/run1.log" || fail "the closed run exited with $? ($(tail -3 "$dir/run1.log"))"
[ -s "$settings" ] || fail "closing the window saved no settings ($(tail -3 "$dir/run1.log"))"
# With the system's own audio choice and no sound card, no library prints on stderr.
grep -q "ALSA lib" "$dir/run1.log" && fail "library noise on stderr: $(grep -m3 "ALSA lib" "$dir/run1.log")"
python3 - "$settings" <<'PY' || exit 1
import json, sys
s = json.load(open(sys.argv[1]))
if (s.get("width"), s.get("height")) != (540, 960) or s.get("fullscreen"):
    sys.exit("window: the first run should save the default 540x960 window, saved %s" % s)
PY
command -v sqlite3 >/dev/null && { [ "$(sqlite3 "$dir/data/player.db" 'pragma integrity_check')" = ok ] || fail "the player store is damaged"; }

# Run 2: the player had left it wide and near the top left.
printf '{"width": 900, "height": 500, "x": 40, "y": 30, "fullscreen": false, "maximized": false}\n' >"$settings"
with_x 1600x1200 "$volley" --data-dir "$dir/data" --seconds 4 \
  --screenshot 3:"$dir/wide.png" >"$dir/run2.log" 2>&1 || fail "the second run failed ($(tail -3 "$dir/run2.log"))"
grep -q "Render: 900x500" "$dir/run2.log" || fail "the window did not reopen at 900x500: $(grep Render "$dir/run2.log")"
# A window's run keeps its log in the state folder, with the time on each line.
grep -q '^20[0-9-]* [0-9:]* \[I\] Render: 900x500' "$XDG_STATE_HOME/volley/volley.log" 2>/dev/null ||
  fail "the run's lines are not in $XDG_STATE_HOME/volley/volley.log"
python3 - "$dir/wide.png" "$settings" <<'PY'
import json, struct, sys
head = open(sys.argv[1], "rb").read(24)
if struct.unpack(">II", head[16:24]) != (900, 500):
    sys.exit("window: the frame was not drawn at the window's shape: %s" % (struct.unpack(">II", head[16:24]),))
s = json.load(open(sys.argv[2]))
if (s["width"], s["height"], s["x"], s["y"]) != (900, 500, 40, 30):
    sys.exit("window: the place changed without the player moving it: %s" % s)
PY
echo "window: ok"
