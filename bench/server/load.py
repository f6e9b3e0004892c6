#!/usr/bin/env python3
"""The score board under load: clients submitting real games while others
read the boards, then a count that every accepted game is on its board.

  bench/server/load.py BUILD [--database URL | --postgres] [--seconds N] [--clients N] [--reads N] [--pace S]

BUILD holds pomute-server, pomute-autoplay and the game's data (build-test).
Without --database it uses a SQLite file in a scratch folder; with
--database postgresql://… a database that must exist and be empty; with
--postgres a PostgreSQL cluster of its own (Debian's postgresql) started in
the scratch folder and stopped at the end. The
bot's games are recorded first (seeds 1 to 8 of three short modes), then
each client submits them over and over under names of its own, and the
readers ask for boards at the rate asked (100 a second by default), each
read timed from its request to its last byte. Prints the figures.
"""
import argparse
import http.client
import json
import multiprocessing
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
import postgres_cluster  # noqa: E402


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def percentile(values, p):
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100.0 * (len(ordered) - 1))))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--database")
    parser.add_argument("--postgres", action="store_true",
                        help="start a PostgreSQL cluster of its own in the scratch folder and use it")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--clients", type=int, default=8)
    parser.add_argument("--reads", type=float, default=100, help="board reads a second, all readers together")
    parser.add_argument("--workers", type=int, default=0)
    parser.add_argument("--pace", type=float, default=0,
                        help="seconds each client waits between its submissions (0: none, flat out)")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    scratch = tempfile.mkdtemp(prefix="pomute-load-")
    os.chmod(scratch, 0o755)
    stop = None
    try:
        if args.postgres:
            cluster, why = postgres_cluster.start(os.path.join(scratch, "pg"))
            if not cluster:
                sys.exit("--postgres: " + why)
            args.database, stop = cluster
        return run(args, build, scratch)
    finally:
        if stop:
            stop()
        shutil.rmtree(scratch, ignore_errors=True)


def run(args, build, scratch):
    games = []
    record = os.path.join(scratch, "games")
    for mode, extra in (("stages", ["--skill", "2"]), ("uniform", ["--skill", "2"]), ("baseball", [])):
        for seed in range(1, 9 if mode != "baseball" else 4):
            subprocess.run([os.path.join(build, "pomute-autoplay"), "--data", build, "--mode", mode, "--seed",
                            str(seed), "--record", record] + extra,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(os.path.join(record, "%s-seed%d.txt" % (mode, seed))) as f:
                games.append((mode, seed, f.read()))
    # What each game scores, from the server itself: the first submission
    # of each is made with a claim of -1, which the answer corrects.
    port = free_port()
    database = args.database or os.path.join(scratch, "scores.db")
    command = [os.path.join(build, "pomute-server"), "--port", str(port), "--data", build, "--database", database,
               "--limit-submissions", "1000000", "--limit-reads", "1000000"]
    if args.workers:
        command += ["--workers", str(args.workers)]
    if os.geteuid() == 0:
        command.append("--allow-root")
    server = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(200):
            try:
                c = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
                c.request("GET", "/api/health")
                if c.getresponse().status == 200:
                    break
            except OSError:
                time.sleep(0.05)
        return load(args, port, games, server)
    finally:
        server.terminate()
        server.wait(timeout=30)


class Connection:
    """A kept connection, made again when the server has closed it."""

    def __init__(self, port):
        self.port = port
        self.connection = None

    def request(self, method, path, body=None, headers=None):
        for attempt in range(2):
            if self.connection is None:
                self.connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
            try:
                self.connection.request(method, path, body=body, headers=headers or {})
                response = self.connection.getresponse()
                return response.status, response.read()
            except (http.client.RemoteDisconnected, ConnectionResetError, BrokenPipeError):
                self.connection.close()
                self.connection = None
                if attempt == 1:
                    raise


def post(connection, body):
    status, answer = connection.request("POST", "/api/submissions", json.dumps(body),
                                        {"Content-Type": "application/json"})
    return status, json.loads(answer)


def client(n, port, games, scores, stop, results, pace):
    """One client, a process of its own so that the readers' timing does not
    wait on its work: submits games until told to stop, then sends back
    what it got."""
    connection = Connection(port)
    k = 0
    mine = []
    while not stop.is_set():
        mode, seed, recording = games[(n + k) % len(games)]
        name = "c%d-%d" % (n, k)
        k += 1
        start = time.perf_counter()
        status, answer = post(connection, {"mode": mode, "name": name, "secret": "client-secret-%d" % n,
                                           "recording": recording, "claimed": scores[(mode, seed)]})
        mine.append((mode, name, status, answer, time.perf_counter() - start))
        if pace:
            stop.wait(pace)
    results.put(mine)


def load(args, port, games, server):
    scores = {}
    c = Connection(port)
    for mode, seed, recording in games:
        _, answer = post(c, {"mode": mode, "name": "probe", "secret": "probe-secret", "recording": recording,
                             "claimed": -1})
        scores[(mode, seed)] = int(answer["detail"].split()[-1])
    stop = threading.Event()
    lock = threading.Lock()
    accepted, refused, submit_times, read_times, read_errors = [], [], [], [], [0]

    readers = 4
    period = readers / args.reads

    def reader(n):
        connection = Connection(port)
        due = time.perf_counter() + n * period / readers
        k = 0
        while not stop.is_set():
            now = time.perf_counter()
            if now < due:
                time.sleep(due - now)
            due += period
            mode = ("stages", "uniform", "baseball")[k % 3]
            query = ("all", "week", "day")[(k // 3) % 3]
            k += 1
            start = time.perf_counter()
            status, _ = connection.request("GET", "/api/boards/%s?period=%s&limit=20" % (mode, query))
            took = time.perf_counter() - start
            with lock:
                read_times.append(took)
                if status != 200:
                    read_errors[0] += 1

    forked = multiprocessing.get_context("fork")
    stop_clients = forked.Event()
    results = forked.Queue()
    clients = [forked.Process(target=client, args=(n, port, games, scores, stop_clients, results, args.pace))
               for n in range(args.clients)]
    threads = [threading.Thread(target=reader, args=(n,)) for n in range(readers)]
    started = time.perf_counter()
    for p in clients:
        p.start()
    for t in threads:
        t.start()
    time.sleep(args.seconds)
    stop.set()
    stop_clients.set()
    for t in threads:
        t.join()
    for _ in clients:
        for mode, name, status, answer, took in results.get():
            submit_times.append(took)
            (accepted if status == 200 else refused).append((mode, name, status, answer))
    for p in clients:
        p.join()
    wall = time.perf_counter() - started

    # Every accepted game on its boards (all time, the week's, the day's):
    # each name played once, so each stands there with that game, found by
    # asking for the board around it.
    missing = 0
    for mode, name, _, answer in accepted:
        for period in ("all", "week", "day"):
            _, body = c.request("GET", "/api/boards/%s?period=%s&limit=1&around=%s" % (
                mode, period, name.replace(" ", "%20")))
            entries = json.loads(body)["entries"]
            if not entries or entries[0]["name"] != name or entries[0]["id"] != answer["id"]:
                missing += 1
                break
    print("database: %s" % ("PostgreSQL" if (args.database or "").startswith("postgres") else "SQLite"))
    print("%.1f s, %d clients submitting (%s), %.0f board reads a second asked" % (
        wall, args.clients, "%.2f s between games" % args.pace if args.pace else "flat out", args.reads))
    print("submissions: %d accepted (%.1f a second), %d refused %s" % (
        len(accepted), len(accepted) / wall, len(refused), sorted(set(r[3].get("reason") for r in refused))))
    print("submission answer: median %.1f ms, p99 %.1f ms" % (
        1000 * percentile(submit_times, 50), 1000 * percentile(submit_times, 99)))
    print("board reads: %d (%.1f a second), %d not 200; median %.2f ms, p99 %.2f ms, max %.2f ms" % (
        len(read_times), len(read_times) / wall, read_errors[0], 1000 * percentile(read_times, 50),
        1000 * percentile(read_times, 99), 1000 * max(read_times)))
    print("accepted games missing from their boards: %d" % missing)
    return 0 if missing == 0 and read_errors[0] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
