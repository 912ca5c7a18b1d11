#!/usr/bin/env python3
"""The real volley-server on loopback, against SQLite or a PostgreSQL this test starts:
registration, profile changes, submissions that are verified or refused, the ranking and
every player's own rank, the limits, and a kill -9 in the middle of a verification.

usage: score_server.py VOLLEY_SERVER sqlite|postgresql"""
import json
import os
import re
import shutil
import sqlite3
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from score_server_kit import Postgres, Server, check, fake_replay, fail, write_fake_verifier  # noqa: E402


def ranking_names(srv):
    status, body = srv.call("GET", "/v1/ranking")
    check(status == 200 and isinstance(body, list), "ranking answered %s" % status)
    return [(r["userName"], r["score"]) for r in body]


def submit(srv, token, replay):
    status, body = srv.call("POST", "/v1/runs", replay, token=token,
                            headers={"Content-Type": "application/octet-stream"})
    return status, body


def test_players(srv):
    token = srv.register(nickname="Mina", country="KR", icon=3)
    check(re.fullmatch(r"[0-9a-f]{64}", token), "token is not 64 hex digits")
    other = srv.register()
    check(other != token, "two players got the same token")
    me = lambda t=token: srv.call("GET", "/v1/ranking/me", token=t)  # noqa: E731
    status, body = me()
    check(status == 200 and body["userName"] == "Mina" and body["countryName"] == "kr" and body["rank"] == 0,
          "own row before any run: %s %s" % (status, body))

    sneaky = "Rob'); DROP TABLE players;--"
    status, body = srv.call("PATCH", "/v1/players/me", {"nickname": sneaky}, token=token)
    check(status == 200 and body["nickname"] == sneaky, "SQL metacharacters: %s %s" % (status, body))
    check(me()[1]["userName"] == sneaky, "the nickname is not stored as written")

    # Each refused request leaves the player exactly as it was.
    refused = [
        ("wrong type", {"nickname": 5}, None, 400),
        ("wrong type with a good field", {"nickname": "Zed", "icon": "x"}, None, 400),
        ("icon out of range", {"icon": 100000}, None, 400),
        ("bad country", {"country": "xyz"}, None, 400),
        ("control character", {"nickname": "a\nb"}, None, 400),
        ("too long", {"nickname": "x" * 33}, None, 400),
        ("not JSON", "{nickname", None, 400),
        ("deep JSON", "[" * 64 + "]" * 64, None, 400),
        ("deep JSON in an object", '{"nickname":"Zed","x":' + '{"a":' * 20 + "1" + "}" * 20 + "}", None, 400),
        ("oversized body", {"nickname": "Zed", "pad": "x" * 10000}, None, 413),
        ("no token", {"nickname": "Zed"}, "", 401),
        ("wrong token", {"nickname": "Zed"}, "0" * 64, 401),
        ("malformed token", {"nickname": "Zed"}, "Zed' OR 1=1 --", 401),
    ]
    for name, body, tok, want in refused:
        headers = {}
        use = token if tok is None else None
        if tok:
            headers["Authorization"] = "Bearer " + tok
        status, answer = srv.call("PATCH", "/v1/players/me", body, token=use, headers=headers)
        check(status == want, "%s: wanted %d, got %s %s" % (name, want, status, answer))
        check(isinstance(answer, dict) and "error" in answer, "%s: no error message" % name)
        row = me()[1]
        check(row["userName"] == sneaky and row["icon"] == 3 and row["countryName"] == "kr",
              "%s changed the player: %s" % (name, row))
    status, _ = srv.call("POST", "/v1/players", "[" * 100 + "]" * 100)
    check(status == 400, "register with deep JSON answered %s" % status)
    return token, other


def test_runs(srv, token, other, folder):
    before = ranking_names(srv)
    honest = fake_replay(40, 5120)
    status, body = submit(srv, token, honest)
    check(status == 202 and body["state"] == "pending", "submit answered %s %s" % (status, body))
    run = srv.wait_decided(body["id"])
    check(run["state"] == "verified" and run["score"] == 5120 and run["turn"] == 40 and run["rank"] == 1,
          "honest run: %s" % run)
    status, body = srv.call("GET", "/v1/ranking")
    check(body[0]["userName"].startswith("Rob'") and body[0]["score"] == 5120 and body[0]["rank"] == 1,
          "ranking after the honest run: %s" % body[:2])
    check(set(body[0]) >= {"rank", "countryName", "userName", "score", "turn"}, "ranking record members")
    status, replay = srv.call("GET", "/v1/runs/%d/replay" % run["id"], raw=True)
    check(status == 200 and replay == honest, "the verified replay does not come back as sent")
    status, mine = srv.call("GET", "/v1/ranking/me", token=token)
    check(mine["rank"] == 1 and mine["score"] == 5120 and mine["turn"] == 40, "own rank: %s" % mine)

    # Same bytes again: the same run for its owner, refused for anyone else.
    status, again = submit(srv, token, honest)
    check(status == 200 and again["id"] == run["id"], "resubmission by the owner: %s %s" % (status, again))
    status, stolen = submit(srv, other, honest)
    check(status == 409, "the same replay under another token answered %s %s" % (status, stolen))

    after_honest = ranking_names(srv)
    refused = [
        ("forged claim", fake_replay(41, 900000, forged_score=900000 + 1), "differs"),
        ("tampered replay", honest[:-9] + b"garbage!!", "damaged"),
    ]
    for name, data, why in refused:
        status, body = submit(srv, other, data)
        check(status == 202, "%s: submit answered %s" % (name, status))
        run2 = srv.wait_decided(body["id"])
        check(run2["state"] == "rejected" and why in run2["reason"], "%s: %s" % (name, run2))
        status, _ = srv.call("GET", "/v1/runs/%d/replay" % body["id"], raw=True)
        check(status == 404, "%s: a rejected replay is served" % name)
    check(ranking_names(srv) == after_honest, "refused runs changed the ranking")

    for name, data, tok, want in [
        ("no token", honest, None, 401),
        ("wrong token", fake_replay(3, 30), "f" * 64, 401),
        ("empty body", b"", token, 400),
        ("oversized replay", b"x" * (300 * 1024), token, 413),
    ]:
        status, body = submit(srv, tok, data)
        check(status == want, "submit, %s: wanted %d, got %s" % (name, want, status))
    check(ranking_names(srv) == after_honest, "refused submissions changed the ranking")

    # A better run of the other player goes above; a worse one of the first does not move it.
    status, body = submit(srv, other, fake_replay(60, 7000))
    check(srv.wait_decided(body["id"])["state"] == "verified", "the other player's run")
    status, body = submit(srv, token, fake_replay(10, 100))
    check(srv.wait_decided(body["id"])["state"] == "verified", "a worse run")
    names = ranking_names(srv)
    check([s for _, s in names[:2]] == [7000, 5120] and len(names) == len(before) + 2,
          "ranking after two players: %s" % names)
    status, mine = srv.call("GET", "/v1/ranking/me", token=token)
    check(mine["rank"] == 2 and mine["score"] == 5120, "a worse run changed the player's best: %s" % mine)
    status, _ = srv.call("GET", "/v1/runs/999999")
    check(status == 404, "unknown run answered %s" % status)


def test_kill_mid_verification(srv, token, folder):
    mark = os.path.join(folder, "started")
    status, body = submit(srv, token, fake_replay(80, 20000, sleep=4, mark=mark))
    check(status == 202, "slow submit answered %s" % status)
    end = time.time() + 20
    while not os.path.exists(mark) and time.time() < end:
        time.sleep(0.05)
    check(os.path.exists(mark), "the verifier never started")
    srv.kill9()
    srv.start()
    # The same run again, answered while the first verifier still sleeps: it is only
    # verified after the restart, and verified exactly once.
    status, run = srv.call("GET", "/v1/runs/%d" % body["id"])
    check(status == 200 and run["state"] == "pending", "the answered run is gone after kill -9: %s %s" % (status, run))
    run = srv.wait_decided(body["id"], seconds=90)
    check(run["state"] == "verified" and run["score"] == 20000, "after restart: %s" % run)
    check(ranking_names(srv)[0] == (ranking_names(srv)[0][0], 20000), "the restarted run is not on top")


def check_ranks(servers, tokens, what):
    """Every player's own rank (from any server) is their place in the list, and the list
    is ordered by score, then by the earlier run."""
    status, board = servers[0].call("GET", "/v1/ranking")
    check(status == 200, "ranking answered %s" % status)
    order = [(-r["score"], r["run"]) for r in board]
    check(order == sorted(order), "%s: the list is out of order: %s" % (what, order))
    place = {r["run"]: r["rank"] for r in board}
    check(sorted(place.values()) == list(range(1, len(board) + 1)), "%s: ranks are not 1..n" % what)
    for i, token in enumerate(tokens):
        srv = servers[i % len(servers)]
        status, mine = srv.call("GET", "/v1/ranking/me", token=token)
        check(status == 200 and mine["rank"] == place.get(mine["run"], -1),
              "%s: player %d's own rank %s, the list says %s" % (what, i, mine, place.get(mine.get("run"))))
        status, run = srv.call("GET", "/v1/runs/%d" % mine["run"])
        check(run["rank"] == mine["rank"], "%s: run %d's rank %s, own rank %d" % (what, mine["run"], run, mine["rank"]))


def test_ranks(binary, folder, verifier, db, pg):
    """Own ranks stay right through ties, better and worse runs, two servers deciding at once
    (on PostgreSQL), and a restart over a store written before the counts were kept."""
    data = os.path.join(folder, "ranks")
    extra = ["--verifier", verifier, "--workers", "3", "--rate-per-minute", "0", "--token-rate-per-minute", "0"]
    servers = [Server(binary, data, db=db, extra=extra)]
    if pg:
        servers.append(Server(binary, data + "-2", db=db, extra=extra))
    try:
        tokens = [servers[i % len(servers)].register(nickname="R%d" % i) for i in range(12)]
        # (player, score): ties at 500 and 900, improvements, a worse run, a zero.
        plays = [(0, 500), (1, 500), (2, 900), (3, 100), (4, 0), (5, 900), (6, 7000), (0, 800),
                 (7, 500), (3, 50), (8, 1200), (9, 1), (10, 900), (1, 7000), (11, 7001), (6, 7000),
                 (4, 3), (2, 900)]
        runs = []
        for n, (player, score) in enumerate(plays):
            srv = servers[n % len(servers)]
            status, body = submit(srv, tokens[player], fake_replay(1 + score // 100, score, nonce=n))
            check(status == 202, "rank run %d answered %s %s" % (n, status, body))
            runs.append((srv, body["id"]))
        for srv, run in runs:
            check(srv.wait_decided(run)["state"] == "verified", "rank run %d" % run)
        check_ranks(servers, tokens, "after the runs")
        status, board = servers[0].call("GET", "/v1/ranking")
        check([r["score"] for r in board] == [7001, 7000, 7000, 1200, 900, 900, 900, 800, 500, 100, 3, 1],
              "best scores: %s" % [r["score"] for r in board])
        check(board[1]["run"] == runs[6][1], "an equal later run replaced the best: %s" % board[1])
        for s in servers:
            s.stop()
        if pg:
            pg.run(["psql", "-h", pg.dir, "-p", "5432", "-U", "volley", "-d", "ranks",
                    "-c", "DELETE FROM rank_tree"])
        else:
            with sqlite3.connect(os.path.join(data, "scores.db")) as con:
                con.execute("DELETE FROM rank_tree")
        servers = [Server(binary, data, db=db, extra=extra)]
        check_ranks(servers, tokens, "after a restart over a store without counts")
    finally:
        for s in servers:
            s.stop()


def test_limits(binary, folder, verifier, db):
    srv = Server(binary, os.path.join(folder, "limits"), db=db,
                 extra=["--verifier", verifier, "--max-pending", "2", "--rate-per-minute", "400",
                        "--verify-cpu", "1", "--verify-seconds", "20"])
    try:
        token = srv.register()
        status, spin = submit(srv, token, fake_replay(5, 50, spin=True))
        check(status == 202, "spinning run answered %s" % status)
        status, slow = submit(srv, token, fake_replay(6, 60, sleep=3))
        status, third = submit(srv, token, fake_replay(7, 70, sleep=3))
        check(status == 503, "a full queue answered %s %s" % (status, third))
        run = srv.wait_decided(spin["id"])
        check(run["state"] == "rejected" and "CPU" in run["reason"], "CPU limit: %s" % run)
        # The polls above stay well below the limit however slow the machine; this does not:
        # 900 requests fill at least one of the (at most two) minutes they fall into.
        statuses = []
        while 429 not in statuses and len(statuses) < 900:
            statuses.append(srv.call("GET", "/v1/ranking")[0])
        check(429 in statuses, "no 429 after 900 requests at 400 per minute")
        check(all(s in (200, 429) for s in statuses), "unexpected statuses %s" % set(statuses))
    finally:
        srv.stop()


def main():
    binary, backend = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp(prefix="volley-server-")
    pg = Postgres() if backend == "postgresql" else None
    srv = None
    try:
        verifier = write_fake_verifier(folder)
        db = pg.url if pg else None
        srv = Server(binary, os.path.join(folder, "data"), db=db,
                     extra=["--verifier", verifier, "--verify-seconds", "10", "--max-replay-bytes", "200000"])
        token, other = test_players(srv)
        test_runs(srv, token, other, folder)
        test_kill_mid_verification(srv, token, folder)
        srv.stop()
        log = open(srv.log).read()
        check(token not in log and other not in log, "a token reached the server log")
        if pg:
            # Databases of their own, so these runs stay out of the ranking above.
            for name in ("ranks", "limits"):
                pg.run(["createdb", "-h", pg.dir, "-p", "5432", "-U", "volley", name])
        test_ranks(binary, folder, verifier, pg.url.replace("/postgres?", "/ranks?") if pg else None, pg)
        test_limits(binary, folder, verifier, pg.url.replace("/postgres?", "/limits?") if pg else None)
        print("score server (%s): players, runs, limits and a kill -9 behave" % backend)
    finally:
        if srv:
            srv.stop()
        if pg:
            pg.remove()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
