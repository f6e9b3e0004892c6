#!/usr/bin/python3
"""The board editor in the browser build, in a real headless Chromium.

From the title's menu (Esc, down to "Edit boards", Z) the page becomes the
editor, on a new board set copied from the shipped boards; a click paints
a cell, Ctrl+S saves the set into the browser's storage (the stage file's
value changes and nothing else of it), Ctrl+E hands it to the browser as
its file, F5 plays the board with the real
game and Esc comes back; Esc leaves for the title, whose frames run
again; after a reload the saved board is still there, Tab on the title
puts the set in play and the editor opens on it. Boards an earlier page
kept in its one folder of edited boards become a set of their own.

usage: editor_page_test.py SITE_DIR
Exits 77 (skipped) when chromium or python3-websocket is missing.
"""
import functools
import json
import os
import shutil
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    from browser_test import DevTools, Failure, QuietHandler, Server, check, game_running, start_chromium, state, wait_for
except ImportError as missing:  # python3-websocket
    print(f"SKIP: {missing}")
    sys.exit(77)

STAGE_FILE = "/data/user_data/boards/my boards/ブロックデータ.txt"
EARLIER = "/data/user_data/edited-boards"
SHIPPED_FILE = "/data/データ/ブロックデータ.txt"


def said(page):
    return page.evaluate("Module.editorSaid || ''")


def wait_said(page, text, seconds=20):
    wait_for(f"the editor saying {text!r} (it said {said(page)!r})", lambda: text in said(page), seconds)


def ctrl(page, code, key, vk):
    for kind in ("keyDown", "keyUp"):
        page.call("Input.dispatchKeyEvent", type=kind, code=code, key=key, windowsVirtualKeyCode=vk,
                  nativeVirtualKeyCode=vk, modifiers=2)
    time.sleep(0.1)


def click(page, x, y, button="left"):
    """A click on picture pixel (x, y) of the canvas, wherever the page put it."""
    box = page.evaluate("(b => [b.left, b.top, b.width, b.height])"
                        "(document.getElementById('screen').getBoundingClientRect())")
    cx, cy = box[0] + (x + 0.5) * box[2] / 768, box[1] + (y + 0.5) * box[3] / 512
    for kind in ("mousePressed", "mouseReleased"):
        page.call("Input.dispatchMouseEvent", type=kind, x=cx, y=cy, button=button, clickCount=1,
                  buttons=1 if kind == "mousePressed" else 0)
    time.sleep(0.1)


def values(text):
    return [v for v in text.replace(",", " ").split()]


def read(page, path):
    return page.evaluate(f"Module.FS.readFile({json.dumps(path)}, {{encoding: 'utf8'}})")


def open_editor(page):
    for code, key, vk in (("Escape", "Escape", 27), ("ArrowDown", "ArrowDown", 40), ("ArrowDown", "ArrowDown", 40),
                          ("ArrowDown", "ArrowDown", 40), ("KeyZ", "z", 90)):
        page.press(code, key, vk)
    wait_for("the editor taking the page", lambda: page.evaluate("Module.editorActive === true"), 10)
    wait_said(page, "Editing")


def main():
    site = sys.argv[1]
    work = tempfile.mkdtemp(prefix="pomute-editor-page-")
    profile = tempfile.mkdtemp(prefix="pomute-chromium-")
    handler = functools.partial(QuietHandler, directory=os.path.abspath(site))
    server = Server(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html?demo-idle=0&lang=en"
    browser = None
    page = None
    try:
        browser, port = start_chromium(work, profile)
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10))
        page = DevTools(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
        page.call("Runtime.enable")
        page.call("Page.enable")
        page.call("Emulation.setFocusEmulationEnabled", enabled=True)
        page.call("Page.navigate", url=url)
        game_running(page, frames=2)

        open_editor(page)
        shipped = values(read(page, SHIPPED_FILE))
        # Kind 1 is picked at the start; cell (20, 2) of the first board is
        # value 20 * 8 + 2 of the file. Paint a cell that is not 1 yet.
        cell = next(r * 8 + c for r in range(20, 32) for c in range(8) if shipped[r * 8 + c] != "1")
        row, col = divmod(cell, 8)
        click(page, 64 * col + 32, 16 * row + 8)
        ctrl(page, "KeyS", "s", 83)
        wait_said(page, "Saved in")
        saved = values(read(page, STAGE_FILE))
        check(len(saved) == len(shipped), "the saved stage file has as many values as the shipped one")
        changed = [i for i, (a, b) in enumerate(zip(shipped, saved)) if a != b]
        check(changed == [cell] and saved[cell] == "1",
              f"the save changed values {changed[:5]} (want only {cell}, to 1)")
        wait_for("the save stored in the browser", lambda: page.evaluate("Module.savesSettled()"), 10)
        # Ctrl+E: the set saved, handed to the browser as its file.
        ctrl(page, "KeyE", "e", 69)
        wait_for("the set offered as a file", lambda: page.evaluate("Module.filesDownloads || 0") == 1, 10)
        check(page.evaluate("Module.filesSaid").startswith("my boards.txt: "),
              f"Ctrl+E did not give the set's file: {page.evaluate('Module.filesSaid')!r}")

        # Test play: the real game on the edited board; Esc comes back.
        page.press("F5", "F5", 116)
        wait_for("the test play", lambda: page.evaluate("Module.editorTestPlaying === true"), 10)
        time.sleep(1.0)
        page.press("KeyZ", "z", 90)
        time.sleep(0.5)
        page.press("Escape", "Escape", 27)
        wait_said(page, "Test play left with Esc")

        # Esc: the title again, its frames running on.
        before = state(page)["FrameCount"]
        page.press("Escape", "Escape", 27)
        wait_for("the title back", lambda: page.evaluate("Module.editorActive === false"), 10)
        wait_for("the title's frames running again", lambda: state(page)["FrameCount"] > before + 10, 10)
        check(state(page)["GameMode"] == 0, "Esc in the editor led back to the title")

        # Boards kept the earlier page's way, in its one folder.
        page.evaluate(f"""(() => {{
            for (const name of ['ブロックデータ.txt', 'エキストラブロックデータ.txt', 'ハイブリッドブロックデータ.txt']) {{
                Module.FS.mkdirTree({json.dumps(EARLIER)} + '/データ');
                Module.FS.writeFile({json.dumps(EARLIER)} + '/データ/' + name, Module.FS.readFile('/data/データ/' + name));
            }} }})()""")
        wait_for("the earlier boards stored in the browser", lambda: page.evaluate("Module.savesSettled()"), 10)

        # A reload: the set kept in the browser, put in play with Tab, opens
        # in the editor; the earlier boards are a set, their folder kept aside.
        page.call("Page.navigate", url=url)
        game_running(page, frames=2)
        check(values(read(page, STAGE_FILE))[cell] == "1", "the saved board did not outlive a reload")
        check(read(page, "/data/user_data/boards/edited boards/ブロックデータ.txt") == read(page, SHIPPED_FILE) and
              page.evaluate(f"Module.FS.analyzePath({json.dumps(EARLIER + '.kept/データ')}).exists"),
              "the boards of the earlier folder did not become a set, kept aside")
        page.press("Tab", "Tab", 9)  # "edited boards", then "my boards"
        page.press("Tab", "Tab", 9)
        open_editor(page)
        check("Editing your board set" in said(page) and "my boards" in said(page),
              f"the editor did not open on the set in play: {said(page)!r}")
        check(not page.console_errors, "the page logged errors: " + "; ".join(page.console_errors))
        print("PASS: the page's editor paints, saves into the browser, test plays, goes back to the title, "
              "and keeps its boards over a reload")
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        if browser is not None:
            browser.terminate()
            try:
                browser.wait(10)
            except Exception:
                browser.kill()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
