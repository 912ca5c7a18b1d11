#!/usr/bin/env bash
# Many games in one process: what the engine holds must not grow from game to game. An
# autoplay run that gives every run up at its first turns goes home -> play -> result again
# and again; --trace-heap writes a line each time a scene becomes active. Past a warm-up
# of K games, no later activation of a scene holds more objects or components than the most
# any activation of that scene held in games K to 2K, and its routines and tweens come back
# down to that. (The heap's byte figure is left to tools/soak: allocator noise is no fault.)
set -euo pipefail
bin="${1:?usage: long_session.sh path/to/volley}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "long_session: $*" >&2; exit 1; }

"$bin" --headless --autoplay --autoplay-turns 1 --ads=finish --seconds 1800 --seed 3 --data-dir "$dir/data" \
    --trace "$dir/run.jsonl" --trace-heap >"$dir/run.log" 2>&1 ||
    fail "the run exited with $? ($(tail -3 "$dir/run.log"))"

python3 - "$dir/run.jsonl" <<'PY'
import json, sys
def fail(msg): sys.exit("long_session: " + msg)
games = 0
lines = []  # (games finished before it, the heap line)
for raw in open(sys.argv[1]):
    e = json.loads(raw)
    if e.get("event") == "scene" and e.get("name") == "4_Result":
        games += 1
    elif e.get("event") == "heap":
        lines.append((games, e))
if games < 40:
    fail("only %d games in the run; the check needs 40 or more" % games)
missing = {"scene", "bytes", "objects", "components", "routines", "tweens"} - set(lines[0][1]) if lines else {"heap"}
if missing:
    fail("heap lines lack %s" % sorted(missing))
k = games // 3
fields = ("objects", "components", "routines", "tweens")
exact = ("objects", "components")
checked = set()
for scene in ("2_Home", "3_Play", "4_Result"):
    warm = [e for g, e in lines if e["scene"] == scene and k <= g < 2 * k]
    late = [(g, e) for g, e in lines if e["scene"] == scene and g >= 2 * k]
    if not warm or not late:
        fail("%s: no activation between games %d and %d, or none after" % (scene, k, 2 * k))
    for f in fields:
        most = max(e[f] for e in warm)
        # Objects and components are the same at every activation of a scene; routines and
        # tweens depend on the moment (a count-up still running): the fewest held later must
        # not pass the most held before.
        g, e = max(late, key=lambda x: x[1][f]) if f in exact else min(late, key=lambda x: x[1][f])
        if e[f] > most:
            fail("%s after game %d holds %d %s; games %d to %d held at most %d: something keeps "
                 "more each game" % (scene, g, e[f], f, k, 2 * k, most))
    checked.add(scene)
print("long_session: %d games, %s held steady" % (games, ", ".join(sorted(checked))))
PY
