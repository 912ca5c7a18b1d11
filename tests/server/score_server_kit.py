"""Shared pieces of the score-server tests: start the real volley-server on a free loopback
port, talk HTTP to it, and start a throw-away PostgreSQL in a temporary folder."""
import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

PG_BIN = "/usr/lib/postgresql/15/bin"
SKIP = 77  # ctest's SKIP_RETURN_CODE

# A stand-in verifier for the server's side of the contract: its "replay" is a JSON file
# with the claimed figures and the figures a re-play would give; it can also sleep (to be
# killed mid-way), spin (to hit the CPU limit) or leave a mark that it started.
FAKE_VERIFIER = r'''#!/usr/bin/env python3
import json, os, sys, time
path = sys.argv[2]
try:
    r = json.load(open(path))
    claim, play = r["claim"], r["play"]
except Exception as e:
    print(json.dumps({"event": "verify", "error": "not a replay: %s" % e}))
    sys.exit(2)
if r.get("mark"):
    open(r["mark"], "a").write("started\n")
time.sleep(r.get("sleep", 0))
while r.get("spin"):
    pass
equal = claim == play
diff = None if equal else {"step": 7, "what": "score"}
print(json.dumps({"event": "verify", "equal": equal, "claim": claim, "outcome": play,
                  "firstDiff": diff, "seed": 1, "build": "fake"}))
sys.exit(0 if equal else 1)
'''


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def check(cond, msg):
    if not cond:
        fail(msg)


def write_fake_verifier(folder):
    path = os.path.join(folder, "fake-verify")
    with open(path, "w") as f:
        f.write(FAKE_VERIFIER)
    os.chmod(path, 0o755)
    return path


def fake_replay(turn, score, forged_score=None, **extra):
    claim = {"turn": turn, "score": score, "bricks": turn * 3, "combos": turn // 4}
    play = dict(claim)
    if forged_score is not None:
        claim = dict(claim, score=forged_score)
    return json.dumps(dict({"claim": claim, "play": play}, **extra)).encode()


class Server:
    """One volley-server process on 127.0.0.1 and any free port."""

    def __init__(self, binary, data, extra=(), db=None):
        self.binary, self.data, self.extra, self.db = binary, data, list(extra), db
        self.log = os.path.join(data, "server.log")
        self.proc = None
        self.start()

    def start(self):
        os.makedirs(self.data, exist_ok=True)
        env = dict(os.environ)
        env.pop("VOLLEY_SERVER_DB", None)
        if self.db:
            env["VOLLEY_SERVER_DB"] = self.db
        self.proc = subprocess.Popen([self.binary, "--data", self.data, "--port", "0"] + self.extra,
                                     stdout=subprocess.PIPE, stderr=open(self.log, "ab"), env=env)
        line = self.proc.stdout.readline().decode()
        if not line:
            fail("server did not start:\n" + open(self.log).read())
        self.port = json.loads(line)["port"]
        self.base = "http://127.0.0.1:%d" % self.port

    def kill9(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.kill9()

    def call(self, method, path, body=None, token=None, raw=False, headers=None):
        """(status, parsed JSON or raw bytes) of one request."""
        h = dict(headers or {})
        if token is not None:
            h["Authorization"] = "Bearer " + token
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
        elif isinstance(body, str):
            body = body.encode()
        req = urllib.request.Request(self.base + path, data=body, method=method, headers=h)
        try:
            with urllib.request.urlopen(req, timeout=30) as r:
                status, data = r.status, r.read()
        except urllib.error.HTTPError as e:
            status, data = e.code, e.read()
        if raw:
            return status, data
        try:
            return status, json.loads(data) if data else None
        except ValueError:
            return status, data

    def register(self, **fields):
        status, body = self.call("POST", "/v1/players", fields)
        check(status == 201, "register answered %s %s" % (status, body))
        return body["token"]

    def wait_decided(self, run_id, seconds=30):
        end = time.time() + seconds
        while time.time() < end:
            status, body = self.call("GET", "/v1/runs/%d" % run_id)
            if status == 200 and body["state"] != "pending":
                return body
            time.sleep(0.2)
        fail("run %d still pending after %ds" % (run_id, seconds))


class Postgres:
    """A PostgreSQL cluster in a temporary folder, reached over its own Unix socket. It
    refuses to run as root, so under root the cluster belongs to 'nobody'."""

    def __init__(self):
        if not os.path.exists(os.path.join(PG_BIN, "initdb")):
            print("SKIP: PostgreSQL server binaries not found in %s (tools/setup installs postgresql)" % PG_BIN)
            sys.exit(SKIP)
        self.dir = tempfile.mkdtemp(prefix="volley-pg-")
        self.prefix = []
        if os.geteuid() == 0:
            user = pwd.getpwnam("nobody")
            os.chown(self.dir, user.pw_uid, user.pw_gid)
            self.prefix = ["runuser", "-u", "nobody", "--"]
        data = os.path.join(self.dir, "data")
        self.run(["initdb", "-D", data, "-A", "trust", "-U", "volley", "-E", "UTF8", "--no-sync"])
        opts = "-k %s -c listen_addresses='' -p 5432 -c fsync=off" % self.dir
        self.run(["pg_ctl", "-D", data, "-o", opts, "-l", os.path.join(self.dir, "log"), "-w", "start"])
        self.url = "postgresql://volley@/postgres?host=%s&port=5432" % self.dir

    def run(self, cmd):
        cmd = self.prefix + [os.path.join(PG_BIN, cmd[0])] + cmd[1:]
        r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd="/")
        if r.returncode != 0:
            self.remove()
            fail("%s failed:\n%s" % (" ".join(cmd), r.stdout.decode()))

    def remove(self):
        subprocess.run(self.prefix + [os.path.join(PG_BIN, "pg_ctl"), "-D", os.path.join(self.dir, "data"),
                                      "-m", "immediate", "stop"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, cwd="/")
        shutil.rmtree(self.dir, ignore_errors=True)
