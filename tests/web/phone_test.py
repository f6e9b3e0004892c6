#!/usr/bin/python3
"""Plays the browser build as a phone and a new build would meet it, in a
real headless Chromium driven over the DevTools protocol:
  - with keys remapped in the settings kept in the browser's storage, the
    touch controls press the remapped keys (and the game takes them);
  - the phone buzzes (a stubbed navigator.vibrate) when the bat meets the
    ball and when a ball is lost, and not while the sound is muted;
  - a finger on the picture walks the batter under it, as the keys do, and
    so does the mouse with `pointer = on`, whose left button serves and
    whose middle button pauses;
  - a page kept by its service worker, visited again after a new build
    was put on the server, loads the new build's files.

usage: phone_test.py SITE_DIR SOURCE_DIR CMAKE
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as b  # noqa: E402  (its helpers: the server, the DevTools client, the touch layout)
from browser_test import Failure, check, state, wait_for, game_running, touch, centre  # noqa: E402

SETTINGS = "/config/pomute/settings.ini"
# Seed 1: served straight from the batter at rest, the ball is lost about
# 270 frames later.
SEED = 1


def write_settings(page, text):
    page.evaluate("""new Promise((done, failed) => {
      Module.FS.mkdirTree('/config/pomute');
      Module.FS.writeFile('%s', %s);
      Module.FS.syncfs(false, error => error ? failed(String(error)) : done(true));
    })""" % (SETTINGS, json.dumps(text)))


def remove_settings(page):
    page.evaluate("""new Promise(done => {
      try { Module.FS.unlink('%s'); } catch (e) {}
      Module.FS.syncfs(false, () => done(true));
    })""" % SETTINGS)


BUZZES = """(() => {
  window.testBuzz = [];
  navigator.vibrate = pattern => { window.testBuzz.push(pattern); return true; };
  return true;
})()"""


def tap(page, spot, ident=0, hold=0.1):
    touch(page, "touchStart", [(ident, spot)])
    time.sleep(hold)
    touch(page, "touchEnd", [])
    time.sleep(0.1)


def check_phone(page):
    """A game on a phone with remapped keys: the touch controls press the
    keys bound, the phone buzzes at a strike and a lost ball (not while
    muted), and a finger on the picture steers the batter."""
    page.call("Page.navigate", url=page.url + "?demo-idle=0")
    game_running(page)
    write_settings(page, "[keys]\nbutton1 = Space\nleft = A\n")
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    try:
        page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True,
                  screenOrientation={"type": "portraitPrimary", "angle": 0})
        page.call("Page.navigate", url=page.url + f"?demo-idle=0&seed={SEED}")
        time.sleep(0.3)
        game_running(page, frames=2)
        time.sleep(0.3)
        layout = page.evaluate(b.TOUCH_LAYOUT)
        check(layout["touch"], "no touch controls on the phone")
        page.evaluate(b.KEY_LOG)
        page.evaluate(BUZZES)
        bunt = centre(layout, '#touch button[data-key="bunt"]')
        pad = layout["controls"]["#touch-pad"]
        leftwards = (pad["left"] + pad["width"] * 0.1, (pad["top"] + pad["bottom"]) / 2)

        # The bunt control presses Space, bound to bunt: it chooses the
        # normal stages on the title's first row.
        tap(page, bunt)
        time.sleep(0.2)
        keys = page.evaluate("window.testKeys")
        check(keys == ["+Space", "-Space"], f"the bunt control pressed {keys}, not Space, the key bound to it")
        s = state(page)
        check(s["GameMode"] == 1, f"the bunt control on the title's first row chose mode {s['GameMode']}")
        check(page.evaluate("window.testBuzz") == [], "the phone buzzed before the ball was struck")

        # Served once the start banner has gone: a short buzz at once, a
        # longer double one when the ball is lost.
        def served():
            tap(page, bunt)
            return state(page)["BallLive"] == 1
        wait_for("the ball served by the bunt control", served, 10)
        wait_for("a buzz as the ball is struck", lambda: page.evaluate("window.testBuzz").count(15) == 1, 2)
        lost = wait_for("a buzz as the ball is lost",
                        lambda: [p for p in page.evaluate("window.testBuzz") if isinstance(p, list)], 20)
        check(lost == [[60, 40, 60]], f"the lost ball buzzed {lost}")
        print(f"ok: the bunt control pressed Space, bound to bunt, and chose the normal stages; the phone buzzed "
              f"{page.evaluate('window.testBuzz')} for the serve and the lost ball")

        # The direction area's left presses A, bound to left.
        page.evaluate("window.testKeys = []")
        tap(page, leftwards, hold=0.05)
        keys = page.evaluate("window.testKeys")
        check(keys == ["+KeyA", "-KeyA"], f"the direction area's left pressed {keys}, not A, the key bound to it")

        # A finger on the picture, at x 100 of 768: once the round is on
        # again, the batter walks there in his own steps and stops with
        # his bat's middle under it (x 86).
        picture = layout["picture"]
        finger = (picture["left"] + picture["width"] * 100 / 768, picture["top"] + picture["height"] * 300 / 512)
        touch(page, "touchStart", [(2, finger)])
        try:
            wait_for("the batter under the finger", lambda: state(page)["Player"]["X"] == 86, 10)
            time.sleep(0.3)
            check(state(page)["Player"]["X"] == 86, "the batter did not stay under the still finger")
        finally:
            touch(page, "touchEnd", [])
        print("ok: the direction area's left pressed A, bound to left, and a finger on the picture walked the "
              "batter under it")

        # Muted (M), a strike buzzes nothing.
        page.evaluate("window.testBuzz = []")
        page.press("KeyM", "m", 77)
        wait_for("the mute", lambda: page.evaluate("window.testBuzz") == [] and state(page) is not None, 2)
        wait_for("the ball served by Space", lambda: (page.press("Space", " ", 32), state(page)["BallLive"] == 1)[1], 10)
        time.sleep(0.5)
        check(page.evaluate("window.testBuzz") == [], f"muted, the strike buzzed {page.evaluate('window.testBuzz')}")
        page.press("KeyM", "m", 77)
        print("ok: muted, the phone does not buzz")
    finally:
        remove_settings(page)
        page.call("Emulation.setTouchEmulationEnabled", enabled=False)
        page.call("Emulation.setDeviceMetricsOverride", width=1024, height=700, deviceScaleFactor=1, mobile=False)


def mouse(page, kind, x, y, button="none"):
    page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
              buttons={"none": 0, "left": 1, "middle": 4}[button] if kind == "mousePressed" else 0,
              clickCount=1 if kind != "mouseMoved" else 0)


def check_mouse(page):
    """With `pointer = on` in the settings, the mouse over the picture walks
    the batter, its left button serves and its middle button pauses."""
    page.call("Page.navigate", url=page.url + "?demo-idle=0")
    game_running(page)
    write_settings(page, "[input]\npointer = on\n")
    try:
        page.call("Page.navigate", url=page.url + "?demo-idle=0")
        game_running(page, frames=2)
        page.press("KeyZ", "z", 90)  # the normal stages
        check(state(page)["GameMode"] == 1, "Z did not choose the normal stages")
        box = page.evaluate("(r => [r.left, r.top, r.width, r.height])"
                            "(document.getElementById('screen').getBoundingClientRect())")
        spot = lambda x, y: (box[0] + box[2] * x / 768, box[1] + box[3] * y / 512)  # noqa: E731
        x, y = spot(400, 300)
        mouse(page, "mouseMoved", x, y)
        wait_for("the batter under the mouse", lambda: abs(state(page)["Player"]["X"] + 16 - 400) < 3, 10)
        mouse(page, "mousePressed", x, y, "left")
        mouse(page, "mouseReleased", x, y, "left")
        wait_for("the ball served by the left button", lambda: state(page)["BallLive"] == 1, 2)
        mouse(page, "mousePressed", x, y, "middle")
        mouse(page, "mouseReleased", x, y, "middle")
        time.sleep(0.2)
        frames = state(page)["FrameCount"]
        time.sleep(0.3)
        check(state(page)["FrameCount"] == frames, "the middle button did not pause the game")
        mouse(page, "mousePressed", x, y, "middle")
        mouse(page, "mouseReleased", x, y, "middle")
        time.sleep(0.3)
        check(state(page)["FrameCount"] > frames, "the middle button did not resume the game")
        print("ok: with pointer = on the mouse walked the batter, its left button served and its middle button "
              "paused and resumed")
    finally:
        mouse(page, "mouseMoved", 0, 0)
        remove_settings(page)


def new_build(site, into, source, cmake):
    """A copy of the site as the next build would make it: its page and
    touch controls changed, its worker stamped afresh by the build's own
    script."""
    shutil.copytree(site, into)
    for name in ("index.html", "touch.js"):
        with open(os.path.join(into, name), "a", encoding="utf-8") as f:
            f.write("\n<!-- the second build -->\n" if name == "index.html" else "\n// the second build\n")
    os.remove(os.path.join(into, "sw.js"))
    web = os.path.join(source, "web")
    subprocess.run([cmake, f"-DSITE={into}", f"-DTEMPLATE={os.path.join(web, 'sw.js.in')}", "-P",
                    os.path.join(web, "stamp_site.cmake")], check=True, capture_output=True, timeout=120)


def check_new_build(page, site, source, cmake):
    """A page kept by its service worker, loaded again once a new build is
    on the server, ends up showing the new build: its worker replaces the
    cache and the page loads again from it."""
    work = tempfile.mkdtemp(prefix="pomute-builds-")
    try:
        first, second = os.path.join(work, "first"), os.path.join(work, "second")
        shutil.copytree(site, first)
        new_build(site, second, source, cmake)
        served = {"dir": first}
        handler = lambda *args, **kw: b.QuietHandler(*args, directory=served["dir"], **kw)  # noqa: E731
        server = b.Server(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        url = f"http://127.0.0.1:{server.server_address[1]}/index.html?demo-idle=0"
        try:
            versions = [b.worker_version(first), b.worker_version(second)]
            check(versions[0] != versions[1], f"the new build's worker has the old version {versions[0]}")
            page.call("Page.navigate", url=url)
            game_running(page)
            wait_for("the first build kept", lambda: page.evaluate(
                "navigator.serviceWorker.controller && caches.keys()") == [f"pomute-{versions[0]}"], 30)

            served["dir"] = second
            page.call("Page.navigate", url=url)
            second_page = "new XMLSerializer().serializeToString(document).includes('the second build')"
            wait_for("the new build's page", lambda: page.evaluate(second_page), 30)
            game_running(page)
            wait_for("only the new build kept", lambda: page.evaluate("caches.keys()") == [f"pomute-{versions[1]}"],
                     30)
            controls = page.evaluate("fetch('touch.js').then(r => r.text())")
            check("the second build" in controls, "the page's touch.js is still the first build's")
            print(f"ok: a new build on the server replaced the kept site (version {versions[0]} by {versions[1]}) "
                  "and the page loaded its files")
        finally:
            server.shutdown()
            server.server_close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    site, source, cmake = sys.argv[1:]
    work = tempfile.mkdtemp(prefix="pomute-phone-")
    profile = tempfile.mkdtemp(prefix="pomute-chromium-")
    handler = functools.partial(b.QuietHandler, directory=os.path.abspath(site))
    server = b.Server(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    browser = None
    page = None
    try:
        browser, page = b.open_page(work, profile, f"http://127.0.0.1:{server.server_address[1]}/index.html")
        check_phone(page)
        check_mouse(page)
        check_new_build(page, site, source, cmake)
        # The test's own writes to the storage may meet the page's.
        errors = [e for e in page.console_errors if "FS.syncfs operations in flight" not in e]
        check(not errors, "the page logged errors: " + "; ".join(errors))
        print("PASS: the phone's controls, buzz and finger, the mouse, and a new build replacing the kept one")
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        if page is not None and page.console_errors:
            print("  console errors: " + "; ".join(page.console_errors), file=sys.stderr)
        return 1
    finally:
        if browser is not None:
            b.close_chromium(browser)
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
