#!/usr/bin/env bash
# Another program holds the save file's write lock from the home screen on, through the
# rest of an autoplay session and its exit. The session goes on (its saves are traced as
# queued), and at exit the game waits a bounded time for the lock, sleeping: the CPU time it
# uses from the moment it says it waits to its end is a small part of that time. Then it
# says how many changes could not be saved.
set -euo pipefail
bin="${1:?usage: held_lock.sh path/to/volley}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "held_lock: $*" >&2; exit 1; }

"$bin" --headless --seconds 6 --data-dir "$dir/data" >"$dir/seed.log" 2>&1 ||
    fail "the first run exited with $? ($(tail -3 "$dir/seed.log"))"

python3 - "$bin" "$dir" <<'PY'
import json, os, sqlite3, subprocess, sys, time
binary, d = sys.argv[1], sys.argv[2]
def fail(msg): sys.exit("held_lock: " + msg)
trace = os.path.join(d, "run.jsonl")

def lines():
    # One read, then split: iterating the file would go on reading after a half-written
    # last line and hand back the rest of that line as a line of its own.
    try:
        with open(trace) as f:
            return [json.loads(l) for l in f.read().split("\n")[:-1]]
    except FileNotFoundError:
        return []

def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

proc = subprocess.Popen([binary, "--headless", "--autoplay", "--ads=finish", "--seconds", "90", "--seed", "5",
                         "--data-dir", os.path.join(d, "data"), "--trace", trace],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
deadline = time.time() + 60
while not any(e.get("event") == "scene" and e.get("name") == "2_Home" for e in lines()):
    if proc.poll() is not None or time.time() > deadline:
        fail("the session never reached home")
    time.sleep(0.01)
holder = sqlite3.connect(os.path.join(d, "data", "player.db"), isolation_level=None)
holder.execute("BEGIN IMMEDIATE")

waiting = None  # (wall, cpu) when the game says it waits for the lock
while waiting is None:
    if time.time() > deadline:
        proc.kill()
        fail("the session did not end within a minute")
    if any(e.get("event") == "log" and "waiting up to" in e.get("text", "") for e in lines()):
        waiting = (time.time(), cpu_seconds(proc.pid))
    elif proc.poll() is not None:
        fail("the session ended without waiting for the lock")
    time.sleep(0.005)
_, status, usage = os.wait4(proc.pid, 0)
wall = time.time() - waiting[0]
cpu = usage.ru_utime + usage.ru_stime - waiting[1]
holder.execute("COMMIT")
holder.close()

evs = lines()
if os.waitstatus_to_exitcode(status) != 0:
    fail("the session exited with %d" % os.waitstatus_to_exitcode(status))
if not any(e.get("event") in ("resultPay", "grant") and e.get("save") == "queued" for e in evs):
    fail("no save was traced as queued while the lock was held")
if not 1.5 <= wall <= 10:
    fail("the exit waited %.2f s for the lock (a bounded wait of about 2.5 s was expected)" % wall)
if cpu > 0.25 * wall:
    fail("the exit wait used %.2f s of CPU in %.2f s: it spins" % (cpu, wall))
if not any(e.get("event") == "log" and "could not be saved" in e.get("text", "") for e in evs):
    fail("the exit did not say what could not be saved")
print("held_lock: the exit waited %.2f s for the lock using %.2f s of CPU" % (wall, cpu))
PY
