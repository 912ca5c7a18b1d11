#!/usr/bin/env bash
# The front door of the whole binary, headless. A run without --scene opens the splash,
# asks for the title about 3.2 s in and for home about 2 s later. Then, with a stored run of
# turn 80 in the player store, a long autoplay run: the first Play offers turn 40 and score
# 1500, a taken offer resumes there, and the run goes round home -> play -> result -> home
# again and again, leaving runs through the pause popup's Home and results through the Home
# button and the back key, each of which lands at home; no error in the log. The plain demo
# command is used: from home the bot gives each run up at its traced turn by itself. A run
# opened straight into play never gives up.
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
# Each seed must come round three times on its own; together they must use every way home
# (each way is a seeded choice, so one seed alone need not). VOLLEY_HOME_LOOP_SEEDS tries others.
seeds="${VOLLEY_HOME_LOOP_SEEDS:-11 12 13}"
for seed in $seeds; do
    cp -r "$dir/data" "$dir/data-$seed"
    "$bin" --headless --autoplay --ads=finish --seconds 900 --seed "$seed" --data-dir "$dir/data-$seed" \
        --trace "$dir/loop-$seed.jsonl" >"$dir/loop-$seed.log" 2>&1 ||
        fail "the autoplay run of seed $seed exited with $? ($(tail -3 "$dir/loop-$seed.log"))"
done
"$bin" --headless --scene 3_Play --autoplay --ads=finish --seconds 300 --data-dir "$dir/play" \
    --trace "$dir/play.jsonl" >"$dir/play.log" 2>&1 || fail "the play-only run exited with $? ($(tail -3 "$dir/play.log"))"

python3 - "$dir" $seeds <<'PY'
import json, sys
d, seeds = sys.argv[1], sys.argv[2:]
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

def check_loop(seed):
    loop = events("loop-%s" % seed)
    names = [n for n, _ in scenes(loop)]
    rounds = sum(names[i:i + 4] == ["2_Home", "3_Play", "4_Result", "2_Home"] for i in range(len(names)))
    if rounds < 3:
        fail("seed %s: only %d rounds home -> play -> result -> home in 900 s: %s" % (seed, rounds, names))

    offers = [(e["turn"], e["score"]) for e in loop if e.get("event") == "startoffer"]
    if not offers or offers[0] != (40, 1500):
        fail("seed %s: the stored run of turn 80 and score 3000 should be offered as 40 / 1500: %s" % (seed, offers))

    # Where each choice of the bot led: the next scene after it.
    def next_scene(i):
        return next((e["name"] for e in loop[i + 1:] if e.get("event") == "scene"), None)
    seen = {}
    give_up = first_turn = None
    for i, e in enumerate(loop):
        if e.get("event") == "scene" and e["name"] == "3_Play":
            give_up = first_turn = None
        if e.get("event") == "turn" and first_turn is None:
            first_turn = e["turn"]
        if e.get("event") == "resign":
            if give_up is None or e["turn"] != give_up:
                fail("seed %s: the bot resigned on turn %d, not the traced give-up turn %s" % (seed, e["turn"], give_up))
        if e.get("event") != "autoplay":
            continue
        a = e["action"]
        seen[a] = seen.get(a, 0) + 1
        want = {"pause-home": "2_Home", "result-home": "2_Home", "result-back": "2_Home", "again": "3_Play",
                "resume": "3_Play", "newgame": "3_Play"}.get(a)
        if want and next_scene(i) != want:
            fail("seed %s: after '%s' at %.1f s the game went to %s, not %s" % (seed, a, e["t"], next_scene(i), want))
        if a == "giveup":
            # Traced as the run starts, counted from its first turn (a resumed run's is later).
            give_up = e["turn"]
            if first_turn is None or not 8 <= give_up - first_turn + 1 <= 16:
                fail("seed %s: a run from turn %s is given up at turn %d, not 8 to 16 turns on" % (seed, first_turn, give_up))
        if a == "resume":
            # The first resume takes the stored 40 / 1500; later ones what a left run stored.
            offer = [t for t in loop[:i] if t.get("event") == "startoffer"][-1]
            first = next((t for t in loop[i + 1:] if t.get("event") == "turn"), None)
            if not first or (first["turn"], first["score"]) != (offer["turn"], offer["score"]):
                fail("seed %s: the resumed run should start on the offer %s: %s" % (seed, offer, first))
    if seen.get("giveup", 0) != names.count("3_Play"):
        fail("seed %s: %d runs but %d give-up turns traced" % (seed, names.count("3_Play"), seen.get("giveup", 0)))
    if errors(loop):
        fail("seed %s: errors in the autoplay log: %s" % (seed, errors(loop)[:5]))
    return rounds, seen

report, taken = [], set()
for seed in seeds:
    rounds, seen = check_loop(seed)
    taken |= set(seen)
    report.append("seed %s: %d rounds, %s" % (seed, rounds, ", ".join("%s %d" % kv for kv in sorted(seen.items()))))
for way in ("pause-home", "result-home", "result-back", "resume"):
    if way not in taken:
        fail("no seed took '%s' (%s)" % (way, "; ".join(report)))

# Opened straight into play (the balance tool's runs), the bot plays on to the end.
play = events("play")
quits = [e for e in play if e.get("event") == "resign" or (e.get("event") == "autoplay" and e.get("action") == "giveup")]
if quits:
    fail("a run opened straight into play was given up: %s" % quits[:3])
if not [e for e in play if e.get("event") == "turn" and e["turn"] > 16]:
    fail("the play-only run never got past turn 16")
print("home_loop: ok (title at %.2f s, home %.2f s later; %s)" % (title, home - title, "; ".join(report)))
PY
