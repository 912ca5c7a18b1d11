#!/usr/bin/env python3
"""The game as a client of the real volley-server on loopback: a game killed with queued
submissions sends them at its next start, registers once, and the runs are verified and
ranked; a token is never sent to a plain-http address that is not this machine.

usage: game_client.py VOLLEY VOLLEY_SERVER"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from score_server_kit import Server, check, fake_replay, write_fake_verifier  # noqa: E402


def seed_queue(data, name, replay_bytes, turn, score):
    """What a game killed after queueing a run leaves behind: an entry and its replay copy."""
    q = os.path.join(data, "submit-queue")
    os.makedirs(q, exist_ok=True)
    replay = os.path.join(q, name + ".replay")
    open(replay, "wb").write(replay_bytes)
    json.dump({"replay": replay, "turn": turn, "score": score, "run": 0, "tries": 0, "notBefore": 0},
              open(os.path.join(q, name + ".json"), "w"))


def free_port():
    """A loopback port nothing listens on (a server that is down)."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def read_events(trace):
    if not os.path.exists(trace):
        return []
    lines = open(trace).read().split("\n")
    return [json.loads(line) for line in lines[:-1] if line.strip()]  # the last may be half-written


def play(game, data, url, trace, until=None, seconds=100000, extra=("--scene", "2_Home"), wait=60):
    """Runs the game (at home unless told otherwise); with `until`, only until the submit
    events satisfy it (or `wait` seconds pass), then kills it, as a player closing it would."""
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    log = open(trace + ".log", "wb")
    proc = subprocess.Popen([game, "--headless", "--seconds", str(seconds), "--data-dir", data, "--services", url,
                             "--player-name", "Mina", "--trace", trace, "--ads=finish"] + list(extra),
                            stdout=log, stderr=subprocess.STDOUT, env=env)
    end = time.time() + wait
    while proc.poll() is None and time.time() < end:
        if until and until([e for e in read_events(trace) if e.get("event") == "submit"]):
            break
        time.sleep(0.1)
    if proc.poll() is None:
        proc.kill()
    proc.wait()
    return [e for e in read_events(trace) if e.get("event") == "submit"], open(trace + ".log").read()


def decided(n):
    return lambda submits: len([e for e in submits if e["state"] in ("verified", "rejected")]) >= n


def main():
    game, binary = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp(prefix="volley-client-")
    srv = None
    try:
        verifier = write_fake_verifier(folder)
        srv = Server(binary, os.path.join(folder, "server"), extra=["--verifier", verifier])
        data = os.path.join(folder, "game")
        seed_queue(data, "000000000000001-0000", fake_replay(30, 4200), 30, 4200)
        seed_queue(data, "000000000000002-0000", fake_replay(31, 99999, forged_score=100000), 31, 100000)

        submits, out = play(game, data, srv.base, os.path.join(folder, "first.jsonl"), until=decided(2))
        states = [(e["state"], e.get("score")) for e in submits]
        check(("sent", 4200) in states and ("sent", 100000) in states, "not both sent: %s" % states)
        verified = [e for e in submits if e["state"] == "verified"]
        rejected = [e for e in submits if e["state"] == "rejected"]
        check(len(verified) == 1 and verified[0]["score"] == 4200 and verified[0]["rank"] == 1,
              "verified: %s" % submits)
        check(len(rejected) == 1 and "differs" in rejected[0]["reason"], "rejected: %s" % submits)
        check(not os.listdir(os.path.join(data, "submit-queue")), "the queue is not empty after the verdicts")
        status, top = srv.call("GET", "/v1/ranking")
        check([(r["userName"], r["score"]) for r in top] == [("Mina", 4200)], "server ranking: %s" % top)

        # The next start knows its token: it registers no second player.
        seed_queue(data, "000000000000003-0000", fake_replay(50, 9000), 50, 9000)
        submits, out = play(game, data, srv.base, os.path.join(folder, "second.jsonl"), until=decided(1))
        check(any(e["state"] == "verified" and e["score"] == 9000 for e in submits), "second start: %s" % submits)
        status, top = srv.call("GET", "/v1/ranking")
        check([(r["userName"], r["score"]) for r in top] == [("Mina", 9000)], "one player, best 9000: %s" % top)
        srv.stop()
        log = open(srv.log).read()
        check(log.count("POST /v1/players 201") == 1, "registered more than once:\n" + log)

        # A plain-http address elsewhere gets neither a registration nor a run.
        other = os.path.join(folder, "elsewhere")
        seed_queue(other, "000000000000004-0000", fake_replay(5, 50), 5, 50)
        submits, out = play(game, other, "http://192.0.2.1:9", os.path.join(folder, "third.jsonl"), seconds=60)
        check(not submits, "submitted to a plain-http address: %s" % submits)
        check("no token is sent there" in out, "no word about the refused address:\n" + out[-1500:])
        check(len(os.listdir(os.path.join(other, "submit-queue"))) == 2, "the refused run left the queue")
        # A real game: the bot plays from home while no server answers, and the game is killed
        # (kill -9) as soon as a finished run is queued. The next start, now with the server
        # there, sends it; the server re-plays it with the real `volley --verify` and ranks it.
        real = os.path.join(folder, "real")
        trace = os.path.join(folder, "real.jsonl")
        queued_one = lambda submits: any(e["state"] == "queued" for e in submits)  # noqa: E731
        submits, out = play(game, real, "http://127.0.0.1:%d" % free_port(), trace, until=queued_one, wait=240,
                            extra=("--autoplay", "--autoplay-turns", "6", "--seed", "5"))
        queued = [e for e in submits if e["state"] == "queued"]
        written = [e for e in read_events(trace) if e.get("event") == "replay" and e.get("op") == "written"]
        check(queued and written, "no run was queued before the kill:\n" + out[-1500:])
        check(not [e for e in submits if e["state"] == "sent"], "sent with no server there: %s" % submits)
        check(os.listdir(os.path.join(real, "submit-queue")), "the killed game left an empty queue")
        srv = Server(binary, os.path.join(folder, "real-server"))
        submits, out = play(game, real, srv.base, os.path.join(folder, "real-next.jsonl"), until=decided(1),
                            wait=240)
        verified = [e for e in submits if e["state"] == "verified"]
        check(verified, "the queued run was not verified: %s\n%s" % (submits, open(srv.log).read()[-1500:]))
        # On a busy machine a second run may be queued before the kill lands: each verdict is
        # one of the written runs, and the board's best is one of them, no lower than a verdict.
        runs = [(e["score"], e["turn"]) for e in written]
        check(all((e["score"], e["turn"]) in runs for e in verified), "verified %s, written %s" % (verified, written))
        status, top = srv.call("GET", "/v1/ranking")
        check(top and top[0]["userName"] == "Mina" and top[0]["score"] in [r[0] for r in runs]
              and top[0]["score"] >= max(e["score"] for e in verified),
              "the played run is not on the board: %s, written %s" % (top, written))
        print("game client: queued runs sent at the next start, verified, ranked; one registration; "
              "a run queued by a game killed offline sent at its next start, verified by the real re-play")
    finally:
        if srv:
            srv.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
