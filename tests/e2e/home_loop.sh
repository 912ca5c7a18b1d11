#!/usr/bin/env bash
# The front door of the whole binary, headless. A run without --scene opens the splash,
# asks for the title about 3.2 s in and for home about 2 s later. Then, with a stored run of
# turn 80 in the player store, a long autoplay run: the first Play offers turn 40 and score
# 1500, a taken offer resumes there, and the run goes round home -> play -> result -> home
# again and again, leaving runs through the pause popup's Home and results through the Home
# button and the back key, each of which lands at home; no error in the log.
set -euo pipefail
bin="${1:?usage: home_loop.sh path/to/volley}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "home_loop: $*" >&2; exit 1; }
command -v sqlite3 >/dev/null || fail "the sqlite3 tool is needed"

"$bin" --headless --seconds 8 --data-dir "$dir/data" --trace "$dir/start.jsonl" >"$dir/start.log" 2>&1 ||
    fail "the start run exited with $? ($(tail -3 "$dir/start.log"))"
sqlite3 "$dir/data/player.db" \
    "INSERT OR REPLACE INTO kv(key, type, ival) VALUES('Save_Turn', 1, 80), ('Save_Score', 1, 3000)"
# The planning bot can keep a run going for far longer than 900 s; the test bounds each run
# by having the bot give it up at turn 15 (it then ends on the result screen within a few
# turns), so that the rounds come whatever the bot's strength. Seed 11 takes the offer and
# uses every way home.
"$bin" --headless --autoplay --autoplay-turns 15 --ads=finish --seconds 900 --seed 11 --data-dir "$dir/data" \
    --trace "$dir/loop.jsonl" >"$dir/loop.log" 2>&1 || fail "the autoplay run exited with $? ($(tail -3 "$dir/loop.log"))"

python3 - "$dir" <<'PY'
import json, sys
d = sys.argv[1]
def events(name): return [json.loads(l) for l in open(f"{d}/{name}.jsonl") if l.strip()]
def fail(msg): sys.exit("home_loop: " + msg)
def scenes(ev): return [(e["name"], e["t"]) for e in ev if e.get("event") == "scene"]
def errors(ev): return [e["text"] for e in ev if e.get("event") == "log" and e.get("level") == "error"]

start = events("start")
s = scenes(start)
names = [n for n, _ in s]
if names != ["0_Splash", "1_Title", "2_Home"]:
    fail("a plain start should pass splash, title, home once each: %s" % names)
title, home = s[1][1], s[2][1]
# The request comes at 3.2 s and 2 s later; the switch itself takes a few frames.
if not 3.2 <= title <= 3.45:
    fail("the title came at %.3f s, not about 3.2 s in" % title)
if not 1.95 <= home - title <= 2.2:
    fail("home came %.3f s after the title, not about 2 s" % (home - title))
if errors(start):
    fail("errors in the start run: %s" % errors(start))

loop = events("loop")
names = [n for n, _ in scenes(loop)]
rounds = sum(names[i:i + 4] == ["2_Home", "3_Play", "4_Result", "2_Home"] for i in range(len(names)))
if rounds < 3:
    fail("only %d rounds home -> play -> result -> home in 900 s: %s" % (rounds, names))

offers = [(e["turn"], e["score"]) for e in loop if e.get("event") == "startoffer"]
if not offers or offers[0] != (40, 1500):
    fail("the stored run of turn 80 and score 3000 should be offered as 40 / 1500: %s" % offers)

# Where each choice of the bot led: the next scene after it.
def next_scene(i):
    return next((e["name"] for e in loop[i + 1:] if e.get("event") == "scene"), None)
seen = {}
for i, e in enumerate(loop):
    if e.get("event") != "autoplay":
        continue
    a = e["action"]
    seen[a] = seen.get(a, 0) + 1
    want = {"pause-home": "2_Home", "result-home": "2_Home", "result-back": "2_Home", "again": "3_Play",
            "resume": "3_Play", "newgame": "3_Play"}.get(a)
    if want and next_scene(i) != want:
        fail("after '%s' at %.1f s the game went to %s, not %s" % (a, e["t"], next_scene(i), want))
    if a == "resume":
        first = next((t for t in loop[i + 1:] if t.get("event") == "turn"), None)
        if not first or first["turn"] != 40 or first["score"] != 1500:
            fail("the resumed run should start on turn 40 with 1500: %s" % first)
for way in ("pause-home", "result-home", "result-back", "resume"):
    if not seen.get(way):
        fail("the run never took '%s' (%s)" % (way, seen))
if errors(loop):
    fail("errors in the autoplay log: %s" % errors(loop)[:5])
print("home_loop: ok (title at %.2f s, home %.2f s later; %d rounds; %s)"
      % (title, home - title, rounds, ", ".join("%s %d" % kv for kv in sorted(seen.items()))))
PY
