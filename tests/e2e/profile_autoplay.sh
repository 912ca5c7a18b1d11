#!/usr/bin/env bash
# The profile page and the ranking under a long seeded autoplay from home: the bot pages the
# icon carousel, buys the cheapest icon it can pay and chooses it, and opens the ranking,
# which fills its hundred rows from the shipped list. At the end the last chosen icon is the
# stored one and owned, every icon bought was paid for, and the log holds no error.
set -euo pipefail
bin="${1:?usage: profile_autoplay.sh path/to/volley}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "profile_autoplay: $*" >&2; exit 1; }
command -v sqlite3 >/dev/null || fail "the sqlite3 tool is needed"

timeout 500 "$bin" --headless --autoplay --autoplay-turns 15 --ads=finish --seconds 900 --seed 11 \
    --data-dir "$dir" --trace "$dir/run.jsonl" >"$dir/out.log" 2>&1 ||
    fail "volley exited with $? ($(tail -3 "$dir/out.log"))"

python3 - "$dir" <<'PY'
import json, sqlite3, sys
d = sys.argv[1]
events = [json.loads(l) for l in open(f"{d}/run.jsonl") if l.strip()]
def named(n): return [e for e in events if e.get("event") == n]
def fail(msg): sys.exit("profile_autoplay: " + msg)
con = sqlite3.connect(f"{d}/player.db")
def stored(key, default=0):
    row = con.execute("select ival from kv where key = ? and type = 1", (key,)).fetchone()
    return default if row is None else row[0]

visits = [e["visit"] for e in named("autoplay") if e.get("action") == "visit"]
if "profile" not in visits or "ranking" not in visits:
    fail("the bot never visited both the profile page and the ranking: %s" % visits)
icons = named("icon")
if not icons:
    fail("no icon was chosen")
bought = [e for e in named("buy") if e["what"].startswith("icon ")]
if not bought:
    fail("no icon was bought")
for b in bought:
    n = int(b["what"].split()[1])
    if stored("Icon_Unlock%d" % n) != 1:
        fail("icon %d was paid for but is not owned" % n)
last = icons[-1]["id"]
if stored("Select_Icon") != last or stored("Icon_Unlock%d" % last) != 1:
    fail("the last chosen icon %d is not the stored, owned choice (%d)" % (last, stored("Select_Icon")))
rankings = named("ranking")
if not rankings or any(e["rows"] != 100 for e in rankings):
    fail("the ranking did not fill its hundred rows: %s" % rankings)
errors = [e["text"] for e in named("log") if e.get("level") == "error"]
if errors:
    fail("errors in the log: %s" % errors[:3])
print("profile_autoplay: visits %s; bought %s; chose %s; ranking filled %d times" %
      (visits, [b["what"] for b in bought], [e["id"] for e in icons], len(rankings)))
PY
