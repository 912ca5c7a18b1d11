#!/usr/bin/env bash
# A finished run writes its replay beside the player store and traces it; --verify re-plays
# it to the same end (exit 0). A replay with one aim changed in its last bit, a shot moved
# one step, or a claim raised by 10 points differs at the right step (exit 1); damaged,
# truncated, oversized and foreign files get a clear error (exit 2). --replay shows it
# headless to its end.
set -euo pipefail
volley="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "verify: $*" >&2; exit 1; }

"$volley" --headless --scene 3_Play --autoplay=simple --autoplay-turns 12 --seed 5 --seconds 600 \
  --data-dir "$dir/data" --trace "$dir/run.jsonl" >"$dir/run.out" 2>&1 || fail "the run failed: $(tail -3 "$dir/run.out")"
python3 - "$dir" <<'PY'
import json, os, sys
d = sys.argv[1]
written = [json.loads(l) for l in open(f"{d}/run.jsonl") if '"event":"replay"' in l]
if len(written) != 1 or written[0]["op"] != "written":
    sys.exit(f"verify: expected one written replay, traced {written}")
w = written[0]
if not os.path.isabs(w["path"]) or os.path.dirname(w["path"]) != os.path.realpath(f"{d}/data/replays"):
    sys.exit(f"verify: the replay is not in <data dir>/replays: {w['path']}")
result = [json.loads(l) for l in open(f"{d}/run.jsonl") if '"event":"result"' in l][0]
if (w["turn"], w["score"]) != (result["turn"], result["score"]):
    sys.exit(f"verify: the replay claims {w} but the result was {result}")
os.symlink(w["path"], f"{d}/run.replay")
PY
size=$(stat -L -c %s "$dir/run.replay")
[ "$size" -lt 65536 ] || fail "a short run's replay takes $size bytes"

# What --verify prints: one JSON line, with the contract's fields.
check() {  # file, expected exit code, python condition on the line `v`
  local code=0
  "$volley" --verify "$1" >"$dir/out" 2>"$dir/err" || code=$?
  [ "$code" = "$2" ] || fail "$1: exit $code, expected $2: $(cat "$dir/out" "$dir/err" | tail -3)"
  [ "$(wc -l <"$dir/out")" = 1 ] || fail "$1: stdout is not one line: $(cat "$dir/out")"
  python3 - "$dir/out" "$3" <<'PY' || fail "$1: $(cat "$dir/out")"
import json, sys
v = json.loads(open(sys.argv[1]).read())
assert v["event"] == "verify", v
assert eval(" ".join(sys.argv[2].split())), sys.argv[2]
PY
}
check "$dir/run.replay" 0 'v["equal"] and v["claim"] == v["outcome"] and v["firstDiff"] is None and
  list(v) == ["event", "equal", "claim", "outcome", "firstDiff", "seed", "build"] and
  set(v["claim"]) == {"turn", "score", "bricks", "combos"} and v["claim"]["turn"] >= 2'

# Variants, each with a fresh checksum, and the step where each must be found.
python3 - "$dir" <<'PY'
import sys, zlib
d = sys.argv[1]
lines = open(f"{d}/run.replay").read().split("\n")[:-2]  # without the checksum line
def save(name, ls):
    body = "\n".join(ls) + "\n"
    open(f"{d}/{name}.replay", "w").write(body + "crc %08x\n" % zlib.crc32(body.encode()))
shots = [i for i, l in enumerate(lines) if " shot " in l]
checks = [i for i, l in enumerate(lines) if " check " in l]
def check_after(i):  # the step of the first check after line i
    return int(next(lines[j] for j in checks if j > i).split(" ")[0])
for n, i in enumerate(shots[:4]):
    step, _, bits = lines[i].split(" ")
    ls = list(lines); ls[i] = f"{step} shot {int(bits, 16) ^ 1:08x}"
    save(f"bit{n}", ls)
    open(f"{d}/bit{n}.at", "w").write(str(check_after(i)))
i = shots[1]
step, _, bits = lines[i].split(" ")
ls = list(lines); ls[i] = f"{int(step) + 1} shot {bits}"
save("moved", ls)
open(f"{d}/moved.at", "w").write(str(check_after(i)))
step, _, turn, score, bricks, combos = lines[-1].split(" ")
ls = list(lines); ls[-1] = f"{step} end {turn} {int(score) + 10} {bricks} {combos}"
save("raised", ls)
open(f"{d}/raised.at", "w").write(step)
PY
found=0
for n in 0 1 2 3; do
  # A flipped last bit may leave the launch direction's floats as they were; when it
  # changes the volley, the check right after that shot must be where it shows.
  code=0; "$volley" --verify "$dir/bit$n.replay" >"$dir/out" 2>/dev/null || code=$?
  if [ "$code" = 1 ]; then
    check "$dir/bit$n.replay" 1 "v['firstDiff']['step'] == $(cat "$dir/bit$n.at") and 'turn' in v['firstDiff']['what']"
    found=$((found + 1))
  else
    [ "$code" = 0 ] || fail "bit$n: exit $code"
  fi
done
[ "$found" -ge 1 ] || fail "no aim changed in its last bit was found to differ"
check "$dir/moved.replay" 1 "v['firstDiff']['step'] == $(cat "$dir/moved.at") + 1 and 'landing' in v['firstDiff']['what']"
check "$dir/raised.replay" 1 "v['firstDiff']['step'] == $(cat "$dir/raised.at") and 'score' in v['firstDiff']['what'] and
  v['outcome']['score'] + 10 == v['claim']['score']"

# Damaged files: exit 2 with a message on stdout and stderr.
head -c 300 "$dir/run.replay" >"$dir/cut.replay"
sed '3s/seed \([0-9]\)/seed 9\1/' "$dir/run.replay" >"$dir/flipped.replay"
head -c 2000000 /dev/zero | tr '\0' 'x' >"$dir/huge.replay"
printf '\x89PNG\r\n\x1a\n' >"$dir/foreign.replay"
: >"$dir/empty.replay"
for f in cut flipped huge foreign empty missing; do
  check "$dir/$f.replay" 2 'set(v) == {"event", "error"} and len(v["error"]) > 8'
  [ -s "$dir/err" ] || fail "$f: no message on stderr"
done

# Watching headless runs the replay to its end and leaves.
"$volley" --headless --replay "$dir/run.replay" --data-dir "$dir/watch" --trace "$dir/watch.jsonl" >/dev/null 2>&1 ||
  fail "--replay exited with $?"
grep -q '"event":"gameover"' "$dir/watch.jsonl" || fail "--replay did not play the run to its end"
[ ! -d "$dir/watch/replays" ] || fail "watching a replay wrote another one"
echo "verify: equal, $found of 4 flipped aims and a moved shot and a raised claim found, 6 bad files refused"
