#!/usr/bin/env bash
# A seeded run of the simple autoplay bot (it loses quickly): the first game over opens the
# continue offer, the bot watches the stand-in advert to the end, the run goes on, the second
# game over leads straight to the result screen; the result's trace and the player store read back with sqlite3 agree.
set -euo pipefail

BIN="${1:?usage: continue_result.sh path/to/volley}"
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
TRACE="$DIR/run.jsonl"

fail() { echo "continue_result: $*" >&2; exit 1; }

timeout 90 "$BIN" --autoplay=simple --ads=finish --data-dir "$DIR" --trace "$TRACE" --headless --seconds 600 \
    --scene 3_Play --seed 5 >"$DIR/out.log" 2>&1 || fail "volley exited with $? ($(tail -3 "$DIR/out.log"))"

command -v sqlite3 >/dev/null || fail "the sqlite3 tool is needed"
[ -s "$TRACE" ] || fail "no trace written"

python3 - "$TRACE" "$DIR/player.db" <<'PY'
import json, sqlite3, sys

trace, db = sys.argv[1], sys.argv[2]
events = [json.loads(l) for l in open(trace) if l.strip()]
def named(n): return [e for e in events if e.get("event") == n]
def fail(msg): sys.exit("continue_result: " + msg)

order = [e["event"] for e in events if e.get("event") in ("gameover", "continueoffer", "continue", "result")
         or (e.get("event") == "scene" and e.get("name") == "4_Result")]
want = ["gameover", "continueoffer", "continue", "gameover", "scene", "result"]
if order != want:
    fail("expected %s, got %s" % (want, order))
overs = named("gameover")
if overs[0]["continued"] or not overs[1]["continued"]:
    fail("the second game over should be the continued run's: %s" % overs)
if named("continue")[0].get("result") != "Finished":
    fail("the continue came without a finished advert")
# The continue keeps the turn: the run goes on from the turn it ended on.
turns = [e["turn"] for e in named("turn") if e["t"] > named("continue")[0]["t"]]
if not turns or turns[0] != overs[0]["turn"]:
    fail("after the continue the first turn should be %d, got %s" % (overs[0]["turn"], turns[:1]))

r = named("result")[0]
if r["score"] != overs[1]["score"] or r["turn"] != overs[1]["turn"]:
    fail("result %s does not match the last game over %s" % (r, overs[1]))

con = sqlite3.connect(db)
def stored(key):
    row = con.execute("select type, ival, fval, sval from kv where key = ?", (key,)).fetchone()
    if row is None:
        fail("nothing stored under %s" % key)
    t, i, f, s = row
    return f if t == 2 else (s if t == 3 else i)

checks = {"BestScore": r["best"], "Coin": r["coins"], "PlayerLevel": r["level"],
          "Save_Score": r["score"], "Save_Turn": r["turn"], "CountPlay": 1}
for key, value in checks.items():
    if stored(key) != value:
        fail("%s: stored %r, trace says %r" % (key, stored(key), value))
if abs(stored("PlayerExp") - r["exp"]) > 1e-3:
    fail("PlayerExp: stored %r, trace says %r" % (stored("PlayerExp"), r["exp"]))
if r["best"] < r["score"]:
    fail("the best score is below the run's score")
# A fresh player starts at level 1 with no coins: everything stored came from this run.
if r["coins"] != r["coinGain"]:
    fail("coins %r should equal the run's reward %r" % (r["coins"], r["coinGain"]))
if stored("CountBreakBricks") < 1 or r["coinGain"] < 1:
    fail("a run that broke bricks should earn coins")
print("continue_result: ok (turn %d, score %d, %d coins, level %d)" % (r["turn"], r["score"], r["coins"], r["level"]))
PY
