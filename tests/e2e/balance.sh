#!/usr/bin/env bash
# The balance report on a tiny sample: three whole games of each bot, capped early, give a
# report folder whose summary and pictures come from those runs.
set -euo pipefail
bin="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export VOLLEY_BUILD_DIR="$(dirname "$bin")"

# One report with --jobs, the other with the build's VOLLEY_JOBS and no --jobs.
"$root/tools/balance" --runs 3 --turns 14 --jobs 3 --bot plan --out "$dir/plan" >"$dir/plan.out" 2>"$dir/plan.err" || {
  echo "tools/balance --bot plan failed:"; tail -5 "$dir/plan.err"; exit 1; }
VOLLEY_JOBS=2 "$root/tools/balance" --runs 3 --turns 14 --bot simple --out "$dir/simple" >"$dir/simple.out" 2>"$dir/simple.err" || {
  echo "tools/balance --bot simple failed:"; tail -5 "$dir/simple.err"; exit 1; }
grep -q "on 3 cores" "$dir/plan.err" || { echo "FAIL: --jobs 3 not used: $(head -1 "$dir/plan.err")"; exit 1; }
grep -q "on 2 cores" "$dir/simple.err" || { echo "FAIL: VOLLEY_JOBS=2 not used: $(head -1 "$dir/simple.err")"; exit 1; }

/usr/bin/python3 - "$dir" <<'PY'
import json, os, struct, sys

d = sys.argv[1]
def need(cond, msg):
    if not cond:
        print("FAIL:", msg)
        sys.exit(1)

for bot in ("plan", "simple"):
    out = os.path.join(d, bot)
    s = json.load(open(os.path.join(out, "summary.json")))
    need(s["runs"] == 3 and s["bot"] == bot, f"{bot}: summary of the wrong runs")
    need([r["seed"] for r in s["perRun"]] == [1, 2, 3], f"{bot}: seeds {[r['seed'] for r in s['perRun']]}")
    turns = sorted(r["turn"] for r in s["perRun"])
    need(s["median_turn"] == turns[1], f"{bot}: median turn {s['median_turn']} of {turns}")
    need(sorted(r["score"] for r in s["perRun"])[1] == s["median_score"], f"{bot}: median score")
    need(all(r["finished"] for r in s["perRun"]), f"{bot}: a run never reached the result screen")
    need(s["runsWithErrors"] == 0, f"{bot}: errors in a run's log")
    # Every run ends on the result screen; one the cap ended says so.
    for r in s["perRun"]:
        need(r["resignedAt"] is None or r["resignedAt"] == 14, f"{bot}: resigned at {r['resignedAt']}")
        need(r["resignedAt"] is None or r["turn"] >= 14, f"{bot}: a capped run ended before the cap")
    need(s["cappedRuns"] == sum(r["resignedAt"] is not None for r in s["perRun"]), f"{bot}: capped count")
    need(s["byTurn"]["balls"][0] == {"turn": 1, "p10": 1, "median": 1, "p90": 1, "n": 3}, f"{bot}: turn 1 balls")
    need(all(p["turn"] < 14 for p in s["byTurn"]["volleySeconds"]), f"{bot}: turns past the cap charted")
    need(s["economy"]["skins"] and all("cost" in k for k in s["economy"]["skins"]), f"{bot}: no skin prices read")
    coins = [r["coins"] for r in s["perRun"]]
    need(s["economy"]["coinsPerRun"]["median"] == sorted(coins)[1], f"{bot}: coins per run")
    html = open(os.path.join(out, "report.html")).read()
    need(len(s["figures"]) >= 7, f"{bot}: only {len(s['figures'])} figures")
    for name, f in s["figures"].items():
        png = os.path.join(out, f["file"])
        head = open(png, "rb").read(24)
        need(os.path.getsize(png) > 2000 and head[:8] == b"\x89PNG\r\n\x1a\n", f"{bot}: {png}")
        # Sharp: at least twice the 80 dots per inch the pictures once had (7.2 in is the narrowest).
        need(struct.unpack(">I", head[16:20])[0] >= 2 * 576, f"{bot}: {png} is {struct.unpack('>I', head[16:20])[0]} px wide")
        need(f"src='{f['file']}'" in html, f"{bot}: the page does not show {f['file']}")
    lines = open(os.path.join(d, bot + ".out")).read().splitlines()
    need(sum(1 for l in lines if l.endswith(".png]")) == len(s["figures"]), f"{bot}: not one line per figure")
print("ok: both bots' tiny reports are whole")
PY
