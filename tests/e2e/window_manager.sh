#!/usr/bin/env bash
# The window on a laptop-sized virtual screen (1366x768): with no settings it opens wholly
# on the screen, title bar included, carrying the game's icon; under a real window manager
# (openbox) three restarts reopen it exactly where the first run left it. Skipped without
# Xvfb, openbox or the X utilities.
set -euo pipefail
volley="$1"
source "$(dirname "$0")/lib/xserver.sh"
for t in Xvfb openbox xwininfo xprop xdotool; do
  command -v "$t" >/dev/null || { echo "window_manager: skipped, $t is not installed"; exit 0; }
done
dir=$(mktemp -d /tmp/volley-wm-XXXXXX)
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy VOLLEY_TEST_DIR="$dir" VOLLEY_BIN="$volley"

# Inside a session: runs the game `runs` times, each time noting where its window is.
cat >"$dir/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
wm="$1" runs="$2" out="$3"
if [ "$wm" = openbox ]; then
  openbox >"$VOLLEY_TEST_DIR/openbox.log" 2>&1 &
  for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
fi
for i in $(seq "$runs"); do
  # A long limit and a polite stop once measured: on a busy machine a short run could end
  # before its window was read.
  "$VOLLEY_BIN" --data-dir "$VOLLEY_TEST_DIR/data" --seconds 60 >"$VOLLEY_TEST_DIR/run-$wm-$i.log" 2>&1 &
  pid=$!
  # A search walks the whole window tree, and a window that goes away meanwhile (the
  # window manager's own, or one made while the game starts) is an X error that ends
  # xdotool: look again rather than fail.
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^Volley$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  [ -n "$wid" ] || { echo "no Volley window within 20 s" >&2; exit 1; }
  sleep 2.5  # the window manager has framed it and the game has settled its place
  {
    echo "run $i"
    xwininfo -id "$wid" | grep -E 'Absolute upper-left|Width:|Height:'
    xprop -id "$wid" _NET_FRAME_EXTENTS
    xprop -id "$wid" _NET_WM_ICON | awk 'NR == 1'  # reads it all: no broken pipe
  } >>"$out"
  kill -TERM $pid  # a quit request: the game saves its place as on any exit
  wait $pid
  cp "$XDG_CONFIG_HOME/volley/window.json" "$VOLLEY_TEST_DIR/saved-$wm-$i.json"
done
SESSION
chmod +x "$dir/session.sh"

for wm in none openbox; do
  export XDG_CONFIG_HOME="$dir/config-$wm" XDG_STATE_HOME="$dir/state-$wm"
  runs=1
  [ "$wm" = openbox ] && runs=4
  with_x 1366x768 "$dir/session.sh" $wm $runs "$dir/places-$wm.txt" ||
    { echo "window_manager: the $wm session failed: $(tail -q -n 3 "$dir"/run-$wm-*.log)" >&2; exit 1; }
done

python3 - "$dir" <<'PY'
import json, re, sys
d = sys.argv[1]
def fail(msg): sys.exit("window_manager: " + msg)

def places(wm):
    runs = []
    for block in open(f"{d}/places-{wm}.txt").read().split("run ")[1:]:
        num = lambda key: int(re.search(key + r":\s+(-?\d+)", block).group(1))
        frame = re.search(r"_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+)", block)
        left, right, top, bottom = map(int, frame.groups()) if frame else (0, 0, 0, 0)
        icon = re.search(r"_NET_WM_ICON\(CARDINAL\) = \s*Icon \((\d+) x (\d+)\)", block)
        runs.append({"x": num("Absolute upper-left X"), "y": num("Absolute upper-left Y"), "w": num("Width"),
                     "h": num("Height"), "frame": (left, right, top, bottom),
                     "icon": tuple(map(int, icon.groups())) if icon else None})
    return runs

for wm in ("none", "openbox"):
    runs = places(wm)
    if not runs:
        fail(f"no window was seen in the {wm} session")
    for i, r in enumerate(runs, 1):
        left, right, top, bottom = r["frame"]
        box = (r["x"] - left, r["y"] - top, r["x"] + r["w"] + right, r["y"] + r["h"] + bottom)
        if box[0] < 0 or box[1] < 0 or box[2] > 1366 or box[3] > 768:
            fail(f"{wm}, run {i}: the window with its frame {box} is not wholly on the 1366x768 screen")
        if not r["icon"] or min(r["icon"]) < 16:
            fail(f"{wm}, run {i}: no _NET_WM_ICON on the window ({r['icon']})")
    first = runs[0]
    if first["h"] < 600 or first["w"] >= first["h"]:
        fail(f"{wm}: the default window should be portrait and as tall as fits, it is {first['w']}x{first['h']}")
    if wm == "openbox":
        if first["frame"] == (0, 0, 0, 0):
            fail("openbox drew no frame, so the restarts prove nothing")
        for i, r in enumerate(runs[1:], 2):
            if (r["x"], r["y"], r["w"], r["h"]) != (first["x"], first["y"], first["w"], first["h"]):
                fail(f"restart {i - 1} moved the window: {first} then {r}")
        saved = [json.load(open(f"{d}/saved-openbox-{i}.json")) for i in range(1, len(runs) + 1)]
        if any(s != saved[0] for s in saved):
            fail(f"the saved place changed between restarts: {saved}")
    print(f"window_manager: {wm}: {first['w']}x{first['h']} at {first['x']},{first['y']}, frame {first['frame']}, "
          f"icon {first['icon'][0]}x{first['icon'][1]}, {len(runs)} runs")
PY
echo "window_manager: ok"
