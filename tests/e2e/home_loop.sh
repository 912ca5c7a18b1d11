#!/usr/bin/env bash
# The front door of the whole binary, headless. A run without --scene opens the splash,
# asks for the title about 3.2 s in and for home about 2 s later. A long autoplay run
# then goes round home -> play -> result -> home again and again, with no error in the log.
set -euo pipefail
bin="${1:?usage: home_loop.sh path/to/volley}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "home_loop: $*" >&2; exit 1; }

"$bin" --headless --seconds 8 --data-dir "$dir/start" --trace "$dir/start.jsonl" >"$dir/start.log" 2>&1 ||
    fail "the start run exited with $? ($(tail -3 "$dir/start.log"))"
# The planning bot can keep a run going for far longer than 900 s; the test bounds each run
# by having the bot give it up at turn 20 (it then ends on the result screen within a few
# turns), so that the rounds come whatever the bot's strength.
"$bin" --headless --autoplay --autoplay-turns 20 --ads=finish --seconds 900 --seed 11 --data-dir "$dir/loop" \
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
rounds = 0
for i in range(len(names) - 3):
    if names[i:i + 4] == ["2_Home", "3_Play", "4_Result", "2_Home"]:
        rounds += 1
if rounds < 3:
    fail("only %d rounds home -> play -> result -> home in 900 s: %s" % (rounds, names))
if errors(loop):
    fail("errors in the autoplay log: %s" % errors(loop)[:5])
print("home_loop: ok (title at %.2f s, home %.2f s later; %d rounds, %d scene changes)"
      % (title, home - title, rounds, len(names)))
PY
