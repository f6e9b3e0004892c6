#!/usr/bin/python3
"""The page served by pomute-server, in a real headless Chromium.

The test starts the server itself on 127.0.0.1 (a free port, a scratch
folder, SQLite, the test site) and stops it at the end. The page finds its
server's board; with the server down meanwhile, it plays a block-count game
to a score with the keys, offers it on the result and keeps it when Z cannot
send it; with the server back and the browser back on the network it sends
the game to its own origin and is told its place. The tables screen's
online board (X) then lists the game, and Z watches its recording fetched
from the server; the title's daily key then plays the day's game on the
board's seed. A page served as plain files (the other
browser tests) says nothing of a board.

usage: online_page_test.py SITE_DIR SERVER DATA_DIR
Exits 77 (skipped) when chromium, python3-websocket or the server is missing.
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    from browser_test import Failure, check, close_chromium, game_running, open_page, state, wait_for
except ImportError as missing:  # python3-websocket
    print(f"SKIP: {missing}")
    sys.exit(77)

COUNT_MODE = 2  # the block count's mode number


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def get_json(port, path):
    with urllib.request.urlopen(f"http://127.0.0.1:{port}{path}", timeout=10) as answer:
        return json.load(answer)


def start_server(server, data, site, work, port=None):
    port = port or free_port()
    args = [server, "--port", str(port), "--data", data, "--database", os.path.join(work, "scores.db"),
            "--site", site, "--workers", "1"]
    if os.geteuid() == 0:
        args.append("--allow-root")
    log = open(os.path.join(work, "server.log"), "a")
    process = subprocess.Popen(args, cwd=work, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)

    def healthy():
        if process.poll() is not None:
            raise Failure(f"pomute-server exited at start (see {log.name})")
        try:
            return get_json(port, "/api/health").get("status") == "ok"
        except OSError:
            return False
    wait_for("pomute-server answering", healthy, 30)
    return process, port


def stop_server(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def online(page):
    return json.loads(page.evaluate("Module.UTF8ToString(Module._pomute_online_json())"))


def press(page, name, hold=0.1):
    keys = {"Z": ("KeyZ", "z", 90), "X": ("KeyX", "x", 88), "Down": ("ArrowDown", "ArrowDown", 40),
            "Esc": ("Escape", "Escape", 27), "Enter": ("Enter", "Enter", 13), "G": ("KeyG", "g", 71)}
    page.press(*keys[name], hold=hold, rest=0.2)


def play_a_game(page):
    """A block-count game with the bunt key held through it, to its end."""
    press(page, "Down")
    check(state(page)["Title"]["Cursor"] == 1, "down on the title moves to the block count")
    page.key("KeyZ", "z", 90, True)
    wait_for("the block count started", lambda: state(page)["GameMode"] == COUNT_MODE, 10)
    wait_for("the block count's game ended", lambda: state(page)["GameMode"] != COUNT_MODE, 90)
    page.key("KeyZ", "z", 90, False)
    time.sleep(0.3)


def main():
    site, server, data = (os.path.abspath(a) for a in sys.argv[1:4])
    if not (os.path.isfile(server) and os.access(server, os.X_OK)):
        print(f"SKIP: no pomute-server at {server!r}")
        return 77
    work = tempfile.mkdtemp(prefix="pomute-online-page-")
    profile = tempfile.mkdtemp(prefix="pomute-chromium-")
    process, port = start_server(server, data, site, work)
    url = f"http://127.0.0.1:{port}/index.html?demo-idle=0&lang=en&seed=12"
    browser = None
    passed = False
    try:
        browser, page = open_page(work, profile, url)
        page.call("Page.navigate", url=url)
        game_running(page, frames=2)
        wait_for("the page finding its server's board", lambda: online(page)["Known"], 10)
        o = online(page)
        check(o["Served"] is True and o["Offering"], f"the page served by pomute-server has no board: {o}")

        # The board out of reach: the game is kept in the page's storage.
        stop_server(process)
        play_a_game(page)
        # The game entered the page's own table first: its name, as offered.
        press(page, "Enter")
        # Then the board's offer: Z sends it to the page's own origin.
        press(page, "Z")
        answer = wait_for("the page finding the board out of reach", lambda: online(page).get("Answer"), 30)
        check(answer["Kind"] == "unreachable", f"with the server down the game was {answer}")
        check(online(page)["Waiting"] == 1, f"the game is not kept for later: {online(page)}")
        press(page, "Z")  # the answer read
        print("ok: with its server down the page keeps the game for later")

        # Back: the browser says so, and the game goes at once.
        process, _ = start_server(server, data, site, work, port)
        page.evaluate("window.dispatchEvent(new Event('online')), true")
        answer = wait_for("the board's answer", lambda: online(page)["Answer"]["Kind"] != "unreachable"
                          and online(page)["Answer"], 30)
        check(answer["Kind"] == "accepted", f"the board did not take the page's game: {answer}")
        check(answer["RankAll"] == 1 and answer["Score"] > 0, f"the game's place: {answer}")
        check(online(page)["Waiting"] == 0, "the game sent is still kept for later")
        board = get_json(port, "/api/boards/count?period=all")
        check([(e["name"], e["score"]) for e in board["entries"]] == [("PLAYER", answer["Score"])],
              f"the server's board: {board}")
        print(f"ok: the page's game was sent to its own origin and placed 1st with {answer['Score']}")

        # The tables from the title's menu, on the block count's; X turns
        # to the online board of all time.
        press(page, "Esc")
        for _ in range(4):
            press(page, "Down")
        press(page, "Z")
        wait_for("the tables screen", lambda: online(page)["Tables"]["Open"], 10)
        check(online(page)["Tables"]["Mode"] == COUNT_MODE, f"the tables opened on {online(page)['Tables']}")
        press(page, "X")
        tables = wait_for("the online board read", lambda: online(page)["Tables"]["Rows"] > 0
                          and online(page)["Tables"], 10)
        check(tables["Board"] == "all" and tables["Rows"] == 1, f"the online board: {tables}")
        press(page, "Z")
        wait_for("the game of the board watched", lambda: online(page)["Tables"]["Watching"], 10)
        check(online(page)["Tables"]["Note"] == "", f"watching says {online(page)['Tables']['Note']!r}")
        press(page, "Esc")
        wait_for("back at the board", lambda: not online(page)["Tables"]["Watching"], 10)
        print("ok: the online board lists the game and plays its recording")

        # The title's daily key plays the day's game of the mode under the
        # cursor on the board's seed for the day.
        press(page, "Esc")
        wait_for("the title again", lambda: not online(page)["Tables"]["Open"], 10)
        day = get_json(port, "/api/daily")
        press(page, "G")
        wait_for("the day's game", lambda: state(page)["GameMode"] == COUNT_MODE, 10)
        check(online(page)["Daily"] == day["date"], f"the game started is not the day's: {online(page)}")
        print(f"ok: the daily key plays the day's game of {day['date']}")
        check(not page.console_errors, f"the page's console had errors: {page.console_errors}")
        passed = True
        return 0
    except Failure as failure:
        print(f"FAIL: {failure} (logs in {work})", file=sys.stderr)
        return 1
    finally:
        if browser is not None:
            close_chromium(browser)
        stop_server(process)
        shutil.rmtree(profile, ignore_errors=True)
        if passed:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
