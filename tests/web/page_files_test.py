#!/usr/bin/python3
"""The score tables and board sets of the browser build carried to and from
files, in a real headless Chromium.

One page sequence: a game of the block count mode enters its table under a
typed name, kept in the browser's storage; a board set file refused for a
damaged digest, then a good one uploaded and chosen with Tab on the title.
After a reload the table and the set are still there; the game read back
from the browser's storage is watched from the title's tables (T, Z) and
Esc goes back to the table, then to the title; Tab chooses the set
again and the normal stages play its boards, its best kept in its own
folder; the set's download is byte for byte the file uploaded; the tables'
download is taken by the native `pomute --import-scores`; an upload of the
same file with a score raised is refused, and the table stays as it was.

usage: page_files_test.py SITE_DIR NATIVE_POMUTE SOURCE_DIR
Exits 77 (skipped) when chromium or python3-websocket is missing.
"""
import functools
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    from browser_test import DevTools, Failure, QuietHandler, Server, check, close_chromium, game_running, \
        open_page, state, wait_for
except ImportError as missing:  # python3-websocket
    print(f"SKIP: {missing}")
    sys.exit(77)

TABLE_FILE = "/data/user_data/score_tables/count.txt"
SET_NAME = "Swapped"
SET_BEST = f"/data/user_data/boards/{SET_NAME}/user_data/打点王.txt"
SHIPPED_BEST = "/data/user_data/打点王.txt"
STAGE_FILES = ["ブロックデータ.txt", "エキストラブロックデータ.txt", "ハイブリッドブロックデータ.txt"]
PLAYER = "TOKYO"  # none of its letters is a game key


def read(page, path):
    return page.evaluate(f"(p => {{ try {{ return Module.FS.readFile(p, {{encoding: 'utf8'}}); }}"
                         f" catch (e) {{ return null; }} }})({json.dumps(path)})")


def said(page):
    return page.evaluate("Module.filesSaid || ''")


def counter(page, name):
    return page.evaluate(f"Module.{name} || 0")


def upload(page, kind, path):
    """Chooses `path` in the page's file chooser for `kind` ("scores" or
    "set"), as a player would, and waits for what the game says of it."""
    before = counter(page, "filesUploads")
    root = page.call("DOM.getDocument")["root"]["nodeId"]
    node = page.call("DOM.querySelector", nodeId=root, selector=f"#upload-{kind}-file")["nodeId"]
    check(node != 0, f"the page has no file chooser for the {kind}")
    page.call("DOM.setFileInputFiles", files=[path], nodeId=node)
    wait_for(f"the page taking the {kind} file", lambda: counter(page, "filesUploads") > before, 60)
    return said(page)


def download(page, kind, folder, name):
    """Clicks the page's download button for `kind` and returns the bytes
    the browser saved as `name` in `folder`."""
    target = os.path.join(folder, name)
    if os.path.exists(target):
        os.remove(target)
    before = counter(page, "filesDownloads")
    page.evaluate(f"document.getElementById('download-{kind}').click()")
    wait_for(f"the page offering the {kind} ({said(page)!r})", lambda: counter(page, "filesDownloads") > before, 10)
    wait_for(f"the browser saving {name}", lambda: os.path.isfile(target), 20)
    time.sleep(0.3)  # written whole, then renamed from its .crdownload
    with open(target, "rb") as f:
        return f.read()


def make_set_file(native, source, work):
    """The shipped boards with the first two normal boards swapped, as a set
    of the player's, and its file as the native --export-set writes it."""
    home = os.path.join(work, "native-home")
    folder = os.path.join(home, "pomute", "boards", SET_NAME)
    os.makedirs(folder)
    for name in STAGE_FILES:
        with open(os.path.join(source, "data", "データ", name), encoding="utf-8") as f:
            text = f.read()
        if name == STAGE_FILES[0]:
            boards = text.split("\n\n")
            boards[0], boards[1] = boards[1], boards[0]
            text = "\n\n".join(boards)
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
    with open(os.path.join(folder, "セット.txt"), "w", encoding="utf-8") as f:
        f.write(f"name = {SET_NAME}\nauthor = Page test\n")
    path = os.path.join(work, f"{SET_NAME}.txt")
    run = subprocess.run([native, "--export-set", SET_NAME, path], env=dict(os.environ, XDG_DATA_HOME=home),
                         capture_output=True, text=True, timeout=60)
    check(run.returncode == 0, f"the native --export-set failed: {run.stderr.strip()}")
    with open(path, "rb") as f:
        good = f.read()
    # The same file with one digit of its digest changed.
    at = good.index(b"digest = ") + len(b"digest = ")
    damaged = good[:at] + (b"1" if good[at:at + 1] != b"1" else b"2") + good[at + 1:]
    broken = os.path.join(work, "damaged-set.txt")
    with open(broken, "wb") as f:
        f.write(damaged)
    return path, good, broken


def forged_bundle(bundle, path):
    """The tables' file with the block count table's first game raised by
    1000, its part's length put right: a game no recording reproduces."""
    head, rest = bundle.split(b"\n", 1)
    out = [head + b"\n"]
    while rest:
        line, rest = rest.split(b"\n", 1)
        kind, name, size = line.split(b" ")
        part, rest = rest[:int(size)], rest[int(size) + 1:]
        if kind == b"table" and name == b"count":
            lines = part.split(b"\n")
            first = next(i for i, l in enumerate(lines) if l and not l.startswith(b"#"))
            score, tail = lines[first].split(b"\t", 1)
            lines[first] = str(int(score) + 1000).encode() + b"\t" + tail
            part = b"\n".join(lines)
        out.append(kind + b" " + name + b" " + str(len(part)).encode() + b"\n" + part + b"\n")
    with open(path, "wb") as f:
        f.write(b"".join(out))


def play_block_count_game(page):
    """From the title, a game of the block count mode with the bunt key
    held until it is over, and the name typed when it is asked for."""
    page.press("ArrowDown", "ArrowDown", 40)
    page.press("KeyZ", "z", 90)
    wait_for("the block count mode", lambda: state(page)["GameMode"] == 2, 10)
    page.key("KeyZ", "z", 90, True)

    def asked():
        # The name is asked between frames: the frames stand still.
        first = state(page)
        time.sleep(0.4)
        second = state(page)
        return first["FrameCount"] == second["FrameCount"] and second["FrameCount"] > 0
    try:
        wait_for("the game over and its name asked", asked, 120)
    finally:
        page.key("KeyZ", "z", 90, False)
    for letter in PLAYER:
        page.press(f"Key{letter}", letter, ord(letter))
    page.press("Enter", "Enter", 13)
    wait_for("the game in its table", lambda: PLAYER in (read(page, TABLE_FILE) or ""), 10)
    wait_for("the table stored in the browser", lambda: page.evaluate("Module.savesSettled()"), 10)


def tables(page):
    """The tables screen as the page sees it: open, its mode, whether a game
    is watched and what it says of the game chosen."""
    return json.loads(page.evaluate("Module.UTF8ToString(Module._pomute_online_json())"))["Tables"]


def watch_block_count_entry(page):
    """From the title, T on the block count opens its table; Z watches its
    game, which must replay as it was entered; Esc goes back to the table
    and Esc again to the title."""
    for _ in range(8):
        cursor = state(page)["Title"]["Cursor"]
        if cursor == 1:
            break
        page.press(*(("ArrowDown", "ArrowDown", 40) if cursor < 1 else ("ArrowUp", "ArrowUp", 38)))
    check(state(page)["Title"]["Cursor"] == 1, "the title's cursor does not reach the block count")
    page.press("KeyT", "t", 84)
    wait_for("the tables screen", lambda: tables(page)["Open"], 10)
    check(tables(page)["Mode"] == 2, f"T on the block count opened {tables(page)}")
    page.press("KeyZ", "z", 90)
    wait_for("the table's game watched", lambda: tables(page)["Watching"] or tables(page)["Note"], 20)
    shown = tables(page)
    check(shown["Watching"] and shown["Note"] == "", f"the table's game is not watched: {shown}")
    # Still playing a moment later: the recording replays, it does not stop at once.
    time.sleep(0.5)
    check(tables(page)["Watching"], f"the game watched stopped at once: {tables(page)}")
    page.press("Escape", "Escape", 27)
    wait_for("back at the table", lambda: not tables(page)["Watching"], 10)
    shown = tables(page)
    check(shown["Open"] and shown["Mode"] == 2 and shown["Note"] == "", f"Esc did not go back to the table: {shown}")
    # Held a while, so that it is still down on the title's first frames
    # after the tables close: it opens no menu there, and Up moves the
    # title's cursor.
    page.press("Escape", "Escape", 27, hold=0.3)
    wait_for("the title again", lambda: not tables(page)["Open"], 10)
    check(state(page)["GameMode"] == 0, f"the tables left to mode {state(page)['GameMode']}, not the title")
    page.press("ArrowUp", "ArrowUp", 38)
    wait_for("Up on the title's cursor, not on a menu", lambda: state(page)["Title"]["Cursor"] == 0, 5)


def board_kinds(source, board):
    """The kinds of a shipped normal board as the game's Grid holds them
    (cell (r, c) at r + 32 c; the file lists rows of eight)."""
    with open(os.path.join(source, "data", "データ", STAGE_FILES[0]), encoding="utf-8") as f:
        values = [int(v) for v in f.read().replace(",", " ").split()][256 * board:256 * (board + 1)]
    return [values[(i % 32) * 8 + i // 32] for i in range(256)]


def main():
    site, native, source = sys.argv[1:4]
    if not (os.path.isfile(native) and os.access(native, os.X_OK)):
        print(f"FAIL: the native game {native!r} is needed (configure the web build with "
              "-DPOMUTE_NATIVE_GAME=PATH/TO/pomute)", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="pomute-page-files-")
    profile = tempfile.mkdtemp(prefix="pomute-chromium-")
    downloads = os.path.join(work, "downloads")
    os.makedirs(downloads)
    handler = functools.partial(QuietHandler, directory=os.path.abspath(site))
    server = Server(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html?demo-idle=0&lang=en&seed=12"
    browser = None
    try:
        set_file, set_bytes, damaged_set = make_set_file(native, source, work)
        browser, page = open_page(work, profile, url)
        # Downloads go to the folder, for as long as the browser's own
        # connection stays open.
        with open(os.path.join(profile, "DevToolsActivePort")) as f:
            port = int(f.readline())
        version = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/version", timeout=10))
        whole = DevTools(version["webSocketDebuggerUrl"])
        whole.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        page.call("Page.navigate", url=url)
        game_running(page, frames=2)
        check(page.evaluate("!document.getElementById('files').hidden"), "the page shows no buttons for files")

        play_block_count_game(page)
        table = read(page, TABLE_FILE)
        print(f"ok: a game entered the block count table in the browser's storage under {PLAYER}")

        line = upload(page, "set", damaged_set)
        check(line.startswith("damaged-set.txt: ") and "digest" in line and "\n" not in line,
              f"the damaged set file was not refused in one line naming it: {line!r}")
        check(read(page, f"/data/user_data/boards/{SET_NAME}/{STAGE_FILES[0]}") is None,
              "the damaged set file made a set")
        line = upload(page, "set", set_file)
        check("is added" in line, f"the set file was not taken: {line!r}")
        print(f"ok: a damaged set file is refused, a good one added ({line!r})")
        wait_for("the set stored in the browser", lambda: page.evaluate("Module.savesSettled()"), 10)

        # A reload: the table and the set are still there.
        page.call("Page.navigate", url=url)
        game_running(page, frames=2)
        check(read(page, TABLE_FILE) == table, "the table did not outlive a reload")
        watch_block_count_entry(page)
        print("ok: the game read back from the browser's storage is watched from the tables and Esc goes back")
        # Tab on the title puts the set in play.
        page.press("Tab", "Tab", 9)
        for _ in range(8):
            if state(page)["Title"]["Cursor"] == 0:
                break
            page.press("ArrowUp", "ArrowUp", 38)
        check(state(page)["Title"]["Cursor"] == 0, "up on the title does not reach the normal stages")
        page.press("KeyZ", "z", 90)
        wait_for("the normal stages", lambda: state(page)["GameMode"] == 1, 10)
        kinds = state(page)["Grid"]["Kind"]
        check(kinds == board_kinds(source, 1) and kinds != board_kinds(source, 0),
              "the normal stages do not start on the set's first board (the shipped second)")
        check(page.evaluate("Module._pomute_end_game_with_score(1, 7)") == 1, "the set's best could not be saved")
        check(read(page, SET_BEST) == "7\r\n" and read(page, SHIPPED_BEST) is None,
              "the set's best is not kept in its own folder apart from the shipped set's")
        print("ok: after a reload the table and the set are there, and the set plays with its own best")

        got = download(page, "set", downloads, f"{SET_NAME}.pomute-set.txt")
        check(got == set_bytes, f"the set's download ({len(got)} bytes) is not the file uploaded ({len(set_bytes)})")
        bundle = download(page, "scores", downloads, "pomute-scores.txt")
        # Into a data folder of its own: the same data, no tables yet.
        data = os.path.join(work, "native-data")
        os.makedirs(data)
        for name in os.listdir(os.path.join(source, "data")):
            if name != "user_data":
                os.symlink(os.path.join(source, "data", name), os.path.join(data, name))
        run = subprocess.run([native, "--data", data, "--import-scores", os.path.join(downloads, "pomute-scores.txt")],
                             env=dict(os.environ, XDG_DATA_HOME=os.path.join(work, "import-home")),
                             capture_output=True, text=True, timeout=120)
        check(run.returncode == 0 and "1 games entered, 0 refused" in run.stdout and
              PLAYER in open(os.path.join(data, "user_data", "score_tables", "count.txt")).read(),
              f"the native game did not take the page's tables: {run.stdout.strip()} {run.stderr.strip()}")
        print("ok: the set's download is the file uploaded; the native game takes the tables' download")

        forged = os.path.join(work, "forged-scores.txt")
        forged_bundle(bundle, forged)
        line = upload(page, "scores", forged)
        check(line.startswith("forged-scores.txt: 0 games entered, 1 refused") and
              "is refused: its recording does not replay" in line,
              f"the forged game was not refused and said so: {line!r}")
        check(read(page, TABLE_FILE) == table, "the forged upload changed the table")
        print(f"ok: a forged game is refused: {line.splitlines()[-1]}")
        wait_for("the storage settled", lambda: page.evaluate("Module.savesSettled()"), 10)
        check(page.evaluate("Module.savesFailed") == 0, "storing in the browser failed")
        print("PASS: the page carries its score tables and board sets to and from files")
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        if browser is not None:
            close_chromium(browser)
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
