#!/usr/bin/python3
"""What a frame of the browser version costs the page's main thread.

Serves the test build of the site (build-web/site-test, which can tell its
frame count) on 127.0.0.1, opens it in headless Chromium and reads the
DevTools performance metrics twice, SECONDS apart: the growth of
TaskDuration over the growth of Timestamp is the share of the renderer's
main thread that was busy, which times the frames run gives the time per
frame. Measured with the sound on (a first key starts it), on the title and
then in a normal stage game.

usage: bench/browser_frame_cost.py SITE_TEST_DIR [SECONDS]   (default 10)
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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser_test import DevTools, QuietHandler, Server, game_running, start_chromium, state  # noqa: E402


def metrics(page):
    values = {m["name"]: m["value"] for m in page.call("Performance.getMetrics")["metrics"]}
    return values["TaskDuration"], values["Timestamp"], state(page)["FrameCount"]


def measure(page, what, seconds):
    busy0, at0, frames0 = metrics(page)
    time.sleep(seconds)
    busy1, at1, frames1 = metrics(page)
    frames = frames1 - frames0
    per_frame = (busy1 - busy0) * 1000 / frames if frames > 0 else float("nan")
    print(f"{what:<18} main thread busy {100 * (busy1 - busy0) / (at1 - at0):5.1f} %, "
          f"{frames / (at1 - at0):5.1f} frames a second, {per_frame:5.2f} ms a frame")


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    site = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) == 3 else 10.0
    work = tempfile.mkdtemp(prefix="pomute-browser-cost-")
    handler = functools.partial(QuietHandler, directory=site)
    server = Server(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    browser = None
    try:
        browser, port = start_chromium(work, work)
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10))
        page = DevTools(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
        page.call("Page.enable")
        page.call("Emulation.setFocusEmulationEnabled", enabled=True)
        page.call("Page.navigate", url=f"http://127.0.0.1:{server.server_address[1]}/index.html?demo-idle=0")
        game_running(page, frames=2)
        page.call("Performance.enable")
        # A key starts the sound; down and up again leave the cursor on
        # the normal stages.
        page.press("ArrowDown", "ArrowDown", 40)
        page.press("ArrowUp", "ArrowUp", 38)
        time.sleep(1)
        measure(page, "title", seconds)
        page.press("KeyZ", "z", 90)
        time.sleep(1)
        mode = state(page)["GameMode"]
        measure(page, f"stage game (mode {mode})", seconds)
        return 0
    finally:
        if browser is not None:
            browser.terminate()
            browser.wait(10)
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
