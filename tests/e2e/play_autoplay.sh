#!/usr/bin/env bash
# A whole run, headless: the simple autoplay bot plays from the first row until the run is over
# (the planning bot outlives any short test).
# The trace must show turn after turn (each with its row, its shot and its breaks) up to
# a game over and the result scene; a screenshot taken mid-volley must show the field.
set -euo pipefail
volley="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$volley" --headless --scene 3_Play --autoplay=simple --seed 7 --seconds 300 --data-dir "$dir/data" \
    --trace "$dir/trace.jsonl" --screenshot 30:"$dir/mid.png" >"$dir/out.txt" 2>&1 || {
    echo "volley exited with $?"; tail -20 "$dir/out.txt"; exit 1; }

python3 - "$dir" <<'PY'
import json, struct, sys, zlib

d = sys.argv[1]
events = [json.loads(l) for l in open(f"{d}/trace.jsonl")]
by = {}
for e in events:
    by.setdefault(e["event"], []).append(e)

def need(cond, msg):
    if not cond:
        print("FAIL:", msg)
        sys.exit(1)

for name in ("turn", "shot", "break", "row", "gameover"):
    need(name in by, f"no '{name}' event in the trace")
turns = [e["turn"] for e in by["turn"]]
need(len(turns) >= 10, f"only {len(turns)} turns were played")
need(all(b >= a for a, b in zip(turns, turns[1:])), "turn numbers went backwards")
need(len(by["shot"]) >= 10 and len(by["break"]) >= 10, "too few shots or breaks")
# Every row carries the number of the turn it was spawned on.
need(all(r["health"] == r["turn"] for r in by["row"]), "a row's number differs from its turn")
need(all(2 <= r["items"] <= 6 for r in by["row"]), "a row with an impossible number of items")
over = by["gameover"][0]
need(over["turn"] >= 9, "game over before the first row could reach the bottom")
scenes = [e["name"] for e in by.get("scene", [])]
need("4_Result" in scenes, f"the run never reached the result scene: {scenes}")
need(not any(e["event"] == "log" and e["level"] == "error" for e in events),
     "errors in the log: " + "; ".join(e["text"] for e in events if e["event"] == "log" and e["level"] == "error"))

# The mid-volley screenshot: a real frame with the field's colours, not a blank.
raw = open(f"{d}/mid.png", "rb").read()
pos, idat, w, h, ct = 8, b"", 0, 0, 0
while pos < len(raw):
    n = struct.unpack(">I", raw[pos:pos + 4])[0]
    kind, body = raw[pos + 4:pos + 8], raw[pos + 8:pos + 8 + n]
    pos += 12 + n
    if kind == b"IHDR":
        w, h, _, ct = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
bpp = {2: 3, 6: 4}[ct]
data = zlib.decompress(idat)
stride = w * bpp
rows, prev, k = [], bytearray(stride), 0
for y in range(h):
    f = data[k]; k += 1
    line = bytearray(data[k:k + stride]); k += stride
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x]
        c = prev[x - bpp] if x >= bpp else 0
        if f == 1: line[x] = (line[x] + a) & 255
        elif f == 2: line[x] = (line[x] + b) & 255
        elif f == 3: line[x] = (line[x] + ((a + b) >> 1)) & 255
        elif f == 4:
            pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
need((w, h) == (540, 960), f"screenshot is {w}x{h}")
colours = set()
white = 0
for y in range(0, h, 2):
    for x in range(0, w, 2):
        px = tuple(rows[y][x * bpp:x * bpp + 3])
        colours.add(px)
        white += px[0] > 240 and px[1] > 240 and px[2] > 240
need(len(colours) > 200, f"the screenshot looks blank ({len(colours)} colours)")
need(white > 200, "no white (balls, numbers) in the screenshot")
print(f"ok: {len(turns)} turns, {len(by['shot'])} shots, {len(by['break'])} breaks, game over on turn {over['turn']}")
PY
