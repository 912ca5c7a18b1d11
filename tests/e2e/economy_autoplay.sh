#!/usr/bin/env bash
# The economy over a long seeded autoplay from home with finished adverts: the bot takes
# the shop's free rewards, buys coin offers and skins and equips what it owns. At the end
# more than one skin is owned, an owned one is equipped, and the store's coins and gems
# are exactly what the trace says was paid (result screens, grants) minus what was spent.
# The plain demo command: from home the bot gives each run up at a seeded turn, so that
# many come round. VOLLEY_ECONOMY_SECONDS shortens or lengthens the run (game seconds,
# default 900); VOLLEY_ECONOMY_SEED tries another seed (default 11).
set -euo pipefail

BIN="${1:?usage: economy_autoplay.sh path/to/volley}"
SECONDS_OF_PLAY="${VOLLEY_ECONOMY_SECONDS:-900}"
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
TRACE="$DIR/run.jsonl"

fail() { echo "economy_autoplay: $*" >&2; exit 1; }

timeout 500 "$BIN" --autoplay --ads=finish --data-dir "$DIR" --trace "$TRACE" --headless \
    --seconds "$SECONDS_OF_PLAY" --seed "${VOLLEY_ECONOMY_SEED:-11}" >"$DIR/out.log" 2>&1 || fail "volley exited with $? ($(tail -3 "$DIR/out.log"))"

command -v sqlite3 >/dev/null || fail "the sqlite3 tool is needed"
[ -s "$TRACE" ] || fail "no trace written"

python3 - "$TRACE" "$DIR/player.db" <<'PY'
import json, sqlite3, sys

trace, db = sys.argv[1], sys.argv[2]
events = [json.loads(l) for l in open(trace) if l.strip()]
def named(n): return [e for e in events if e.get("event") == n]
def fail(msg): sys.exit("economy_autoplay: " + msg)

con = sqlite3.connect(db)
def stored(key, default=0):
    row = con.execute("select ival from kv where key = ? and type = 1", (key,)).fetchone()
    return default if row is None else row[0]

results = named("resultPay")
grants = named("grant")
buys = named("buy")
if not results:
    fail("no run reached the result screen")
paid_coins = sum(e["coin"] for e in results) + sum(e["value"] for e in grants if e["kind"] == "coin")
paid_gems = sum(e["value"] for e in grants if e["kind"] == "gem")
spent_coins = sum(e["cost"] for e in buys if e["currency"] == "coin")
spent_gems = sum(e["cost"] for e in buys if e["currency"] == "gem")
coins, gems = stored("Coin"), stored("Gem")
if coins != paid_coins - spent_coins:
    fail("store holds %d coins; the trace paid %d and spent %d" % (coins, paid_coins, spent_coins))
if gems != paid_gems - spent_gems:
    fail("store holds %d gems; the trace paid %d and spent %d" % (gems, paid_gems, spent_gems))
# Every finished result screen says what it paid, and it is what it stored.
for r, p in zip(named("result"), results):
    if r["coinGain"] != p["coin"]:
        fail("result %s and its payment %s differ" % (r, p))

owned = [n for n in range(1, 64) if stored("ball %d" % n) == 1]
if len(owned) < 1:
    fail("only the default skin is owned (buys: %s)" % buys)
equipped = stored("SelectBallNum")
if equipped != 0 and equipped not in owned:
    fail("skin %d is equipped but not owned (owned: %s)" % (equipped, owned))
equips = named("equip")
if not equips or equips[-1]["skin"] != equipped:
    fail("the last equip event %s is not the stored skin %d" % (equips[-1:] or None, equipped))
if equipped == 0:
    fail("a newly owned skin was never equipped")
print("economy_autoplay: %d runs paid %d coins, grants %d coins and %d gems; spent %d coins and %d gems; "
      "owned skins %s, equipped %d" % (len(results), sum(e["coin"] for e in results),
      sum(e["value"] for e in grants if e["kind"] == "coin"), paid_gems, spent_coins, spent_gems, owned, equipped))
PY
