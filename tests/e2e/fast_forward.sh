#!/usr/bin/env bash
# Fast-forward changes nothing but the speed: one seeded autoplay run at 1x and 60 fps,
# with every volley forced to 3x, and headless at 30 fps, must play the same run (same
# turns, rows, shots, breaks, scores, game over) event for event, apart from the speed
# events and the timestamps (and the volley's length in seconds), up to the result scene.
set -euo pipefail
volley="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
run() {  # name, extra options
  local name="$1"; shift
  "$volley" --headless --scene 3_Play --autoplay --autoplay-turns 30 --seed 7 --seconds 400 --data-dir "$dir/data-$name" \
      --trace "$dir/$name.jsonl" "$@" >"$dir/$name.out" 2>&1 || { echo "$name: volley exited with $?"; tail "$dir/$name.out"; exit 1; }
}
run plain
run fast --speed 3
run slow --fps 30

python3 - "$dir" <<'PY'
import json, sys
d = sys.argv[1]

def need(cond, msg):
    if not cond:
        print("FAIL:", msg)
        sys.exit(1)

def load(name):
    raw = [json.loads(l) for l in open(f"{d}/{name}.jsonl")]
    speeds = [e["x"] for e in raw if e["event"] == "speed"]
    run = []
    for e in raw:
        if e["event"] == "speed":
            continue
        # Timestamps, and the volley's length (a difference of two), read the frame clock.
        # ... and the replay's file name carries the wall-clock time it was written.
        e = {k: v for k, v in e.items() if k not in ("t", "frame") and not (e["event"] == "volley" and k == "seconds")
             and not (e["event"] == "replay" and k == "path")}
        run.append(json.dumps(e, sort_keys=True))
        if e["event"] == "scene" and e.get("name") == "4_Result":
            return run, speeds
    need(False, f"{name}: the run never reached the result scene")

plain, plainSpeeds = load("plain")
need(not plainSpeeds, f"plain run changed speed: {plainSpeeds[:5]}")
need(sum('"event": "gameover"' in e for e in plain) >= 1, "no game over")
need(sum('"event": "shot"' in e for e in plain) >= 10, "too few volleys to compare")
for name in ("fast", "slow"):
    other, speeds = load(name)
    for i, (a, b) in enumerate(zip(plain, other)):
        need(a == b, f"{name} differs from the plain run at event {i}:\n  {a}\n  {b}")
    need(len(plain) == len(other), f"{name}: {len(other)} events against {len(plain)}")
    if name == "fast":
        shots = sum('"event": "shot"' in e for e in plain)
        need(speeds.count(3) == shots, f"fast: {speeds.count(3)} volleys at 3x of {shots}")
        need(speeds.count(1) >= shots - 1, "fast: the speed did not drop back to 1x after a volley")
    else:
        need(not speeds, "slow run changed speed")
turns = [json.loads(e)["turn"] for e in plain if '"event": "turn"' in e]
print(f"fast forward: 3 runs of {len(plain)} events agree, {len(turns)} turns up to turn {max(turns)}")
PY
