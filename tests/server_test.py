#!/usr/bin/env python3
"""pomute-server on 127.0.0.1, started and stopped here in a scratch folder.

Real games recorded by the bot are submitted and ranked as the game's own
headless replay scores them; forged submissions are refused with their
reason; a load run is cut by SIGKILL and every game accepted before it is
still on its board after a restart. With SQLite always, and with a
PostgreSQL cluster started here when Debian's postgresql is installed.

usage: server_test.py SERVER AUTOPLAY POMUTE PROGRAM_DIR
"""
import http.client
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

import postgres_cluster

SERVER, AUTOPLAY, POMUTE, PROGRAM = sys.argv[1:5]
SCRATCH = tempfile.mkdtemp(prefix="pomute-server-test-")
os.chmod(SCRATCH, 0o755)
FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what, flush=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """One pomute-server process."""

    def __init__(self, database, *extra):
        self.port = free_port()
        args = [SERVER, "--port", str(self.port), "--data", PROGRAM, "--database", database, *extra]
        if os.geteuid() == 0:
            args.append("--allow-root")
        self.log = open(os.path.join(SCRATCH, "server-%d.log" % self.port), "w")
        self.process = subprocess.Popen(args, cwd=SCRATCH, stdout=self.log, stderr=subprocess.STDOUT)
        for _ in range(200):
            try:
                if self.get("/api/health")[0] == 200:
                    return
            except OSError:
                pass
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        raise RuntimeError("the server did not start: " + open(self.log.name).read())

    def request(self, method, path, body=None, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
        try:
            connection.request(method, path, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, response.read(), dict(response.getheaders())
        finally:
            connection.close()

    def get(self, path, headers=None):
        status, body, head = self.request("GET", path, headers=headers)
        return status, body, head

    def get_json(self, path):
        status, body, _ = self.get(path)
        return status, json.loads(body) if body else None

    def submit(self, **fields):
        body = fields.pop("raw", None)
        if body is None:
            body = json.dumps(fields).encode()
        status, answer, head = self.request("POST", "/api/submissions", body, {"Content-Type": "application/json"})
        try:
            return status, json.loads(answer), head
        except ValueError:
            return status, {"raw": answer}, head

    def stop(self, kill=False):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL if kill else signal.SIGTERM)
            self.process.wait(timeout=30)
        self.log.close()
        return self.process.returncode


# The games: recorded by the bot, scored by the game's own headless replay.
def bot_game(mode, seed, *extra):
    folder = os.path.join(SCRATCH, "games")
    subprocess.run([AUTOPLAY, "--data", PROGRAM, "--mode", mode, "--seed", str(seed), "--record", folder, *extra],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    path = os.path.join(folder, "%s-seed%d.txt" % (mode, seed))
    with open(path) as f:
        recording = f.read()
    dump = os.path.join(SCRATCH, "dump.json")
    subprocess.run([POMUTE, "--headless", "--no-save", "--seed", str(seed), "--data", PROGRAM, "--input", path,
                    "--dump-state", dump], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(dump) as f:
        state = json.load(f)
    score = state["Teams"][0]["Runs"] if mode == "baseball" else state["Player"]["Score"]
    return {"mode": mode, "recording": recording, "score": score}


GAMES = [bot_game("stages", 1, "--skill", "1"), bot_game("stages", 2, "--skill", "1"),
         bot_game("uniform", 4, "--skill", "1"), bot_game("baseball", 3)]
NEVER_ENDS = bot_game("count", 4, "--frames-limit", "3000")  # stopped by the bot while in play
FINGERPRINT = re.search(r"# data fingerprint: (\w+)", GAMES[0]["recording"]).group(1)


def submit_game(server, game, name, secret="secret-of-" + "x" * 4, **more):
    return server.submit(mode=game["mode"], name=name, secret=secret, recording=game["recording"],
                         claimed=game["score"], **more)


def real_games_are_ranked(server):
    ids = {}
    for i, game in enumerate(GAMES):
        name = "bot %d" % i
        status, answer, _ = submit_game(server, game, name)
        check(status == 200 and answer.get("accepted") is True and answer.get("score") == game["score"],
              "game %d accepted with its score: %s %s" % (i, status, answer))
        ids[name] = answer.get("id")
        check(set(answer.get("rank", {})) >= {"all", "week", "day"}, "the answer ranks the game: %s" % answer)
    # The same name again with its own secret: its best stands once.
    status, answer, _ = submit_game(server, GAMES[0], "bot 1")
    check(status == 200, "a name's second game is accepted with its secret: %s" % answer)

    _, board = server.get_json("/api/boards/stages?period=all&limit=10")
    scores = [e["score"] for e in board["entries"]]
    names = [e["name"] for e in board["entries"]]
    check(scores == sorted(scores, reverse=True), "the board is best first: %s" % board)
    check(sorted(names) == ["bot 0", "bot 1"], "one entry per name: %s" % board)
    check([e["rank"] for e in board["entries"]] == [1, 2], "ranks from 1: %s" % board)
    best1 = max(GAMES[0]["score"], GAMES[1]["score"])
    check(next(e["score"] for e in board["entries"] if e["name"] == "bot 1") == best1, "a name's best: %s" % board)
    for period in ("week", "day"):
        _, b = server.get_json("/api/boards/stages?period=" + period)
        check(len(b["entries"]) == 2, "today's games on the %s board: %s" % (period, b))
    _, b = server.get_json("/api/boards/stages?limit=1&around=bot%200")
    check(len(b["entries"]) == 1 and b["entries"][0]["name"] == "bot 0", "a board around a name: %s" % b)

    # An entry and its recording, which replays with the game itself.
    status, entry = server.get_json("/api/entries/" + ids["bot 3"])
    check(status == 200 and entry["mode"] == "baseball" and entry["score"] == GAMES[3]["score"] and
          entry["result"] in ("won", "lost"), "the baseball entry: %s" % entry)
    status, body, _ = server.get("/api/entries/%s/recording" % ids["bot 3"])
    check(status == 200 and body.decode() == GAMES[3]["recording"], "the recording comes back whole")
    check(server.get("/api/entries/999999")[0] == 404, "an entry that is not there is 404")
    return ids


# A run's recording holding two games: the bot's game, then one left at once
# through the Esc menu (it scores nothing).
LEFT_AT_ONCE = "600 -\n1 -\n1 Z\n30 -\n1 ESC\n5 -\n1 DOWN\n5 -\n1 Z\n300 -\n"
TWO_GAMES = GAMES[0]["recording"] + LEFT_AT_ONCE


def later_games_are_ranked(server):
    secret = "run-secret-xxxx"
    base = {"mode": "stages", "secret": secret, "recording": TWO_GAMES}
    cases = [
        # what, fields, status, score or reason
        ("the second game, ranked with its own score", {"name": "second", "game": 2, "claimed": 0}, 200, 0),
        ("the first game asked for by its number", {"name": "first", "game": 1, "claimed": GAMES[0]["score"]}, 200,
         GAMES[0]["score"]),
        ("a body without the field: the first game", {"name": "old", "claimed": GAMES[0]["score"]}, 200,
         GAMES[0]["score"]),
        ("the second game claimed with the first one's score", {"name": "second", "game": 2,
                                                                 "claimed": GAMES[0]["score"]}, 422, "another score"),
        ("a game past the last", {"name": "third", "game": 3, "claimed": 0}, 422, "no game end"),
        ("game 0", {"name": "third", "game": 0, "claimed": 0}, 400, "malformed body"),
        ("a game number that is not a number", {"name": "third", "game": "2", "claimed": 0}, 400, "malformed body"),
    ]
    for what, fields, status, want in cases:
        body = dict(base)
        body.update(fields)
        got, answer, _ = server.submit(**body)
        if status == 200:
            ok = got == 200 and answer.get("score") == want
        else:
            ok = got == status and answer.get("reason") == want
        check(ok, "%s: %d %s" % (what, got, answer))
    _, board = server.get_json("/api/boards/stages?limit=100")
    second = [e for e in board["entries"] if e["name"] == "second"]
    check(len(second) == 1 and second[0]["score"] == 0 and second[0]["result"] == "left" and
          second[0]["frames"] < 400, "the second game's own entry: %s" % second)


def forged_submissions_are_refused(server):
    game = GAMES[0]
    rec = game["recording"]
    # Edited: the batter steered the other way throughout.
    edited = rec.replace("LEFT", "WEST").replace("RIGHT", "LEFT").replace("WEST", "RIGHT")
    later = time.strftime("%Y-%m-%d", time.gmtime(time.time() + 3 * 86400))
    today = time.strftime("%Y-%m-%d", time.gmtime())
    cases = [
        # what, fields (over a real game's), status, reason
        ("an edited recording", {"recording": edited}, 422, ("another score", "no game end")),
        ("a raised claim", {"claimed": game["score"] + 1}, 422, ("another score",)),
        ("another mode", {"mode": "extra"}, 422, ("another mode",)),
        ("other data", {"recording": rec.replace(FINGERPRINT, "0123456789abcdef")}, 422, ("other data",)),
        ("a player's own board set", {"recording": rec.replace("# stages reached", "# board set: 0123456789abcdef mine\n"
                                                              "# stages reached", 1)}, 422, ("other data",)),
        ("no data fingerprint", {"recording": rec.replace("# data fingerprint: " + FINGERPRINT + "\n", "")}, 422,
         ("other data",)),
        ("a recording that never ends", {"recording": NEVER_ENDS["recording"], "mode": "count", "claimed": 0}, 422,
         ("no game end",)),
        ("not a recording", {"recording": "1 JUMP\n"}, 422, ("not a recording",)),
        ("a daily game of another day", {"daily": later}, 422, ("not the day's seed",)),
        ("today's daily game with another seed", {"daily": today}, 422, ("not the day's seed",)),
        ("a name taken by another secret", {"name": "bot 0", "secret": "another-secret"}, 422, ("name taken",)),
        ("over 2,000,000 frames", {"recording": "# --seed 1\n# data fingerprint: %s\n2000001 -\n" % FINGERPRINT}, 413,
         ("over the limits",)),
        ("a name too long", {"name": "n" * 13}, 400, ("malformed body",)),
        ("a name with a control character", {"name": "bot\x07"}, 400, ("malformed body",)),
        ("a claim that is not a number", {"claimed": "455"}, 400, ("malformed body",)),
        ("an unknown mode", {"mode": "golf"}, 400, ("malformed body",)),
        ("a secret too short", {"secret": "short"}, 400, ("malformed body",)),
        ("a date that is no day", {"daily": "2027-02-30"}, 400, ("malformed body",)),
    ]
    for what, fields, status, reasons in cases:
        body = {"mode": game["mode"], "name": "forger", "secret": "forger-secret", "recording": rec,
                "claimed": game["score"]}
        body.update(fields)
        got, answer, _ = server.submit(**body)
        check(got == status and answer.get("accepted") is False and answer.get("reason") in reasons,
              "%s: %d %s" % (what, got, answer))
    raw_cases = [("not JSON", b"{\"mode\": "), ("an array", b"[]"), ("missing fields", b"{\"mode\": \"stages\"}"),
                 ("over 1 MiB", json.dumps({"mode": "stages", "name": "big", "secret": "big-secret",
                                            "recording": "1 -\n" * 300000, "claimed": 0}).encode())]
    for what, raw in raw_cases:
        got, answer, _ = server.submit(raw=raw)
        want = 413 if what == "over 1 MiB" else 400
        check(got == want and answer.get("accepted") is False, "%s: %d %s" % (what, got, answer))
    # None of them left a trace on the boards, and "forger" was never claimed.
    _, board = server.get_json("/api/boards/stages")
    check("forger" not in [e["name"] for e in board["entries"]], "no forged entry: %s" % board)
    got, answer, _ = submit_game(server, GAMES[0], "forger", secret="another-one")
    check(got == 200, "a refused submission claims no name: %s" % answer)

    # The day's game played with the day's seed goes on the day's board.
    _, daily = server.get_json("/api/daily")
    check(re.fullmatch(r"\d{4}-\d\d-\d\d", daily["date"]) and isinstance(daily["seed"], int), "the day: %s" % daily)
    day_game = bot_game("stages", daily["seed"], "--skill", "1")
    got, answer, _ = submit_game(server, day_game, "daily bot", daily=daily["date"])
    check(got == 200 and answer["rank"].get("daily") == 1, "the day's game is ranked on its board: %s" % answer)
    _, board = server.get_json("/api/boards/stages?daily=" + daily["date"])
    check([e["name"] for e in board["entries"]] == ["daily bot"], "the day's board: %s" % board)


def limits_hold(database):
    """Rate limits, the replay queue, CORS and the metrics, on a server of their own."""
    server = Server(database, "--limit-submissions", "4", "--limit-reads", "3", "--workers", "1", "--queue", "1",
                    "--allow-origin", "https://pomute.example")
    try:
        statuses = [server.get("/api/boards/count")[0] for _ in range(4)]
        check(statuses == [200, 200, 200, 429], "600 reads a minute, here 3: %s" % statuses)
        status, _, head = server.get("/api/boards/count")
        check(status == 429 and 0 < int(head.get("Retry-After", "0")) <= 60, "a read over the limit says when")
        status, _, _ = server.get("/api/boards/count", headers={"X-Forwarded-For": "203.0.113.9"})
        check(status == 429, "a client naming another address is still limited without --forwarded-for")

        # Three replays at once of a fifth of a second each (seconds under
        # the sanitizers), one worker and one place in the queue: the third
        # finds the queue full.
        slow = "# --seed 1\n# data fingerprint: %s\n600000 -\n" % FINGERPRINT
        answers = []

        def send(n):
            answers.append(server.submit(mode="stages", name="slow %d" % n, secret="slow-secret",
                                         recording=slow, claimed=0))
        threads = [threading.Thread(target=send, args=(n,)) for n in range(3)]
        for t in threads:
            t.start()
            time.sleep(0.01)
        for t in threads:
            t.join()
        statuses = sorted(a[0] for a in answers)
        check(statuses == [422, 422, 503], "the bounded queue: %s" % [(a[0], a[1].get("reason")) for a in answers])
        full = [a for a in answers if a[0] == 503]
        check(bool(full) and full[0][2].get("Retry-After") is not None, "a full queue says when to come back")
        status, answer, _ = submit_game(server, GAMES[0], "limited")
        check(status == 200, "the fourth submission of the minute is taken: %s" % answer)
        status, answer, head = submit_game(server, GAMES[0], "limited")
        check(status == 429 and answer.get("reason") == "rate limit" and "Retry-After" in head,
              "30 submissions a minute, here 4: %s %s" % (status, answer))

        _, _, head = server.request("OPTIONS", "/api/submissions", headers={"Origin": "https://pomute.example"})
        check(head.get("Access-Control-Allow-Origin") == "https://pomute.example", "CORS for the origin allowed")
        _, _, head = server.request("OPTIONS", "/api/submissions", headers={"Origin": "https://evil.example"})
        check("Access-Control-Allow-Origin" not in head, "no CORS for any other origin")

        status, body, _ = server.get("/metrics")
        text = body.decode()
        for line in ('pomute_submissions_refused_total{reason="no game end"}',
                     'pomute_submissions_refused_total{reason="queue full"}',
                     'pomute_submissions_refused_total{reason="rate limit"} 1',
                     'pomute_http_requests_total{route="/api/boards/{mode}",status="429"} 3',
                     "pomute_replay_seconds_count", "pomute_replay_queue_depth 0"):
            check(line in text, "the metrics hold " + line)
    finally:
        server.stop()


def load_survives_sigkill(database):
    """Clients submitting and reading until SIGKILL; then a restart."""
    server = Server(database, "--limit-submissions", "100000", "--limit-reads", "100000")
    accepted = []  # (id, mode, name)
    lock = threading.Lock()
    stop = threading.Event()

    def submitter(n):
        k = 0
        while not stop.is_set():
            game = GAMES[k % len(GAMES)]
            name = "load %d-%d" % (n, k)
            k += 1
            try:
                status, answer, _ = submit_game(server, game, name)
            except OSError:
                return
            if status == 200:
                with lock:
                    accepted.append((answer["id"], game["mode"], name))

    def reader():
        while not stop.is_set():
            try:
                server.get("/api/boards/stages?period=day&limit=20")
            except OSError:
                return
            time.sleep(0.01)
    threads = [threading.Thread(target=submitter, args=(n,)) for n in range(4)] + [threading.Thread(target=reader)]
    for t in threads:
        t.start()
    time.sleep(2.5)
    server.stop(kill=True)
    stop.set()
    for t in threads:
        t.join()
    check(len(accepted) >= 4, "the load run had games accepted: %d" % len(accepted))

    again = Server(database)
    try:
        for entry_id, mode, name in accepted:
            status, entry = again.get_json("/api/entries/" + entry_id)
            check(status == 200 and entry["name"] == name, "accepted game %s kept through SIGKILL" % entry_id)
        for mode in set(m for _, m, _ in accepted):
            _, board = again.get_json("/api/boards/%s?limit=100" % mode)
            on_board = set(e["name"] for e in board["entries"])
            names = [n for _, m, n in accepted if m == mode]
            missing = [n for n in names if n not in on_board]
            check(not missing or len(board["entries"]) == 100, "every accepted %s game on its board: %s" % (mode, missing))
    finally:
        again.stop()


def suite(database, label):
    print("--", label, flush=True)
    server = Server(database)
    try:
        real_games_are_ranked(server)
        forged_submissions_are_refused(server)
    finally:
        check(server.stop() == 0, label + ": the server stops cleanly on SIGTERM")
    # The schema stays as it is when the server starts again.
    server = Server(database)
    later_games_are_ranked(server)
    _, health = server.get_json("/api/health")
    check(health["schema"] == 3 and health["entries"] >= 6, label + ": the boards kept: %s" % health)
    server.stop()
    limits_hold(database)
    load_survives_sigkill(database)


def an_old_database_is_brought_up_to_date():
    """A database of the first schema, with its games, opened by this server."""
    import sqlite3
    path = os.path.join(SCRATCH, "old.db")
    db = sqlite3.connect(path)
    db.executescript("""
        CREATE TABLE schema_version (version INTEGER NOT NULL);
        INSERT INTO schema_version VALUES (1);
        CREATE TABLE names (name TEXT PRIMARY KEY, secret_hash TEXT NOT NULL, created_at INTEGER NOT NULL);
        CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT, mode TEXT NOT NULL,
          name TEXT NOT NULL REFERENCES names(name), score INTEGER NOT NULL, stage INTEGER NOT NULL,
          frames INTEGER NOT NULL, result TEXT NOT NULL, seed INTEGER NOT NULL, daily TEXT,
          fingerprint TEXT NOT NULL, created_at INTEGER NOT NULL, recording TEXT NOT NULL);
        CREATE INDEX entries_by_mode_and_time ON entries (mode, created_at);
        CREATE INDEX entries_by_mode_and_daily ON entries (mode, daily);
    """)
    db.execute("INSERT INTO names VALUES ('old hand', 'pbkdf2-sha256$1$00$00', 1700000000)")
    # Games of long ago, and one of today, whose day and week are ranked too.
    now = int(time.time())
    for score, recording, when in ((10, "1 -\n", 1700000000), (30, GAMES[3]["recording"], 1700000000),
                                   (20, "2 -\n", 1700000000), (5, "3 -\n", now)):
        db.execute("INSERT INTO entries (mode, name, score, stage, frames, result, seed, daily, fingerprint, "
                   "created_at, recording) VALUES ('baseball', 'old hand', ?, 0, 100, 'won', 3, NULL, ?, "
                   "?, ?)", (score, FINGERPRINT, when, recording))
    db.commit()
    db.close()
    server = Server(path)
    try:
        _, health = server.get_json("/api/health")
        check(health["schema"] == 3 and health["entries"] == 4, "the old database brought up to date: %s" % health)
        _, board = server.get_json("/api/boards/baseball")
        check([(e["name"], e["score"], e["id"]) for e in board["entries"]] == [("old hand", 30, "2")],
              "its best kept on the board: %s" % board)
        for period in ("week", "day"):
            _, board = server.get_json("/api/boards/baseball?period=" + period)
            check([(e["name"], e["score"], e["id"]) for e in board["entries"]] == [("old hand", 5, "4")],
                  "today's game on the %s board: %s" % (period, board))
        status, body, _ = server.get("/api/entries/2/recording")
        check(status == 200 and body.decode() == GAMES[3]["recording"], "its recordings kept")
        status, answer, _ = submit_game(server, GAMES[3], "new hand")
        check(status == 200, "a new game onto the old boards: %s" % answer)
    finally:
        server.stop()


def start_postgres():
    """A cluster of its own in the scratch folder; nothing when it cannot run."""
    return postgres_cluster.start(os.path.join(SCRATCH, "pg"), fsync=False)


def main():
    try:
        if os.geteuid() == 0:
            # As root the server refuses to start unless told it may.
            refused = subprocess.run([SERVER, "--port", "0", "--data", PROGRAM, "--database",
                                      os.path.join(SCRATCH, "never.db")], capture_output=True, text=True)
            check(refused.returncode == 2 and "root" in refused.stderr, "refuses to run as root: %s" % refused.stderr)
            check(not os.path.exists(os.path.join(SCRATCH, "never.db")), "makes no database as root")
        suite(os.path.join(SCRATCH, "scores.db"), "SQLite")
        an_old_database_is_brought_up_to_date()
        postgres, why = start_postgres()
        if postgres:
            url, stop = postgres
            try:
                suite(url, "PostgreSQL")
            finally:
                stop()
        else:
            print("PostgreSQL part skipped:", why)
    finally:
        shutil.rmtree(SCRATCH, ignore_errors=True)
    if FAILURES:
        print("%d checks failed" % len(FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
