#!/usr/bin/env bash
# A home session whose bot watches replays (--autoplay-watch): from a real result screen the
# run just played plays again in the play scene and ends where it ended, then the result
# screen is back; from the profile page the best run does the same and the page opens
# again. While a replay is watched nothing is written, paid or submitted.
set -euo pipefail
volley="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$volley" --headless --scene 2_Home --autoplay --autoplay-watch --seed 3 --seconds 300 --ads=never \
  --data-dir "$dir/data" --trace "$dir/t.jsonl" >"$dir/out" 2>&1 || { echo "watch: the session failed"; tail -5 "$dir/out"; exit 1; }
python3 - "$dir/t.jsonl" <<'PY'
import json, sys
events = [json.loads(l) for l in open(sys.argv[1])]
def fail(why):
    sys.exit("watch: " + why)
starts = [i for i, e in enumerate(events) if e["event"] == "watch" and e["op"] == "start"]
seen = set()
for i in starts:
    start = events[i]
    back = next((j for j in range(i + 1, len(events)) if events[j]["event"] == "watch"), None)
    if back is None:
        continue  # the session ended during this one
    if events[back]["op"] != "back" or events[back]["to"] != start["from"]:
        fail("the watch from %s came back as %s" % (start["from"], events[back]))
    during = events[i + 1:back]
    names = [e["event"] for e in during]
    for banned in ("replay", "resultPay", "result", "submit"):
        if banned in names:
            fail("a watched replay traced %r: %s" % (banned, [e for e in during if e["event"] == banned][0]))
    if not any(e["event"] == "scene" and e["name"] == "3_Play" for e in during):
        fail("the watch from %s never opened the play scene" % start["from"])
    over = [e for e in during if e["event"] == "gameover"]
    if not over or (over[-1]["turn"], over[-1]["score"]) != (start["turn"], start["score"]):
        fail("the watched run did not end as its replay claims %s: %s" % (start, over))
    after = [e for e in events[back + 1:back + 40]]
    scene = next((e["name"] for e in after if e["event"] == "scene"), None)
    want = "4_Result" if start["from"] == "result" else "2_Home"
    if scene != want:
        fail("back from %s the game opened %s" % (start["from"], scene))
    if start["from"] == "profile" and not any(e["event"] == "layer" and e.get("name") == "PanelMyPage"
                                              and e["op"] == "push" for e in after):
        fail("back from the profile page the page did not open again")
    seen.add(start["from"])
if seen != {"result", "profile"}:
    fail("watched only from %s" % sorted(seen))
print("watch: %d replays watched, from %s" % (len(starts), ", ".join(sorted(seen))))
PY
