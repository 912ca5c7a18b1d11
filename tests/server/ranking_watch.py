#!/usr/bin/env python3
"""A row of the server's top 100 opens that run's replay: a real volley-server on loopback
verifies a real run (with `volley --verify`); a game whose bot taps that row in the ranking
fetches GET /v1/runs/{id}/replay into its data folder, watches it to the end the run
claimed, and comes back to the ranking open again.

usage: ranking_watch.py VOLLEY VOLLEY_SERVER"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from score_server_kit import Server, check  # noqa: E402

ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")


def events(trace):
    if not os.path.exists(trace):
        return []
    lines = open(trace).read().split("\n")
    return [json.loads(line) for line in lines[:-1] if line.strip()]  # the last may be half-written


def make_replay(game, folder):
    """One short run of the simple bot; its replay file."""
    data = os.path.join(folder, "maker")
    subprocess.run([game, "--headless", "--scene", "3_Play", "--autoplay=simple", "--autoplay-turns", "5",
                    "--seed", "11", "--seconds", "600", "--data-dir", data, "--ads=never"],
                   env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=300)
    files = glob.glob(os.path.join(data, "replays", "*.replay"))
    check(len(files) == 1, "the run wrote %d replays" % len(files))
    return open(files[0], "rb").read()


def session(game, data, url, trace, until, wait=240):
    """A home session of the watching bot against the server, until `until(events)` holds."""
    log = open(trace + ".log", "wb")
    proc = subprocess.Popen([game, "--headless", "--scene", "2_Home", "--seconds", "100000", "--data-dir", data,
                             "--services", url, "--autoplay", "--autoplay-watch", "--seed", "4", "--ads=never",
                             "--trace", trace], stdout=log, stderr=subprocess.STDOUT, env=ENV)
    end = time.time() + wait
    while proc.poll() is None and time.time() < end and not until(events(trace)):
        time.sleep(0.2)
    if proc.poll() is None:
        proc.kill()
    proc.wait()
    return events(trace), open(trace + ".log").read()


def watched_back(evs):
    """The watch went back and the ranking opened again after it."""
    backs = [i for i, e in enumerate(evs) if e["event"] == "watch" and e["op"] == "back"]
    return bool(backs) and any(e["event"] == "layer" and e.get("name") == "PanelRanking" and e["op"] == "push"
                               for e in evs[backs[0]:])


def main():
    game, binary = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp(prefix="volley-ranking-watch-")
    srv = None
    try:
        replay = make_replay(game, folder)
        claim = [l.split() for l in replay.decode().split("\n") if " end " in l][0]
        claim_turn, claim_score = int(claim[2]), int(claim[3])

        srv = Server(binary, os.path.join(folder, "server"))
        token = srv.register(nickname="Rook", country="fr")
        status, sent = srv.call("POST", "/v1/runs", replay, token=token,
                                headers={"Content-Type": "application/octet-stream"})
        check(status in (200, 201, 202) and isinstance(sent, dict), "submit: %s %s" % (status, sent))
        run = srv.wait_decided(sent["id"], seconds=120)
        check(run["state"] == "verified", "the real run was not verified: %s" % run)

        data = os.path.join(folder, "game")
        trace = os.path.join(folder, "watch.jsonl")
        evs, out = session(game, data, srv.base, trace, watched_back)
        starts = [e for e in evs if e["event"] == "watch" and e["op"] == "start"]
        check(starts and starts[0]["from"] == "ranking", "no watch from the ranking: %s\n%s" % (starts, out[-2000:]))
        start = starts[0]
        check(os.path.realpath(start["path"]) == os.path.realpath(os.path.join(data, "watch", "ranking.replay")),
              "the replay was not kept in the data folder: %s" % start["path"])
        check((start["turn"], start["score"]) == (claim_turn, claim_score), "watched %s, ran %s" % (start, claim))
        i = evs.index(start)
        back = next(j for j in range(i, len(evs)) if evs[j]["event"] == "watch" and evs[j]["op"] == "back")
        during = evs[i:back]
        over = [e for e in during if e["event"] == "gameover"]
        check(over and (over[-1]["turn"], over[-1]["score"]) == (claim_turn, claim_score),
              "the watched run did not end as claimed: %s" % over)
        check(not [e for e in during if e["event"] in ("replay", "resultPay", "result", "submit")],
              "the watch recorded, paid or submitted something")
        check(evs[back]["to"] == "ranking", "back to %s" % evs[back])
        check(any(e["event"] == "scene" and e["name"] == "2_Home" for e in evs[back:]), "not home again")
        check(any(e["event"] == "layer" and e.get("name") == "PanelRanking" and e["op"] == "push"
                  for e in evs[back:]), "the ranking did not open again")
        print("ranking watch: run %d fetched, watched to turn %d score %d, back to the ranking"
              % (sent["id"], claim_turn, claim_score))
    finally:
        if srv:
            srv.stop()
        if os.environ.get("KEEP") is None: shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
